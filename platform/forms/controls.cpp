/*
 * Keeps the geometry and state of the windowless controls and paints them. A change that can be
 * seen is reported to the container as an old and a new rectangle in twips; the container later
 * calls Paint, which turns twips into pixels. The position and size setters all go through Move,
 * so a control's rectangle has one place where it changes.
 */
#include "forms/controls.h"

#include "forms/twips.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

Control::Control(ControlContainer &container) : m_Container(container) {}

Control::~Control() = default;

QRectF Control::RectTwips() const
{
    return QRectF(m_Left, m_Top, m_Width, m_Height);
}

void Control::SetLeft(float left)
{
    Move(left, m_Top, m_Width, m_Height);
}

void Control::SetTop(float top)
{
    Move(m_Left, top, m_Width, m_Height);
}

void Control::SetWidth(float width)
{
    Move(m_Left, m_Top, width, m_Height);
}

void Control::SetHeight(float height)
{
    Move(m_Left, m_Top, m_Width, height);
}

void Control::Move(float left, float top, float width, float height)
{
    if (left == m_Left && top == m_Top && width == m_Width && height == m_Height)
        return;
    // Taken before the fields change, or the place the control leaves would not be repainted.
    const QRectF old = RectTwips();
    m_Left = left;
    m_Top = top;
    m_Width = width;
    m_Height = height;
    Changed(old);
}

void Control::SetVisible(bool visible)
{
    if (visible == m_Visible)
        return;
    // Changed() cannot be used here: once m_Visible is false it reports nothing, and the hidden
    // control would stay on the screen.
    m_Visible = visible;
    // The area must be repainted both when the control appears and when it goes.
    m_Container.ControlChanged(RectTwips(), RectTwips());
}

void Control::SetEnabled(bool enabled)
{
    // No repaint is asked for, since no Paint in these classes looks at m_Enabled.
    m_Enabled = enabled;
}

void Control::Changed()
{
    Changed(RectTwips());
}

void Control::Changed(const QRectF &oldTwips)
{
    // A hidden control shows nothing, so nothing it does needs a repaint.
    if (m_Visible)
        m_Container.ControlChanged(oldTwips, RectTwips());
}

void PictureControl::SetPicture(const StdPicture &picture)
{
    // Equal handles mean the same picture, so a redraw that assigns the same template again costs
    // no repaint.
    if (picture.Handle() == m_Picture.Handle())
        return;
    m_Picture = picture;
    Changed();
}

void PictureControl::Paint(QPainter &painter) const
{
    if (m_Picture.IsNull())
        return;
    const QRect area = PixelRect(RectTwips());
    painter.save();
    // Intersecting keeps the clip the container has set; replacing it would let a picture run over
    // the border.
    painter.setClipRect(area, Qt::IntersectClip);
    painter.drawImage(area.topLeft(), m_Picture.Image());
    painter.restore();
}

void Label::SetCaption(const QString &caption)
{
    if (caption == m_Caption)
        return;
    m_Caption = caption;
    // FitToCaption reports only a changed size, so Changed() must still follow for a new text of
    // equal size.
    if (m_AutoSize)
        FitToCaption();
    Changed();
}

void Label::SetFont(const QFont &font)
{
    m_Font = font;
    if (m_AutoSize)
        FitToCaption();
    Changed();
}

void Label::SetForeColor(const QColor &color)
{
    if (color == m_ForeColor)
        return;
    m_ForeColor = color;
    Changed();
}

void Label::SetAlignment(Qt::Alignment alignment)
{
    if (alignment == m_Alignment)
        return;
    m_Alignment = alignment;
    Changed();
}

void Label::SetAutoSize(bool autoSize)
{
    m_AutoSize = autoSize;
    if (m_AutoSize)
        FitToCaption();
}

void Label::FitToCaption()
{
    const QFontMetricsF metrics(m_Font);
    // Rounded up to whole pixels so that the text is not cut: 40.2 pixels become 41, which is 615
    // twips.
    const float width = float(std::ceil(metrics.horizontalAdvance(m_Caption))) * TwipsPerPixel;
    const float height = float(std::ceil(metrics.height())) * TwipsPerPixel;
    Move(Left(), Top(), width, height);
}

void Label::Paint(QPainter &painter) const
{
    painter.save();
    painter.setFont(m_Font);
    painter.setPen(m_ForeColor);
    painter.drawText(PixelRect(RectTwips()), int(m_Alignment), m_Caption);
    painter.restore();
}

void Line::SetEnds(float x1, float y1, float x2, float y2)
{
    if (x1 == m_X1 && y1 == m_Y1 && x2 == m_X2 && y2 == m_Y2)
        return;
    const QRectF old = RectTwips();
    m_X1 = x1;
    m_Y1 = y1;
    m_X2 = x2;
    m_Y2 = y2;
    // The line's box is the bounds of its ends, so that repaints cover it.
    const QRectF bounds = QRectF(QPointF(x1, y1), QPointF(x2, y2)).normalized();
    // Move would return early for an unchanged box, as when a line from (0,0)-(9,9) turns to
    // (0,9)-(9,0), so the repaint is asked for here.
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
    painter.drawLine(QPoint(TwipsToPixels(m_X1), TwipsToPixels(m_Y1)),
                     QPoint(TwipsToPixels(m_X2), TwipsToPixels(m_Y2)));
    painter.restore();
}
