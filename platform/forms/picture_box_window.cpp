/*
 * Turns Qt's mouse and wheel events into window messages for the box's handle, and turns the
 * messages that reach HandleMessage into image clicks and mouse callbacks. Because input goes
 * through the handle, a procedure installed over the box's own can take a message first.
 * OwedReleases pairs the presses sent with their releases, and PressedImage keeps a press and what
 * follows it with one image. The box also owns its controls, collects their repaint requests and
 * paints them in creation order, picture boxes last.
 */
#include "forms/picture_box_window.h"

#include "forms/twips.h"

#include <QCursor>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QWheelEvent>
#include <QtWidgets/qdrawutil.h>

#include <algorithm>

namespace {

// The width of the frame that qDrawWinPanel draws; painting and mouse points are both shifted by
// it.
constexpr int SunkenBorderWidth = 2;
constexpr WPARAM ButtonFlags = MK_LBUTTON | MK_RBUTTON | MK_MBUTTON;

WPARAM KeyFlags(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers)
{
    WPARAM flags = 0;
    if (buttons & Qt::LeftButton)
        flags |= MK_LBUTTON;
    if (buttons & Qt::RightButton)
        flags |= MK_RBUTTON;
    if (buttons & Qt::MiddleButton)
        flags |= MK_MBUTTON;
    if (modifiers & Qt::ShiftModifier)
        flags |= MK_SHIFT;
    if (modifiers & Qt::ControlModifier)
        flags |= MK_CONTROL;
    return flags;
}

// Clamped, not wrapped, so a point far outside keeps its side: 40000 becomes 32767, and -1 becomes
// 0xFFFF, which reads back as -1.
uint16_t Word(int value)
{
    return uint16_t(int16_t(std::clamp(value, -32768, 32767)));
}

// Each button's messages and its number in the run time's events (1 left, 2 right, 4 middle).
struct ButtonMessages
{
    Qt::MouseButton Button;
    UINT Down, Up, DoubleClick;
    int16_t Number;
};

constexpr ButtonMessages ButtonTable[] = {
    {Qt::LeftButton, WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK, 1},
    {Qt::RightButton, WM_RBUTTONDOWN, WM_RBUTTONUP, WM_RBUTTONDBLCLK, 2},
    {Qt::MiddleButton, WM_MBUTTONDOWN, WM_MBUTTONUP, WM_MBUTTONDBLCLK, 4},
};

// Gives null for a button without messages, such as a back button.
const ButtonMessages *MessagesOf(Qt::MouseButton button)
{
    for (const ButtonMessages &entry : ButtonTable)
        if (entry.Button == button)
            return &entry;
    return nullptr;
}

// Translates message flags to the run time's button numbers: left and middle together give 1 + 4 =
// 5.
int16_t ButtonsHeld(WPARAM flags)
{
    return int16_t(((flags & MK_LBUTTON) ? 1 : 0) | ((flags & MK_RBUTTON) ? 2 : 0) |
                   ((flags & MK_MBUTTON) ? 4 : 0));
}

// The turn of the wheel itself. While Alt is held Qt hands a wheel over with its axes swapped,
// so that Alt + wheel scrolls sideways; a wheel message has no flag for Alt, so an Alt notch is
// an ordinary vertical one and a sideways scroll stays sideways.
QPoint WheelTurn(const QWheelEvent &event)
{
    const QPoint delta = event.angleDelta();
    // An Alt notch that arrives as (120, 0) becomes (0, 120).
    return (event.modifiers() & Qt::AltModifier) ? delta.transposed() : delta;
}

int16_t ShiftState(WPARAM flags)
{
    // The message carries no Alt flag, so Alt is read from the keyboard state while the message is
    // handled.
    const bool alt = QGuiApplication::keyboardModifiers() & Qt::AltModifier;
    return int16_t(((flags & MK_SHIFT) ? 1 : 0) | ((flags & MK_CONTROL) ? 2 : 0) | (alt ? 4 : 0));
}

} // namespace

// Each control is held by its own pointer, so the references handed out stay valid when a vector
// grows, until the box is destroyed.
struct PictureBoxWindow::Private
{
    // Images, lines and labels in creation order, painted first.
    std::vector<std::unique_ptr<Control>> Behind;
    // Picture boxes in creation order, painted in front of everything in Behind.
    std::vector<std::unique_ptr<PictureBox>> Boxes;
    StdPicture Picture;
    int Border = 0;
    HWND Window = 0;
    // The procedure stays in the table after the box is gone; it must then do nothing.
    std::shared_ptr<PictureBoxWindow *> ProcedureTarget;
    // The image that took a press holds the mouse until every button is up again.
    Image *PressedImage = nullptr;
    // Buttons whose press went out as a message and whose release is still owed.
    Qt::MouseButtons OwedReleases;
};

PictureBoxWindow::PictureBoxWindow(QWidget *parent)
    : QWidget(parent), d(std::make_unique<Private>())
{
    // Without tracking, Qt would report moves only while a button is down.
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    // Qt then clears nothing beforehand, so paintEvent has to fill the whole widget, border
    // included.
    setAttribute(Qt::WA_OpaquePaintEvent);
    d->ProcedureTarget = std::make_shared<PictureBoxWindow *>(this);
    const int32_t procedure = RegisterWindowProcedure(
        [target = d->ProcedureTarget](HWND, UINT message, WPARAM wParam, LPARAM lParam) {
            return *target ? (*target)->HandleMessage(message, wParam, lParam) : 0;
        });
    d->Window = CreateWindowHandle(procedure);
}

PictureBoxWindow::~PictureBoxWindow()
{
    *d->ProcedureTarget = nullptr;
    // The target is cleared before this, so a message that arrives while the handle goes finds no
    // box and gets 0.
    DestroyWindowHandle(d->Window);
}

template <class T>
static T &Adopt(std::vector<std::unique_ptr<Control>> &controls, std::unique_ptr<T> control)
{
    // Taken before the move, which leaves control empty.
    T &added = *control;
    controls.push_back(std::move(control));
    return added;
}

Image &PictureBoxWindow::AddImage()
{
    return Adopt(d->Behind, std::make_unique<Image>(*this));
}

Label &PictureBoxWindow::AddLabel()
{
    return Adopt(d->Behind, std::make_unique<Label>(*this));
}

Line &PictureBoxWindow::AddLine()
{
    return Adopt(d->Behind, std::make_unique<Line>(*this));
}

PictureBox &PictureBoxWindow::AddPictureBox()
{
    d->Boxes.push_back(std::make_unique<PictureBox>(*this));
    return *d->Boxes.back();
}

// Numbers the members 0 to count - 1 in creation order, which lets ControlArray find each at its
// own position. The array holds plain pointers, so it must not be used after the box is gone.
template <class T, class Add> static ControlArray<T> AddArray(int count, Add add)
{
    ControlArray<T> array;
    for (int i = 0; i < count; ++i) {
        T &member = add();
        member.SetIndex(int16_t(i));
        array.Append(member);
    }
    return array;
}

ControlArray<Image> PictureBoxWindow::AddImageArray(int count)
{
    return AddArray<Image>(count, [this]() -> Image & { return AddImage(); });
}

ControlArray<Label> PictureBoxWindow::AddLabelArray(int count)
{
    return AddArray<Label>(count, [this]() -> Label & { return AddLabel(); });
}

ControlArray<PictureBox> PictureBoxWindow::AddPictureBoxArray(int count)
{
    return AddArray<PictureBox>(count, [this]() -> PictureBox & { return AddPictureBox(); });
}

const StdPicture &PictureBoxWindow::Picture() const
{
    return d->Picture;
}

void PictureBoxWindow::SetPicture(const StdPicture &picture)
{
    d->Picture = picture;
    update();
}

void PictureBoxWindow::SetBorder(bool sunken)
{
    d->Border = sunken ? SunkenBorderWidth : 0;
    update();
}

HWND PictureBoxWindow::hWnd() const
{
    return d->Window;
}

void PictureBoxWindow::SetMousePointer(int pointer)
{
    if (pointer == 0)
        unsetCursor();
}

void PictureBoxWindow::ControlChanged(const QRectF &oldTwips, const QRectF &newTwips)
{
    // Grown by a pixel so that rounding and the ends of thin lines are covered.
    const auto area = [this](const QRectF &twips) {
        // With a border of 2, a control at 150 twips and 300 wide covers pixels 12 to 31, and 11
        // to 32 are repainted.
        return PixelRect(twips).translated(d->Border, d->Border).adjusted(-1, -1, 1, 1);
    };
    const QRect before = area(oldTwips);
    const QRect after = area(newTwips);
    update(before);
    if (after != before)
        update(after);
}

void PictureBoxWindow::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    const int border = d->Border;
    if (border > 0)
        qDrawWinPanel(&painter, rect(), palette(), true);
    const QRect inside = rect().adjusted(border, border, -border, -border);
    // Set before the translation, in widget coordinates; it keeps the controls off the border.
    painter.setClipRect(inside);
    painter.fillRect(inside, palette().window());
    painter.translate(border, border);
    painter.drawImage(0, 0, d->Picture.Image());

    // Moved into the controls' coordinates. The test below grows each control by the same pixel as
    // ControlChanged, so a control whose repaint was asked for is not skipped.
    const QRect dirty = event->rect().translated(-border, -border);
    const auto paint = [&](const Control &control) {
        if (control.Visible() &&
            PixelRect(control.RectTwips()).adjusted(-1, -1, 1, 1).intersects(dirty))
            control.Paint(painter);
    };
    for (const auto &control : d->Behind)
        paint(*control);
    for (const auto &box : d->Boxes)
        paint(*box);
}

// The result is negative over the left or top border, and may lie outside the box during a drag.
QPoint PictureBoxWindow::BoxPoint(const QPointF &widgetPosition) const
{
    return widgetPosition.toPoint() - QPoint(d->Border, d->Border);
}

void PictureBoxWindow::SendMouseMessage(UINT message, Qt::MouseButtons buttons,
                                        Qt::KeyboardModifiers modifiers, QPoint point)
{
    SendWindowMessage(d->Window, message, KeyFlags(buttons, modifiers),
                      LPARAM(MakeLong(Word(point.x()), Word(point.y()))));
}

void PictureBoxWindow::SendOwedReleases(Qt::MouseButtons stillHeld, Qt::KeyboardModifiers modifiers,
                                        QPoint point)
{
    for (const ButtonMessages &entry : ButtonTable) {
        if ((d->OwedReleases & entry.Button) && !(stillHeld & entry.Button)) {
            // Cleared before the message goes out, so its flags no longer name this button, and a
            // handler that runs its own event loop cannot cause the release twice. With left and
            // right owed and only right still held, WM_LBUTTONUP goes out with MK_RBUTTON.
            d->OwedReleases &= ~entry.Button;
            SendMouseMessage(entry.Up, d->OwedReleases, modifiers, point);
        }
    }
}

// buttons() already includes the button now pressed, so it is masked out of those still held;
// otherwise an old release owed for the same button would not go out before its new press.
void PictureBoxWindow::SendButton(QMouseEvent *event, bool doubleClick)
{
    event->accept();
    const QPoint point = BoxPoint(event->position());
    // A release that never came (the grab was lost) is delivered before anything new.
    SendOwedReleases(event->buttons() & ~event->button(), event->modifiers(), point);
    const ButtonMessages *messages = MessagesOf(event->button());
    if (!messages)
        return;
    // Recorded before sending: if the handler opens a modal window, the WindowBlocked event must
    // find this release owed.
    d->OwedReleases |= event->button();
    SendMouseMessage(doubleClick ? messages->DoubleClick : messages->Down, event->buttons(),
                     event->modifiers(), point);
}

void PictureBoxWindow::mousePressEvent(QMouseEvent *event)
{
    SendButton(event, false);
}

void PictureBoxWindow::mouseDoubleClickEvent(QMouseEvent *event)
{
    SendButton(event, true);
}

void PictureBoxWindow::mouseMoveEvent(QMouseEvent *event)
{
    event->accept();
    const QPoint point = BoxPoint(event->position());
    // A button owed but no longer held has lost its release, which must come before the move.
    SendOwedReleases(event->buttons(), event->modifiers(), point);
    SendMouseMessage(WM_MOUSEMOVE, event->buttons(), event->modifiers(), point);
}

void PictureBoxWindow::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
    // Only owed releases are sent, so one already delivered when the box was hidden is not
    // repeated.
    SendOwedReleases(event->buttons(), event->modifiers(), BoxPoint(event->position()));
}

void PictureBoxWindow::wheelEvent(QWheelEvent *event)
{
    event->accept();
    // A sideways scroll has no vertical wheel message.
    const int delta = WheelTurn(*event).y();
    if (delta == 0)
        return;
    // A wheel message carries screen coordinates, unlike the button and move messages.
    const QPoint global = event->globalPosition().toPoint();
    const WPARAM flags = KeyFlags(event->buttons(), event->modifiers());
    // The turn goes in the high word and the flags in the low one: a notch of -120 with no key
    // held gives 0xFF880000, the value of WheelDown.
    SendWindowMessage(d->Window, WM_MOUSEWHEEL, WPARAM(MakeLong(uint16_t(flags), Word(delta))),
                      LPARAM(MakeLong(Word(global.x()), Word(global.y()))));
}

bool PictureBoxWindow::event(QEvent *event)
{
    // A hidden box, or one blocked by a modal window, gets no more mouse events: the releases
    // it still owes are delivered now.
    const bool cutOff = event->type() == QEvent::Hide || event->type() == QEvent::WindowBlocked;
    // Neither event carries a position, so the cursor's present one is used; the empty set counts
    // every button as up.
    if (cutOff && d->OwedReleases)
        SendOwedReleases({}, QGuiApplication::keyboardModifiers(),
                         mapFromGlobal(QCursor::pos()) - QPoint(d->Border, d->Border));
    return QWidget::event(event);
}

Image *PictureBoxWindow::ClickableImageAt(QPoint point) const
{
    // Searched backwards because the image created last is painted on top. An image without a
    // Click handler is passed over, so the press can reach one beneath it or the box itself.
    for (auto it = d->Behind.rbegin(); it != d->Behind.rend(); ++it) {
        auto *image = dynamic_cast<Image *>(it->get());
        if (image && image->Visible() && image->Enabled() && image->Click &&
            PixelRect(image->RectTwips()).contains(point))
            return image;
    }
    return nullptr;
}

LRESULT PictureBoxWindow::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    // The words are read as signed, since a drag can leave the box to the left or the top.
    const QPoint point(LowWordSigned(uint32_t(lParam)), HighWordSigned(uint32_t(lParam)));
    const float x = float(point.x()) * TwipsPerPixel;
    const float y = float(point.y()) * TwipsPerPixel;
    const int16_t shift = ShiftState(wParam);

    if (message == WM_MOUSEMOVE) {
        // While an image holds the mouse, the box's own handlers hear nothing of it.
        if (!d->PressedImage && MouseMove)
            MouseMove(ButtonsHeld(wParam), shift, x, y);
        return 0;
    }
    const auto entry = std::find_if(std::begin(ButtonTable), std::end(ButtonTable),
                                    [message](const ButtonMessages &messages) {
                                        return message == messages.Down || message == messages.Up ||
                                               message == messages.DoubleClick;
                                    });
    // Messages of other kinds, a wheel message included, end here with result 0.
    if (entry == std::end(ButtonTable))
        return 0;
    const int16_t button = entry->Number;
    // A double-click is one more press.
    const bool down = message != entry->Up;

    if (down) {
        // The first press decides who holds the mouse until every button is up.
        const bool othersHeld = (ButtonsHeld(wParam) & ~button) != 0;
        // On a press the flags include the pressed button itself. If right is held by the box and
        // left goes down over an image, 3 without 1 leaves 2, so the box keeps the mouse.
        if (!d->PressedImage && !othersHeld)
            d->PressedImage = ClickableImageAt(point);
        if (!d->PressedImage && MouseDown)
            MouseDown(button, shift, x, y);
        return 0;
    }

    if (Image *image = d->PressedImage) {
        // The flags of a release name the buttons still down. The hold ends before Click runs, so
        // a handler that handles further messages starts with no image held.
        if ((wParam & ButtonFlags) == 0)
            d->PressedImage = nullptr;
        // Only a left release over the same image is a click; one that was hidden or disabled
        // since the press is no longer found.
        if (button == 1 && image == ClickableImageAt(point))
            image->Click(image->Index());
        return 0;
    }
    if (MouseUp)
        MouseUp(button, shift, x, y);
    return 0;
}
