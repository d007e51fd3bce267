/*
 * Holds the painting steps that the background and the control pictures share, so both come out
 * alike. LoadLabelFont stores a family name that LabelFont reads on each call, so it must succeed
 * before any label is drawn. Both tile functions go through DrawTile and leave the caller's
 * painter state as they found it.
 */
#include "tools/draw-assets/picture_painting.h"

#include <QFontDatabase>
#include <QPainter>
#include <QPainterPath>
#include <QStringList>

namespace {
QString LabelFamily;

void DrawTile(QPainter &painter, const QRect &rect, qreal radius, const QColor &fill,
              const QColor &border)
{
    // Half-pixel inset: a 1-px pen on it covers the outermost pixel rows and columns exactly.
    QPainterPath path;
    // On a 56-px wide tile at 0 the path runs from 0.5 to 55.5, so the pen fills columns 0 and 55.
    path.addRoundedRect(QRectF(rect).adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(QPen(border, 1.0));
    painter.setBrush(fill);
    painter.drawPath(path);
    painter.restore();
}
} // namespace

QImage NewPicture(int width, int height, const QColor &fill)
{
    QImage image(width, height, QImage::Format_RGB32);
    // A new QImage has uninitialised pixels, so the fill is needed even where a picture is painted
    // over completely.
    image.fill(fill);
    return image;
}

bool LoadLabelFont(const QString &fontFile)
{
    const int id = QFontDatabase::addApplicationFont(fontFile);
    // Qt returns -1 for a font it cannot load; LabelFamily then keeps its earlier value.
    if (id < 0)
        return false;
    const QStringList families = QFontDatabase::applicationFontFamilies(id);
    if (families.isEmpty())
        return false;
    LabelFamily = families.first();
    return true;
}

QFont LabelFont(int pixelSize)
{
    QFont font(LabelFamily);
    font.setBold(true);
    font.setPixelSize(pixelSize);
    // Grey-scale antialiasing only: the pictures must not depend on a screen's subpixel order.
    font.setStyleStrategy(QFont::StyleStrategy(QFont::PreferAntialias | QFont::NoSubpixelAntialias |
                                               QFont::NoFontMerging));
    font.setHintingPreference(QFont::PreferFullHinting);
    return font;
}

void DrawCell(QPainter &painter, const QRect &rect, const QColor &fill)
{
    DrawTile(painter, rect, 4.0, fill, PictureColours::Border);
}

void DrawMuteButton(QPainter &painter, const QRect &rect, const QColor &fill)
{
    DrawTile(painter, rect, 6.0, fill, PictureColours::Border);
    painter.save();
    painter.setFont(LabelFont(12));
    painter.setPen(PictureColours::Text);
    painter.drawText(rect, Qt::AlignCenter, QStringLiteral("MUTE"));
    painter.restore();
}
