#pragma once

#include "forms/control_array.h"
#include "forms/controls.h"
#include "winapi/window_procedures.h"

#include <QWidget>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

// The one real widget of the run time: a picture box that owns and paints its windowless
// controls and routes the mouse. Its Qt input events become window messages sent through its
// current window procedure; the initial procedure turns them into Click events of images and
// into the MouseDown, MouseMove and MouseUp events of the box, with the mouse captured from a
// press to its release.
//
// Painting order: images, lines and labels in the order they were added, then picture boxes in
// the order they were added, each in front of everything before it.
class PictureBoxWindow : public QWidget, public ControlContainer
{
    Q_OBJECT

public:
    explicit PictureBoxWindow(QWidget *parent = nullptr);
    ~PictureBoxWindow() override;

    Image &AddImage();
    Label &AddLabel();
    Line &AddLine();
    PictureBox &AddPictureBox();
    // Adds count members with indices 0..count-1.
    ControlArray<Image> AddImageArray(int count);
    ControlArray<Label> AddLabelArray(int count);
    ControlArray<PictureBox> AddPictureBoxArray(int count);

    const StdPicture &Picture() const;
    void SetPicture(const StdPicture &picture);
    // The single sunken border inside which the controls' coordinates start.
    void SetBorder(bool sunken);

    // Valid from construction on; messages to it go through its current window procedure.
    HWND hWnd() const;
    // 0 is the default pointer.
    void SetMousePointer(int pointer);

    // Button: 1 left, 2 right, 4 middle (for a move: all buttons held). Shift: 1 Shift,
    // 2 Ctrl, 4 Alt. X, Y in twips in the box's own space.
    std::function<void(int16_t Button, int16_t Shift, float X, float Y)> MouseDown;
    std::function<void(int16_t Button, int16_t Shift, float X, float Y)> MouseMove;
    std::function<void(int16_t Button, int16_t Shift, float X, float Y)> MouseUp;

    void ControlChanged(const QRectF &oldTwips, const QRectF &newTwips) override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    bool event(QEvent *event) override;
    // The box's initial window procedure.
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);
    Image *ClickableImageAt(QPoint point) const;
    QPoint BoxPoint(const QPointF &widgetPosition) const;
    void SendButton(QMouseEvent *event, bool doubleClick);
    void SendMouseMessage(UINT message, Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers,
                          QPoint point);
    void SendOwedReleases(Qt::MouseButtons stillHeld, Qt::KeyboardModifiers modifiers,
                          QPoint point);

    struct Private;
    std::unique_ptr<Private> d;
};
