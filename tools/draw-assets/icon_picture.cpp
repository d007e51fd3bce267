/*
 * Paints one drawing, laid out in fixed canvas units, into images of different sizes. The two
 * public functions choose the image format and the fill put down first, then hand a painter to
 * DrawIcon, which scales it and paints from back to front. Pen and brush carry over from one step
 * to the next, so the order of the steps matters.
 */
#include "tools/draw-assets/icon_picture.h"

#include <QColor>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include <array>

namespace {
// The drawing is laid out on a 66 x 65 canvas and scaled to the target.
constexpr qreal CanvasWidth = 66;
constexpr qreal CanvasHeight = 65;

const QColor Indigo{55, 35, 125};
const QColor PanelWhite{255, 255, 255};
const QColor GridLine{150, 145, 175};
const QColor PointOn{0, 200, 0};
const QColor Arrow{235, 232, 250};

// A downward arrow whose shaft runs from top to the tip at bottom, centred on x.
void DrawDownArrow(QPainter &painter, qreal x, qreal top, qreal bottom)
{
    const qreal shaft = 2.2;
    const qreal head = 4.0;
    const qreal headLength = 5.0;
    // Seven corners, clockwise from the shaft's top left; the head is 2 * (4 + 1.1) = 10.2 units
    // wide. Outline and fill are the painter's current pen and brush, and bottom - top must exceed
    // headLength to leave a shaft.
    QPolygonF arrow;
    arrow << QPointF(x - shaft, top) << QPointF(x + shaft, top)
          << QPointF(x + shaft, bottom - headLength)
          << QPointF(x + head + shaft / 2, bottom - headLength) << QPointF(x, bottom)
          << QPointF(x - head - shaft / 2, bottom - headLength)
          << QPointF(x - shaft, bottom - headLength);
    painter.drawPolygon(arrow);
}

void DrawIcon(QPainter &painter, const QSize &size)
{
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.scale(size.width() / CanvasWidth, size.height() / CanvasHeight);

    QPainterPath square;
    square.addRoundedRect(QRectF(0.5, 0.5, CanvasWidth - 1, CanvasHeight - 1), 11, 11);
    painter.fillPath(square, Indigo);

    const QRectF panel(13, 16, 40, 33);
    QPainterPath panelPath;
    panelPath.addRoundedRect(panel, 3, 3);
    painter.fillPath(panelPath, PanelWhite);

    // Three inputs by three outputs: lines that cross, with a dot where an input is routed.
    constexpr int Lines = 3;
    // Three lines make four gaps: steps of 40 / 4 = 10 and 33 / 4 = 8.25 put the columns at x =
    // 23, 33, 43 and the rows at y = 24.25, 32.5, 40.75.
    const qreal stepX = panel.width() / (Lines + 1);
    const qreal stepY = panel.height() / (Lines + 1);
    painter.setPen(QPen(GridLine, 1.6, Qt::SolidLine, Qt::RoundCap));
    for (int i = 1; i <= Lines; ++i) {
        const qreal x = panel.left() + i * stepX;
        const qreal y = panel.top() + i * stepY;
        painter.drawLine(QPointF(x, panel.top() + 4), QPointF(x, panel.bottom() - 4));
        painter.drawLine(QPointF(panel.left() + 4, y), QPointF(panel.right() - 4, y));
    }
    // Stays in force for the arrows too, which are filled without an outline.
    painter.setPen(Qt::NoPen);
    painter.setBrush(PointOn);
    constexpr std::array<int, Lines> Routed{0, 2, 1}; // the column routed in each row
    for (int row = 0; row < Lines; ++row) {
        painter.drawEllipse(
            QPointF(panel.left() + (Routed[row] + 1) * stepX, panel.top() + (row + 1) * stepY), 3.6,
            3.6);
    }

    painter.setBrush(Arrow);
    const qreal leftArrow = panel.left() + stepX;
    const qreal rightArrow = panel.left() + Lines * stepX;
    // The upper tips reach y = 18, two units inside the panel, so the arrows must be painted after
    // it.
    DrawDownArrow(painter, leftArrow, 3, panel.top() + 2);
    DrawDownArrow(painter, rightArrow, 3, panel.top() + 2);
    DrawDownArrow(painter, leftArrow, panel.bottom() + 1, 62);
    DrawDownArrow(painter, rightArrow, panel.bottom() + 1, 62);
}
} // namespace

QImage DrawWindowIcon()
{
    QImage icon(66, 65, QImage::Format_RGB32);
    icon.fill(QColor(255, 255, 255));
    QPainter painter(&icon);
    DrawIcon(painter, icon.size());
    return icon;
}

QImage DrawThemeIcon(int size)
{
    // Blending is done in premultiplied form; the result is converted at the end because PNG
    // stores straight alpha.
    QImage icon(size, size, QImage::Format_ARGB32_Premultiplied);
    icon.fill(Qt::transparent);
    QPainter painter(&icon);
    DrawIcon(painter, icon.size());
    painter.end();
    return icon.convertToFormat(QImage::Format_ARGB32);
}
