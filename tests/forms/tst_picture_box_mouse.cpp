/*
 * Checks how mouse input on a PictureBoxWindow turns into window messages and then into image
 * clicks or the box's MouseDown, MouseMove and MouseUp. Input enters as Qt events, passes through
 * the window procedure set with SetWindowLongA, and reaches the controls only if a swapped-in
 * procedure calls the previous one. MouseFixture wires its handlers to one log, which the tests
 * compare as a list, so order counts. Button and move messages carry pixels of the box's own
 * space, while the logged handlers get twips, 15 to a pixel. Tests that swap the procedure end by
 * putting the old one back.
 */
#include "forms/picture_box_window.h"

#include <QApplication>
#include <QDialog>
#include <QWheelEvent>
#include <QtTest>

namespace {

// A box with a sunken border inside a larger window, so that points outside the box are
// still inside the window, and two overlapping images that are placed but not yet wired.
struct MouseFixture
{
    static constexpr int Border = 2;

    // Declared before Box, which takes it as parent: members are destroyed in reverse, so the box
    // is gone before its parent would delete it.
    QWidget Host;
    PictureBoxWindow Box{&Host};
    ControlArray<Image> Images = Box.AddImageArray(2);
    // One line per handler call: kind, button, shift, x and y, or click and the image's index.
    QStringList Log;

    MouseFixture()
    {
        Host.resize(400, 300);
        Box.setGeometry(50, 40, 200, 150);
        Box.SetBorder(true);
        Images(0).Move(300, 450, 600, 450); // 20, 30; 40 x 30 px
        Images(1).Move(450, 450, 600, 450); // 30, 30; 40 x 30 px
        Images(1).SetVisible(false);
        // The kind is kept as a pointer, so pass string literals, which outlive the handlers.
        const auto record = [this](const char *kind) {
            return [this, kind](int16_t button, int16_t shift, float x, float y) {
                Log << QStringLiteral("%1 %2 %3 %4 %5")
                           .arg(kind)
                           .arg(button)
                           .arg(shift)
                           .arg(x)
                           .arg(y);
            };
        };
        Box.MouseDown = record("down");
        Box.MouseMove = record("move");
        Box.MouseUp = record("up");
        Host.show();
    }

    // An image takes clicks only once its Click is set, so each test chooses which images do.
    void SetClickable(Image &image)
    {
        image.Click = [this](int16_t index) { Log << QStringLiteral("click %1").arg(index); };
    }

    // Widget coordinates of a pixel of the box's own space.
    static QPoint At(QPoint boxPixel) { return boxPixel + QPoint(Border, Border); }
};

// The wParam of a wheel message: the delta in the high word, the key and button flags low.
WPARAM WheelWParam(int delta, WPARAM keyFlags = 0)
{
    // Narrowing to 16 bits first keeps the sign of a downward turn inside the high word: -120
    // becomes 0xFF88 there and leaves the low word's flags alone.
    return MakeLong(uint16_t(keyFlags), uint16_t(int16_t(delta)));
}

} // namespace

class TestPictureBoxMouse : public QObject
{
    Q_OBJECT

private slots:
    void clickRouting_data();
    void clickRouting();
    void pressAndReleaseApart_data();
    void pressAndReleaseApart();
    void quickClicksAreTwoClicks();
    void captureFollowsThePointerOutside();
    void lostReleaseIsDeliveredFirst();
    void swappedProcedureSeesEveryMessage();
    void procedureThatDoesNotChainSilencesTheBox();
    void wheelBecomesWheelMessage_data();
    void wheelBecomesWheelMessage();
};

// Points are pixels of the box's own space and the log holds twips, so 25, 40 becomes 375, 600.
// The button is 1 for left, 2 for right and 4 for middle; shift adds 1 for Shift and 2 for Ctrl.
void TestPictureBoxMouse::clickRouting_data()
{
    QTest::addColumn<QString>("setup");
    QTest::addColumn<Qt::MouseButton>("button");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<QPoint>("point");
    QTest::addColumn<QStringList>("expected");

    // Image 0 spans 20 to 59 across and image 1 spans 30 to 69, so 25 hits the first alone and 45
    // hits both.
    const QPoint onImage(25, 40);
    const QPoint onBoth(45, 40);
    const Qt::KeyboardModifiers none;
    QTest::newRow("image with a handler takes the click")
        << "clickable" << Qt::LeftButton << none << onImage << QStringList{"click 0"};
    QTest::newRow("image without a handler lets the box have it")
        << "plain" << Qt::LeftButton << none << onImage
        << QStringList{"down 1 0 375 600", "up 1 0 375 600"};
    QTest::newRow("disabled image is transparent")
        << "disabled" << Qt::LeftButton << none << onImage
        << QStringList{"down 1 0 375 600", "up 1 0 375 600"};
    QTest::newRow("hidden image is transparent")
        << "hidden" << Qt::LeftButton << none << onImage
        << QStringList{"down 1 0 375 600", "up 1 0 375 600"};
    QTest::newRow("disabled picture box over the image is transparent")
        << "box over" << Qt::LeftButton << none << onImage << QStringList{"click 0"};
    QTest::newRow("label over the image is transparent")
        << "label over" << Qt::LeftButton << none << onImage << QStringList{"click 0"};
    QTest::newRow("topmost of two images")
        << "both" << Qt::LeftButton << none << onBoth << QStringList{"click 1"};
    QTest::newRow("beside the image") << "clickable" << Qt::LeftButton << none << QPoint(10, 20)
                                      << QStringList{"down 1 0 150 300", "up 1 0 150 300"};
    QTest::newRow("box corner inside the border")
        << "clickable" << Qt::LeftButton << none << QPoint(0, 0)
        << QStringList{"down 1 0 0 0", "up 1 0 0 0"};
    // A clickable image swallows the right button as well: neither a click nor a box event is
    // logged.
    QTest::newRow("right button on the image is taken without a click")
        << "clickable" << Qt::RightButton << none << onImage << QStringList{};
    QTest::newRow("right button on the box")
        << "clickable" << Qt::RightButton << none << QPoint(100, 100)
        << QStringList{"down 2 0 1500 1500", "up 2 0 1500 1500"};
    QTest::newRow("middle button with Shift and Ctrl")
        << "clickable" << Qt::MiddleButton << (Qt::ShiftModifier | Qt::ControlModifier)
        << QPoint(3, 140) << QStringList{"down 4 3 45 2100", "up 4 3 45 2100"};
    QTest::newRow("Ctrl on the image still clicks")
        << "clickable" << Qt::LeftButton << Qt::KeyboardModifiers(Qt::ControlModifier) << onImage
        << QStringList{"click 0"};
}

void TestPictureBoxMouse::clickRouting()
{
    QFETCH(QString, setup);
    QFETCH(Qt::MouseButton, button);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(QPoint, point);
    QFETCH(QStringList, expected);

    MouseFixture f;
    Image &image = f.Images(0);
    if (setup != "plain")
        f.SetClickable(image);
    if (setup == "disabled")
        image.SetEnabled(false);
    if (setup == "hidden")
        image.SetVisible(false);
    // 200 x 150 px covers the whole inside, so the click has to pass through the overlay to reach
    // the image.
    if (setup == "box over") {
        PictureBox &over = f.Box.AddPictureBox();
        over.Move(0, 0, 3000, 2250);
        over.SetEnabled(false);
    }
    if (setup == "label over") {
        Label &over = f.Box.AddLabel();
        over.Move(0, 0, 3000, 2250);
        over.SetCaption("over");
    }
    if (setup == "both") {
        f.SetClickable(f.Images(1));
        f.Images(1).SetVisible(true);
    }
    QVERIFY(QTest::qWaitForWindowExposed(&f.Host));

    // Sent to the widget itself, so no move precedes the press and the log holds only button
    // events.
    QTest::mouseClick(&f.Box, button, modifiers, MouseFixture::At(point));
    QCOMPARE(f.Log, expected);
}

// The press decides who gets the rest: an image that took it clicks only if the release is on it
// too, and a box that took it gets the move and the release even over the image.
void TestPictureBoxMouse::pressAndReleaseApart_data()
{
    QTest::addColumn<QPoint>("press");
    QTest::addColumn<QPoint>("release");
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("pressed on the image, released beside it")
        << QPoint(25, 40) << QPoint(100, 100) << QStringList{};
    QTest::newRow("pressed on the image, released elsewhere on it")
        << QPoint(25, 40) << QPoint(55, 55) << QStringList{"click 0"};
    QTest::newRow("pressed beside the image, released on it")
        << QPoint(100, 100) << QPoint(25, 40)
        << QStringList{"down 1 0 1500 1500", "move 1 0 375 600", "up 1 0 375 600"};
}

void TestPictureBoxMouse::pressAndReleaseApart()
{
    QFETCH(QPoint, press);
    QFETCH(QPoint, release);
    QFETCH(QStringList, expected);

    MouseFixture f;
    f.SetClickable(f.Images(0));
    QVERIFY(QTest::qWaitForWindowExposed(&f.Host));

    QTest::mousePress(&f.Box, Qt::LeftButton, {}, MouseFixture::At(press));
    QTest::mouseMove(&f.Box, MouseFixture::At(release));
    QTest::mouseRelease(&f.Box, Qt::LeftButton, {}, MouseFixture::At(release));
    QCOMPARE(f.Log, expected);
}

void TestPictureBoxMouse::quickClicksAreTwoClicks()
{
    MouseFixture f;
    f.SetClickable(f.Images(0));
    QVERIFY(QTest::qWaitForWindowExposed(&f.Host));

    // Through the window, as the platform delivers it: press, release, double-click, release.
    QWindow *window = f.Host.windowHandle();
    // Window events need coordinates of Host, so the box's position and border are added: box
    // pixel 25, 40 becomes 77, 82.
    const auto inWindow = [&](QPoint boxPixel) {
        return f.Box.mapTo(&f.Host, MouseFixture::At(boxPixel));
    };
    QTest::mouseDClick(window, Qt::LeftButton, {}, inWindow(QPoint(25, 40)));
    // The window path also moves the pointer there first; only the buttons matter here.
    const auto buttonsOnly = [&] {
        QStringList events = f.Log;
        events.removeIf([](const QString &event) { return event.startsWith("move"); });
        return events;
    };
    // The second press comes as a double-click event and must still count as a full click.
    QCOMPARE(buttonsOnly(), (QStringList{"click 0", "click 0"}));

    f.Log.clear();
    QTest::mouseDClick(window, Qt::LeftButton, {}, inWindow(QPoint(100, 100)));
    QCOMPARE(buttonsOnly(), (QStringList{"down 1 0 1500 1500", "up 1 0 1500 1500",
                                         "down 1 0 1500 1500", "up 1 0 1500 1500"}));
}

void TestPictureBoxMouse::captureFollowsThePointerOutside()
{
    MouseFixture f;
    QVERIFY(QTest::qWaitForWindowExposed(&f.Host));

    const QPoint start = MouseFixture::At(QPoint(10, 10));
    // Once pressed, the box keeps receiving the pointer. Positions outside are passed on
    // unclamped: -30, -20 px becomes -450, -300 twips, and 500 becomes 7500.
    QTest::mousePress(&f.Box, Qt::LeftButton, {}, start);
    // Left of and above the box, but still in the window.
    QTest::mouseMove(&f.Box, MouseFixture::At(QPoint(-30, -20)));
    // Beyond the window's right edge.
    QTest::mouseMove(&f.Box, MouseFixture::At(QPoint(500, 20)));
    QTest::mouseRelease(&f.Box, Qt::LeftButton, {}, MouseFixture::At(QPoint(500, 20)));
    QCOMPARE(f.Log, (QStringList{"down 1 0 150 150", "move 1 0 -450 -300", "move 1 0 7500 300",
                                 "up 1 0 7500 300"}));
}

void TestPictureBoxMouse::lostReleaseIsDeliveredFirst()
{
    MouseFixture f;
    QVERIFY(QTest::qWaitForWindowExposed(&f.Host));

    // A press whose release never reaches the box, as when the grab is lost to another window.
    QMouseEvent press(QEvent::MouseButtonPress, MouseFixture::At(QPoint(10, 10)), QPointF(),
                      Qt::LeftButton, Qt::LeftButton, {});
    // Sent directly, so that Qt Test doesn't count the button as held and the next move arrives
    // with none down.
    QApplication::sendEvent(&f.Box, &press);
    QTest::mouseMove(&f.Box, MouseFixture::At(QPoint(20, 10)));
    QTest::mouseClick(&f.Box, Qt::LeftButton, {}, MouseFixture::At(QPoint(30, 10)));
    // A move without a button shows that the release was lost. The box first gets an up at the
    // move's position, 20 * 15 = 300, and then the move with button 0.
    QCOMPARE(f.Log, (QStringList{"down 1 0 150 150", "up 1 0 300 150", "move 0 0 300 150",
                                 "down 1 0 450 150", "up 1 0 450 150"}));

    // A modal window takes the mouse away, and the release goes to it.
    f.Log.clear();
    QApplication::sendEvent(&f.Box, &press);
    QDialog dialog;
    dialog.setModal(true);
    dialog.show();
    // Showing the dialog must by itself release the button, with no further mouse event sent. The
    // position is left open; only the prefix is compared.
    QCOMPARE(f.Log.size(), 2);
    QVERIFY(f.Log.at(1).startsWith("up 1 0 "));
    dialog.hide();

    f.Log.clear();
    QApplication::sendEvent(&f.Box, &press);
    // Hiding the box ends the press in the same way.
    f.Box.hide();
    QCOMPARE(f.Log.size(), 2);
    QVERIFY(f.Log.at(1).startsWith("up 1 0 "));
}

void TestPictureBoxMouse::swappedProcedureSeesEveryMessage()
{
    MouseFixture f;
    f.SetClickable(f.Images(0));
    QVERIFY(QTest::qWaitForWindowExposed(&f.Host));

    struct Seen
    {
        UINT Message;
        WPARAM WParam;
        int X, Y;
        bool operator==(const Seen &) const = default;
    };
    std::vector<Seen> seen;
    const HWND window = f.Box.hWnd();
    QVERIFY(window != 0);
    // Declared before the lambda, which captures it by reference and reads it at call time, after
    // SetWindowLongA has filled it in.
    int32_t previous = 0;
    const int32_t watcher = RegisterWindowProcedure([&](HWND w, UINT m, WPARAM wp, LPARAM lp) {
        seen.push_back({m, wp, LowWordSigned(uint32_t(lp)), HighWordSigned(uint32_t(lp))});
        // Chaining is what lets the box act on the message; the result goes back unchanged.
        return CallWindowProcA(previous, w, m, wp, lp);
    });
    previous = SetWindowLongA(window, GWL_WNDPROC, watcher);
    QVERIFY(previous != 0);

    QTest::mousePress(&f.Box, Qt::LeftButton, Qt::ShiftModifier, MouseFixture::At(QPoint(100, 90)));
    // Sent without modifiers, so its message lacks MK_SHIFT though the press and release carry it.
    QTest::mouseMove(&f.Box, MouseFixture::At(QPoint(101, 92)));
    QTest::mouseRelease(&f.Box, Qt::LeftButton, Qt::ShiftModifier,
                        MouseFixture::At(QPoint(101, 92)));
    QTest::mouseClick(&f.Box, Qt::LeftButton, {}, MouseFixture::At(QPoint(25, 40)));

    // The flags tell what is held after the event: the press includes MK_LBUTTON and the release
    // doesn't. Positions are pixels, and the log below has the same ones times 15, such as 101 as
    // 1515.
    const std::vector<Seen> expected{
        {WM_LBUTTONDOWN, MK_LBUTTON | MK_SHIFT, 100, 90},
        {WM_MOUSEMOVE, MK_LBUTTON, 101, 92},
        {WM_LBUTTONUP, MK_SHIFT, 101, 92},
        {WM_LBUTTONDOWN, MK_LBUTTON, 25, 40},
        {WM_LBUTTONUP, 0, 25, 40},
    };
    QCOMPARE(seen.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i)
        QVERIFY2(seen[i] == expected[i], qPrintable(QString::number(i)));
    // Chained messages still raise the box's events and the image's click.
    QCOMPARE(f.Log, (QStringList{"down 1 1 1500 1350", "move 1 0 1515 1380", "up 1 1 1515 1380",
                                 "click 0"}));
    // The watcher refers to seen and previous, which are destroyed before f, so it must not stay
    // installed while the box goes away.
    SetWindowLongA(window, GWL_WNDPROC, previous);
}

void TestPictureBoxMouse::procedureThatDoesNotChainSilencesTheBox()
{
    MouseFixture f;
    f.SetClickable(f.Images(0));
    QVERIFY(QTest::qWaitForWindowExposed(&f.Host));
    int messages = 0;
    const int32_t previous = SetWindowLongA(
        f.Box.hWnd(), GWL_WNDPROC, RegisterWindowProcedure([&](HWND, UINT, WPARAM, LPARAM) {
            ++messages;
            // Returns without calling the previous procedure, so nothing reaches the box's
            // handlers or its images.
            return 0;
        }));

    QTest::mouseClick(&f.Box, Qt::LeftButton, {}, MouseFixture::At(QPoint(25, 40)));
    QTest::mouseClick(&f.Box, Qt::LeftButton, {}, MouseFixture::At(QPoint(100, 100)));
    // Two clicks make four messages, a press and a release each, whether or not they hit an image.
    QCOMPARE(messages, 4);
    QVERIFY(f.Log.isEmpty());
    SetWindowLongA(f.Box.hWnd(), GWL_WNDPROC, previous);
}

// An angle delta of 120 is one notch. The delta goes through as it is, so 15 and -240 aren't
// rounded or split into notches.
void TestPictureBoxMouse::wheelBecomesWheelMessage_data()
{
    QTest::addColumn<QPoint>("angleDelta");
    QTest::addColumn<Qt::MouseButtons>("buttons");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<QList<WPARAM>>("wheelMessages");

    const Qt::MouseButtons noButton;
    const Qt::KeyboardModifiers none;
    const Qt::KeyboardModifiers alt(Qt::AltModifier);
    QTest::newRow("notch up") << QPoint(0, 120) << noButton << none
                              << QList<WPARAM>{WheelWParam(120)};
    QTest::newRow("notch down") << QPoint(0, -120) << noButton << none
                                << QList<WPARAM>{WheelWParam(-120)};
    QTest::newRow("fine wheel step")
        << QPoint(0, 15) << noButton << none << QList<WPARAM>{WheelWParam(15)};
    QTest::newRow("two notches with Ctrl and the left button")
        << QPoint(0, -240) << Qt::MouseButtons(Qt::LeftButton)
        << Qt::KeyboardModifiers(Qt::ControlModifier)
        << QList<WPARAM>{WheelWParam(-240, MK_LBUTTON | MK_CONTROL)};
    QTest::newRow("Shift with the right and middle buttons")
        << QPoint(0, 120) << (Qt::RightButton | Qt::MiddleButton)
        << Qt::KeyboardModifiers(Qt::ShiftModifier)
        << QList<WPARAM>{WheelWParam(120, MK_RBUTTON | MK_MBUTTON | MK_SHIFT)};
    // Qt swaps the axes of a wheel turned with Alt held; Alt itself sets no flag.
    QTest::newRow("notch up with Alt")
        << QPoint(120, 0) << noButton << alt << QList<WPARAM>{WheelWParam(120)};
    QTest::newRow("notch down with Alt")
        << QPoint(-120, 0) << noButton << alt << QList<WPARAM>{WheelWParam(-120)};
    QTest::newRow("notch with Alt and Ctrl")
        << QPoint(120, 0) << noButton << (alt | Qt::ControlModifier)
        << QList<WPARAM>{WheelWParam(120, MK_CONTROL)};
    // Without Alt a horizontal delta is a real sideways turn, so no message is sent; with Alt the
    // vertical one is.
    QTest::newRow("sideways scroll") << QPoint(120, 0) << noButton << none << QList<WPARAM>{};
    QTest::newRow("sideways scroll with Alt")
        << QPoint(0, -120) << noButton << alt << QList<WPARAM>{};
}

void TestPictureBoxMouse::wheelBecomesWheelMessage()
{
    QFETCH(QPoint, angleDelta);
    QFETCH(Qt::MouseButtons, buttons);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(QList<WPARAM>, wheelMessages);

    MouseFixture f;
    QVERIFY(QTest::qWaitForWindowExposed(&f.Host));
    QList<UINT> messages;
    QList<WPARAM> wParams;
    LPARAM position = 0;
    // Starts at a value other than the expected 0, so a 0 later shows that the chained call was
    // made.
    LRESULT initialResult = -1;
    int32_t previous = 0;
    previous = SetWindowLongA(f.Box.hWnd(), GWL_WNDPROC,
                              RegisterWindowProcedure([&](HWND w, UINT m, WPARAM wp, LPARAM lp) {
                                  messages << m;
                                  wParams << wp;
                                  position = lp;
                                  initialResult = CallWindowProcA(previous, w, m, wp, lp);
                                  return initialResult;
                              }));

    // The two points are unrelated, so the check below tells them apart: the message must carry
    // the global one, unlike button messages, which carry box pixels.
    const QPointF local(30, 40);
    const QPointF global(1234, 567);
    QWheelEvent wheel(local, global, QPoint(), angleDelta, buttons, modifiers, Qt::NoScrollPhase,
                      false);
    QApplication::sendEvent(&f.Box, &wheel);

    // Rows that send no message must leave the event accepted too, so it doesn't travel on to the
    // parent.
    QVERIFY(wheel.isAccepted());
    QCOMPARE(messages, QList<UINT>(wheelMessages.size(), WM_MOUSEWHEEL));
    QCOMPARE(wParams, wheelMessages);
    // The position is filled in only by a message, so rows without one skip these checks.
    if (!messages.isEmpty()) {
        QCOMPARE(int(LowWordSigned(uint32_t(position))), 1234);
        QCOMPARE(int(HighWordSigned(uint32_t(position))), 567);
        // The initial procedure leaves the wheel alone.
        QCOMPARE(initialResult, 0);
    }
    QVERIFY(f.Log.isEmpty());
    SetWindowLongA(f.Box.hWnd(), GWL_WNDPROC, previous);
}

QTEST_MAIN(TestPictureBoxMouse)
#include "tests/forms/tst_picture_box_mouse.moc"
