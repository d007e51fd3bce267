#pragma once

#include "forms/std_picture.h"

#include <QColor>
#include <QFont>
#include <QRectF>
#include <QString>

#include <cstdint>
#include <functional>

class ControlContainer;

// A windowless control inside a container, with geometry in twips (15 to the pixel) kept
// exactly as set. Every change asks the container to repaint the old and the new area.
class Control
{
public:
    virtual ~Control();
    Control(const Control &) = delete;
    Control &operator=(const Control &) = delete;

    float Left() const { return m_Left; }
    float Top() const { return m_Top; }
    float Width() const { return m_Width; }
    float Height() const { return m_Height; }
    void SetLeft(float left);
    void SetTop(float top);
    void SetWidth(float width);
    void SetHeight(float height);
    void Move(float left, float top, float width, float height);

    bool Visible() const { return m_Visible; }
    void SetVisible(bool visible);
    // A disabled control lets the mouse through to its container.
    bool Enabled() const { return m_Enabled; }
    void SetEnabled(bool enabled);

    // The member's index in its control array; -1 outside an array.
    int16_t Index() const { return m_Index; }
    void SetIndex(int16_t index) { m_Index = index; }

    QRectF RectTwips() const;
    virtual void Paint(class QPainter &painter) const = 0;

protected:
    explicit Control(ControlContainer &container);
    // Repaints the control where it stands.
    void Changed();
    // Repaints where the control stood and where it stands now.
    void Changed(const QRectF &oldTwips);

private:
    ControlContainer &m_Container;
    float m_Left = 0, m_Top = 0, m_Width = 0, m_Height = 0;
    bool m_Visible = true;
    bool m_Enabled = true;
    int16_t m_Index = -1;
};

// Shows a picture at its pixel size from its top-left corner, clipped to the control.
class PictureControl : public Control
{
public:
    const StdPicture &Picture() const { return m_Picture; }
    void SetPicture(const StdPicture &picture);
    void Paint(QPainter &painter) const override;

protected:
    using Control::Control;

private:
    StdPicture m_Picture;
};

class Image : public PictureControl
{
public:
    explicit Image(ControlContainer &container) : PictureControl(container) {}
    // Raised for a click (press and release of the left button on the image) while the
    // image is visible and enabled; the argument is its array index.
    std::function<void(int16_t index)> Click;
};

// A windowless picture box: painted in front of every image and label of its container.
class PictureBox : public PictureControl
{
public:
    explicit PictureBox(ControlContainer &container) : PictureControl(container) {}
};

class Label : public Control
{
public:
    explicit Label(ControlContainer &container) : Control(container) {}
    const QString &Caption() const { return m_Caption; }
    void SetCaption(const QString &caption);
    const QFont &Font() const { return m_Font; }
    void SetFont(const QFont &font);
    const QColor &ForeColor() const { return m_ForeColor; }
    void SetForeColor(const QColor &color);
    Qt::Alignment Alignment() const { return m_Alignment; }
    void SetAlignment(Qt::Alignment alignment);
    // Sizes the label to its caption, as a label with AutoSize does.
    bool AutoSize() const { return m_AutoSize; }
    void SetAutoSize(bool autoSize);
    void Paint(QPainter &painter) const override;

private:
    void FitToCaption();
    QString m_Caption;
    QFont m_Font;
    QColor m_ForeColor = Qt::black;
    Qt::Alignment m_Alignment = Qt::AlignLeft | Qt::AlignTop;
    bool m_AutoSize = false;
};

// A line used only for its geometry; drawn only when visible.
class Line : public Control
{
public:
    explicit Line(ControlContainer &container) : Control(container) {}
    float X1() const { return m_X1; }
    float Y1() const { return m_Y1; }
    float X2() const { return m_X2; }
    float Y2() const { return m_Y2; }
    void SetEnds(float x1, float y1, float x2, float y2);
    void Paint(QPainter &painter) const override;

private:
    float m_X1 = 0, m_Y1 = 0, m_X2 = 0, m_Y2 = 0;
};

// What a control needs of the widget that holds it.
class ControlContainer
{
public:
    virtual void ControlChanged(const QRectF &oldTwips, const QRectF &newTwips) = 0;

protected:
    ~ControlContainer() = default;
};
