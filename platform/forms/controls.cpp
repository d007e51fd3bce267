#include "forms/controls.h"

#include "forms/twips.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

Control::Control(ControlContainer &container) : m_container(container) {}

Control::~Control() = default;

QRectF Control::RectTwips() const
{
    return QRectF(m_left, m_top, m_width, m_height);
}

void Control::SetLeft(float left)
{
    Move(left, m_top, m_width, m_height);
}

void Control::SetTop(float top)
{
    Move(m_left, top, m_width, m_height);
}

void Control::SetWidth(float width)
{
    Move(m_left, m_top, width, m_height);
}

void Control::SetHeight(float height)
{
    Move(m_left, m_top, m_width, height);
}

void Control::Move(float left, float top, float width, float height)
{
    if (left == m_left && top == m_top && width == m_width && height == m_height)
        return;
    const QRectF old = RectTwips();
    m_left = left;
    m_top = top;
    m_width = width;
    m_height = height;
    Changed(old);
}

void Control::SetVisible(bool visible)
{
    if (visible == m_visible)
        return;
    m_visible = visible;
    // The area must be repainted both when the control appears and when it goes.
    m_container.ControlChanged(RectTwips(), RectTwips());
}

void Control::SetEnabled(bool enabled)
{
    m_enabled = enabled;
}

void Control::Changed()
{
    Changed(RectTwips());
}

void Control::Changed(const QRectF &oldTwips)
{
    // A hidden control shows nothing, so nothing it does needs a repaint.
    if (m_visible)
        m_container.ControlChanged(oldTwips, RectTwips());
}

void PictureControl::SetPicture(const StdPicture &picture)
{
    if (picture.Handle() == m_picture.Handle())
        return;
    m_picture = picture;
    Changed();
}

void PictureControl::Paint(QPainter &painter) const
{
    if (m_picture.IsNull())
        return;
    const QRect area = PixelRect(RectTwips());
    painter.save();
    painter.setClipRect(area, Qt::IntersectClip);
    painter.drawImage(area.topLeft(), m_picture.Image());
    painter.restore();
}

void Label::SetCaption(const QString &caption)
{
    if (caption == m_caption)
        return;
    m_caption = caption;
    if (m_autoSize)
        FitToCaption();
    Changed();
}

void Label::SetFont(const QFont &font)
{
    m_font = font;
    if (m_autoSize)
        FitToCaption();
    Changed();
}

void Label::SetForeColor(const QColor &color)
{
    if (color == m_foreColor)
        return;
    m_foreColor = color;
    Changed();
}

void Label::SetAlignment(Qt::Alignment alignment)
{
    if (alignment == m_alignment)
        return;
    m_alignment = alignment;
    Changed();
}

void Label::SetAutoSize(bool autoSize)
{
    m_autoSize = autoSize;
    if (m_autoSize)
        FitToCaption();
}

void Label::FitToCaption()
{
    const QFontMetricsF metrics(m_font);
    const float width = float(std::ceil(metrics.horizontalAdvance(m_caption))) * TwipsPerPixel;
    const float height = float(std::ceil(metrics.height())) * TwipsPerPixel;
    Move(Left(), Top(), width, height);
}

void Label::Paint(QPainter &painter) const
{
    painter.save();
    painter.setFont(m_font);
    painter.setPen(m_foreColor);
    painter.drawText(PixelRect(RectTwips()), int(m_alignment), m_caption);
    painter.restore();
}

void Line::SetEnds(float x1, float y1, float x2, float y2)
{
    if (x1 == m_x1 && y1 == m_y1 && x2 == m_x2 && y2 == m_y2)
        return;
    const QRectF old = RectTwips();
    m_x1 = x1;
    m_y1 = y1;
    m_x2 = x2;
    m_y2 = y2;
    // The line's box is the bounds of its ends, so that repaints cover it.
    const QRectF bounds = QRectF(QPointF(x1, y1), QPointF(x2, y2)).normalized();
    if (bounds == old)
        Changed();
    else
        Move(float(bounds.left()), float(bounds.top()), float(bounds.width()),
             float(bounds.height()));
}

void Line::Paint(QPainter &painter) const
{
    painter.save();
    painter.setPen(QPen(Qt::black, 0));
    painter.drawLine(QPoint(TwipsToPixels(m_x1), TwipsToPixels(m_y1)),
                     QPoint(TwipsToPixels(m_x2), TwipsToPixels(m_y2)));
    painter.restore();
}
