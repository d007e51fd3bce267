#pragma once

// Where FrmMatrix's controls stand when the window opens, in twips in PicPanel's space (its
// origin is the corner inside its border, where the background starts). The window places its
// controls from these numbers and the drawing tool draws the background under them, so neither
// can move without the other. Plain integers and no Qt: the tool needs nothing else of the panel.

#include <array>

namespace PanelLayout {

inline constexpr int TwipsPerPixel = 15;

// The pixel a whole number of twips is painted at: the nearest one, halves away from zero,
// as the forms run time rounds when it paints.
constexpr int Pixels(int twips)
{
    return (2 * twips + (twips < 0 ? -TwipsPerPixel : TwipsPerPixel)) / (2 * TwipsPerPixel);
}

struct Point
{
    int Left;
    int Top;
};

struct Size
{
    int Width;
    int Height;
};

constexpr Size Pixels(Size twips)
{
    return {Pixels(twips.Width), Pixels(twips.Height)};
}

inline constexpr int Channels = 8;

// The window's inner area; PicPanel covers it but for its right-most pixel column.
inline constexpr Size ClientArea{15390, 9495};
inline constexpr Size PanelArea{15375, 9495};

// The Tops of one bank of fader strips, and its knob travel: the hidden line whose Y1 (+20 dB)
// and Y2 (-80 dB) bound the knob's centre.
struct FaderBank
{
    int MeterTop;
    int BarTop;
    int KnobTop;
    int MuteTop;
    int TravelY1;
    int TravelY2;
};

// FaderIndex 0..7, the inputs, in the upper bank; 8..15, the outputs, in the lower one.
inline constexpr FaderBank InputBank{1080, 1440, 2480, 4160, 1680, 3720};
inline constexpr FaderBank OutputBank{5160, 5520, 6720, 8240, 5880, 7800};

constexpr const FaderBank &BankOf(int faderIndex)
{
    return faderIndex < Channels ? InputBank : OutputBank;
}

// Both travel lines stand at this X; only their ends are read.
inline constexpr int TravelX = 8160;

// A strip's controls by Channel, left to right: knob, level caption, level bar, mute button.
// The captions and the bars do not follow one pitch.
constexpr int KnobLeft(int channel)
{
    return 7980 + 945 * channel;
}
inline constexpr Size KnobSize{315, 570};

inline constexpr std::array<int, Channels> MeterLeft{7680,  8622,  9564,  10506,
                                                     11448, 12390, 13332, 14280};
inline constexpr Size MeterSize{855, 255};

inline constexpr std::array<int, Channels> BarLeft{8080,  9030,  9990,  10930,
                                                   11880, 12830, 13780, 14730};
inline constexpr Size BarSize{90, 2550};

constexpr int MuteLeft(int channel)
{
    return 7660 + 950 * channel;
}
inline constexpr Size MuteSize{915, 495};

// The crosspoint cell of a row (output Channel) and a column (input Channel).
constexpr int CellLeft(int column)
{
    return 150 + 830 * column;
}
constexpr int CellTop(int row)
{
    return 1980 + 620 * row;
}
inline constexpr Size CellSize{840, 615};

// The hidden templates, each the size of the controls that take its picture.
inline constexpr Point NormalKnobTemplate{5040, 8160};
inline constexpr Point SelectedKnobTemplate{4560, 8160};
inline constexpr Point MuteOffTemplate{5280, 7680};
inline constexpr Point MuteOnTemplate{3720, 7560};
inline constexpr Point CellOffTemplate{2160, 7560};
inline constexpr Point CellOnTemplate{600, 7440};

// The link badge, and the caption "Matrix" in front of it, which then sizes itself to its text.
inline constexpr Point LinkBadgePlace{0, 0};
inline constexpr Size LinkBadgeSize{1185, 345};
inline constexpr Point MatrixCaptionPlace{240, 15};
inline constexpr Size MatrixCaptionSize{765, 315};

} // namespace PanelLayout
