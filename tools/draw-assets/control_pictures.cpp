#include "tools/draw-assets/control_pictures.h"

#include "panel/panel_layout.h"
#include "tools/draw-assets/picture_painting.h"

#include <QPainter>

namespace {
constexpr int KnobWidth = 21;
constexpr int KnobHeight = 38;
constexpr int KnobCreamRow = 18;
constexpr int SelectedKnobWidth = 22;
constexpr int SelectedFrame = 2;

// Colour of one row of the knob's face, from the top edge down to the bottom band.
QColor KnobRowColour(int row)
{
    if (row == 0)
        return {196, 196, 196}; // light top edge
    if (row == KnobCreamRow)
        return {252, 250, 212};
    if (row <= 26)
        return row % 2 == 0 ? QColor(66, 66, 66) : QColor(42, 42, 42); // grooves
    if (row == 27)
        return {150, 150, 150}; // upper rim of the lower band
    if (row <= 32)
        return {120 - 4 * (row - 28), 120 - 4 * (row - 28), 120 - 4 * (row - 28)};
    return {14, 14, 14}; // bottom band
}

// The bar, the mute buttons, the cells and the badge fill their controls exactly, and the
// background draws its tiles and buttons from the same sizes.
QImage NewControlPicture(PanelLayout::Size twips, const QColor &fill)
{
    const PanelLayout::Size pixels = PanelLayout::Pixels(twips);
    return NewPicture(pixels.Width, pixels.Height, fill);
}
} // namespace

QImage DrawNormalKnob()
{
    QImage knob = NewPicture(KnobWidth, KnobHeight, Qt::black);
    QPainter painter(&knob);
    for (int row = 0; row < KnobHeight; ++row) {
        const QColor face = KnobRowColour(row);
        painter.fillRect(0, row, KnobWidth, 1, face);
        // Dark side edges give the cap its outline; the cream line runs across them.
        if (row != KnobCreamRow) {
            const QColor edge = face.darker(220);
            painter.fillRect(0, row, 1, 1, edge);
            painter.fillRect(KnobWidth - 1, row, 1, 1, edge);
        }
    }
    return knob;
}

QImage DrawSelectedKnob(const QImage &normalKnob)
{
    QImage knob = NewPicture(SelectedKnobWidth, KnobHeight, QColor(255, 255, 0));
    const int innerWidth = SelectedKnobWidth - 2 * SelectedFrame;
    const int innerHeight = KnobHeight - 2 * SelectedFrame;
    QPainter painter(&knob);
    painter.drawImage(QPoint(SelectedFrame, SelectedFrame), normalKnob,
                      QRect(1, SelectedFrame, innerWidth, innerHeight));
    return knob;
}

QImage DrawBarStrip()
{
    return NewControlPicture(PanelLayout::BarSize, PictureColours::BarStrip);
}

QImage DrawMutePicture(const QColor &fill)
{
    QImage button = NewControlPicture(PanelLayout::MuteSize, PictureColours::PanelFill);
    QPainter painter(&button);
    DrawMuteButton(painter, button.rect(), fill);
    return button;
}

QImage DrawCellPicture(const QColor &fill)
{
    QImage cell = NewControlPicture(PanelLayout::CellSize, PictureColours::PanelFill);
    QPainter painter(&cell);
    DrawCell(painter, cell.rect(), fill);
    return cell;
}

QImage DrawLinkBadge()
{
    QImage badge = NewControlPicture(PanelLayout::LinkBadgeSize, PictureColours::CellOnFill);
    QPainter painter(&badge);
    painter.setPen(PictureColours::Border);
    painter.drawRect(badge.rect().adjusted(0, 0, -1, -1));
    return badge;
}
