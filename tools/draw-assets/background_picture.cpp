#include "tools/draw-assets/background_picture.h"

#include "panel/panel_layout.h"
#include "tools/draw-assets/picture_painting.h"

#include <QPainter>
#include <QString>

namespace {
using PanelLayout::Channels;

// A control's place and size in twips as the pixel rectangle it is painted on.
QRect PixelRect(PanelLayout::Point place, PanelLayout::Size size)
{
    const PanelLayout::Size pixels = PanelLayout::Pixels(size);
    return {PanelLayout::Pixels(place.Left), PanelLayout::Pixels(place.Top), pixels.Width,
            pixels.Height};
}

// The tile under the crosspoint cell of a row and a column.
QRect CellRect(int row, int column)
{
    return PixelRect({PanelLayout::CellLeft(column), PanelLayout::CellTop(row)},
                     PanelLayout::CellSize);
}

// Each track is centred under its level bar.
constexpr int TrackWidth = 4;
constexpr int TrackHeight = 168;

int TrackLeft(int channel)
{
    const int barWidth = PanelLayout::Pixels(PanelLayout::BarSize).Width;
    return PanelLayout::Pixels(PanelLayout::BarLeft[channel]) + (barWidth - TrackWidth) / 2;
}

// A strip is as wide as its mute button and starts where the button does.
int StripLeft(int channel)
{
    return PanelLayout::Pixels(PanelLayout::MuteLeft(channel));
}
constexpr PanelLayout::Size MutePixels = PanelLayout::Pixels(PanelLayout::MuteSize);
constexpr int StripWidth = MutePixels.Width;

// Rows of one bank of strips, top down, in pixels. They are the background's own, not the
// controls': the lower bank's buttons are drawn one row above their controls (549.3 px).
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
constexpr int MuteHeight = MutePixels.Height;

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
