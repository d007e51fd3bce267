#include "tools/draw-assets/background_picture.h"

#include "tools/draw-assets/picture_painting.h"

#include <QPainter>
#include <QString>

#include <array>
#include <cmath>

namespace {
constexpr int Channels = 8;

// The controls' places are given in twips (15 to the pixel) in the space the background starts
// in; a feature under a control is drawn at the nearest whole pixel.
int Px(double twips)
{
    return static_cast<int>(std::lround(twips / 15.0));
}

// Crosspoint cell of row r, column c: 840 x 615 twips at (150 + 830 c, 1980 + 620 r).
QRect CellRect(int row, int column)
{
    return {Px(150 + 830 * column), Px(1980 + 620 * row), 56, 41};
}

// Level bar lefts (twips), 90 twips wide; each track is centred under its bar.
constexpr std::array<int, Channels> BarLeftTwips{8080,  9030,  9990,  10930,
                                                 11880, 12830, 13780, 14730};
constexpr int BarWidthTwips = 90;
constexpr int TrackWidth = 4;
constexpr int TrackHeight = 168;

int TrackLeft(int channel)
{
    return Px(BarLeftTwips[channel] + (BarWidthTwips - TrackWidth * 15) / 2.0);
}

// A strip's left edge follows the mute buttons: 7660 + 950 x channel twips.
int StripLeft(int channel)
{
    return Px(7660 + 950 * channel);
}
constexpr int StripWidth = 61;

// Rows of one bank of strips, top down.
struct BankRows
{
    int NameTop;
    int ReadoutTop;
    int TrackTop;
    int MuteTop;
    const char *NamePrefix;
};
constexpr BankRows InputBank{49, 67, 98, 277, "IN"};
constexpr BankRows OutputBank{320, 338, 369, 548, "OUT"};

constexpr int NameHeight = 16;
constexpr int ReadoutHeight = 27;
constexpr int MuteHeight = 33;

const QColor ReadoutFrame{58, 118, 214};
const QColor ReadoutFill{30, 30, 30};

void DrawFrame(QPainter &painter, const QImage &image)
{
    painter.setPen(PictureColours::Border);
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(image.rect().adjusted(0, 0, -1, -1));
}

void DrawGrid(QPainter &painter)
{
    painter.setFont(LabelFont(11));
    painter.setPen(PictureColours::Text);
    for (int column = 0; column < Channels; ++column) {
        const QRect cell = CellRect(0, column);
        painter.drawText(QRect(cell.left(), cell.top() - 19, cell.width(), 16), Qt::AlignCenter,
                         QStringLiteral("IN%1").arg(column + 1));
    }
    for (int row = 0; row < Channels; ++row) {
        const QRect lastCell = CellRect(row, Channels - 1);
        painter.drawText(QRect(lastCell.right() + 6, lastCell.top(), 48, lastCell.height()),
                         Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("OUT%1").arg(row + 1));
    }
    for (int row = 0; row < Channels; ++row)
        for (int column = 0; column < Channels; ++column)
            DrawCell(painter, CellRect(row, column), PictureColours::CellOffFill);
}

void DrawBank(QPainter &painter, const BankRows &rows)
{
    for (int channel = 0; channel < Channels; ++channel) {
        const int left = StripLeft(channel);

        painter.setFont(LabelFont(11));
        painter.setPen(PictureColours::Text);
        painter.drawText(
            QRect(left, rows.NameTop, StripWidth, NameHeight), Qt::AlignCenter,
            QStringLiteral("%1%2").arg(QLatin1String(rows.NamePrefix)).arg(channel + 1));

        const QRect readout(left, rows.ReadoutTop, StripWidth, ReadoutHeight);
        painter.fillRect(readout, ReadoutFill);
        painter.setPen(ReadoutFrame);
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(readout.adjusted(0, 0, -1, -1));

        painter.fillRect(TrackLeft(channel), rows.TrackTop, TrackWidth, TrackHeight,
                         PictureColours::Track);

        DrawMuteButton(painter, QRect(left, rows.MuteTop, StripWidth, MuteHeight),
                       PictureColours::MuteOffFill);
    }
}
} // namespace

QImage DrawBackground()
{
    QImage background = NewPicture(1024, 628, PictureColours::PanelFill);
    QPainter painter(&background);
    DrawFrame(painter, background);
    DrawGrid(painter);
    DrawBank(painter, InputBank);
    DrawBank(painter, OutputBank);
    return background;
}
