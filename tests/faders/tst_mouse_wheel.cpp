// The panel's window procedure: wheel notches step the selected fader from its stored Level and
// are never passed on; every other message reaches the previous procedure as it came.
#include "tests/faders/fader_fixture.h"

#include <QList>

#include <tuple>
#include <vector>

namespace {

using Message = std::tuple<HWND, UINT, WPARAM, LPARAM>;

// Stands in for the procedure the panel's own one replaced: records what reaches it and
// answers with a value no real procedure here returns.
struct PreviousProcedure
{
    static constexpr LRESULT Answer = 0x5EED;
    std::vector<Message> Seen;

    // The lambda holds this, so the object must stay where it is for as long as messages can reach
    // it. Construct it after the window's first Show, because loading the window stores the
    // initial procedure in PrevPanelProc and would displace this one.
    PreviousProcedure()
    {
        Module1::PrevPanelProc =
            RegisterWindowProcedure([this](HWND h, UINT m, WPARAM w, LPARAM l) {
                Seen.emplace_back(h, m, w, l);
                return LRESULT(Answer ^ l);
            });
    }
};

} // namespace

// The tests call PanelWndProc directly instead of sending Qt events, which lets them choose the
// exact wParam and check the returned value.
class TestMouseWheel : public QObject
{
    Q_OBJECT

private slots:
    // The state is global to the process. windowNotVisible relies on the reset, as it expects
    // fader 0 at Level 0 without setting either.
    void init() { Module1::ResetPanelState(); }

    void installedBeforeTheLinkOpens();
    void notches_data();
    void notches();
    void windowNotVisible_data();
    void windowNotVisible();
    void noWindow();
    void otherMessagesPassOn_data();
    void otherMessagesPassOn();
};

// Before the window loads, PicPanel has its initial procedure; loading puts the panel's own in
// front of it and keeps the initial one as the previous procedure.
void TestMouseWheel::installedBeforeTheLinkOpens()
{
    FrmMatrix w(LinkSettings{QStringLiteral("127.0.0.1"), 9});
    const HWND h = w.PicPanel.hWnd();
    // Read before Show, which swaps the procedure.
    const int32_t initial = GetWindowLongA(h, GWL_WNDPROC);
    w.Show();
    QCOMPARE(GetWindowLongA(h, GWL_WNDPROC), AddressOf(Module1::PanelWndProc));
    QCOMPARE(Module1::PrevPanelProc, initial);
    // If the previous procedure were the panel's own, a message passed on would come straight back
    // and recurse without end.
    QVERIFY(Module1::PrevPanelProc != AddressOf(Module1::PanelWndProc));
}

void TestMouseWheel::notches_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("stored");
    QTest::addColumn<WPARAM>("wParam");
    QTest::addColumn<bool>("moves");
    QTest::addColumn<int>("level");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QByteArray>("frame");
    QTest::addColumn<float>("knobTop");

    const WPARAM up = Module1::WheelUp, down = Module1::WheelDown;
    // The expected top follows from the new Level: Level 25 is step 25 / 25 + 320 = 321, the
    // knob's centre is 1680 + (400 - 321) * 2040 / 400 = 2082.9, and less HalfKnob that is 1797.9.
    // The bytes are the Level as a 16-bit two's complement number, low byte first: -25 is 0xFFE7,
    // sent as E7 FF.
    const auto moves = [](const char *name, int index, int stored, WPARAM wParam, int level,
                          const char *caption, const char *bytes, float top) {
        QTest::newRow(name) << index << stored << wParam << true << level << caption
                            << LevelFrame(index, bytes) << top;
    };
    // The caption stays at its design text, since storing a Level directly does not refresh it.
    // The empty frame and the zero top are fillers that notches() does not read when moves is
    // false.
    const auto still = [](const char *name, int index, int stored, WPARAM wParam) {
        QTest::newRow(name) << index << stored << wParam << false << stored << "-27.55"
                            << QByteArray() << 0.0f;
    };
    moves("IN1 from 0, up", 0, 0, up, 25, "0.25", "19 00", 1797.9f);
    moves("IN1 from 0, down", 0, 0, down, -25, "-0.25", "E7 FF", 1808.1f);
    moves("OUT3 from MaxLevel, down", 10, 2000, down, 1975, "19.75", "B7 07", 5599.8f);
    still("OUT3 at MaxLevel, up", 10, 2000, up);
    // -273 lies between steps and counts as the nearest one, 309 (-275). One notch up is therefore
    // step 310, Level -250, and one down is step 308, Level -300.
    moves("IN2 from -273, up", 1, -273, up, -250, "-2.5", "06 FF", 1854.0f);
    moves("IN2 from -273, down", 1, -273, down, -300, "-3", "D4 FE", 1864.2f);
    still("IN1 at OffLevel, down", 0, -8000, down);
    moves("IN1 from OffLevel, up", 0, -8000, up, -7975, "-79.75", "D9 E0", 3429.9f);
    // A stored Level beyond the travel steps by one notch rather than jumping to the limit. The
    // knob's top here is OutY1 - HalfKnob = 5595, the upper end, whereas IN5 at -89.75 dB stands
    // below its travel's lower end.
    moves("OUT8 from +30 dB, down", 15, 3000, down, 2975, "29.75", "9F 0B", 5595.0f);
    still("OUT8 at +30 dB, up", 15, 3000, up);
    moves("IN5 from -90 dB, up", 4, -9000, up, -8975, "-89.75", "F1 DC", 3633.9f);
    still("IN5 at -90 dB, down", 4, -9000, down);
    // The high word of wParam is the signed turn, 120 to a notch: 0x00F0 is 240, 0xFF10 is -240
    // and 0x003C is 60. The low word holds the keys and buttons combined in by the rows below.
    still("two notches at once", 0, 0, 0x00F00000);
    still("two notches down at once", 0, 0, 0xFF100000);
    still("half a notch", 0, 0, 0x003C0000);
    still("up with Shift", 0, 0, up | MK_SHIFT);
    still("down with Ctrl", 0, 0, down | MK_CONTROL);
    still("up with the left button", 0, 0, up | MK_LBUTTON);
    still("down with the right button", 0, 0, down | MK_RBUTTON);
    still("up with the middle button", 0, 0, up | MK_MBUTTON);
    still("no delta", 0, 0, 0);
}

void TestMouseWheel::notches()
{
    QFETCH(int, index);
    QFETCH(int, stored);
    QFETCH(WPARAM, wParam);
    QFETCH(bool, moves);
    QFETCH(int, level);
    QFETCH(QString, caption);
    QFETCH(QByteArray, frame);
    QFETCH(float, knobTop);
    LinkedWindow linked;
    QVERIFY(linked.Greeted);
    FrmMatrix &w = *linked.Window;
    PreviousProcedure previous;
    // StoredLevel is itself a reference, so entry stays bound to the stored value after the
    // temporary strip is gone and shows what the notch wrote.
    int16_t &entry = w.Strip(int16_t(index)).StoredLevel;
    entry = int16_t(stored);
    Module1::SelectedFader = int16_t(index);
    const float designTop = w.PicFSlider(index).Top();

    // The result is 0 for ignored notches too: they are swallowed, not handed to the previous
    // procedure.
    QCOMPARE(Module1::PanelWndProc(w.PicPanel.hWnd(), WM_MOUSEWHEEL, wParam, 0x01230456), 0);
    QVERIFY(previous.Seen.empty());
    QCOMPARE(int(Module1::SelectedFader), index);
    QCOMPARE(int(entry), level);
    QCOMPARE(w.LblMeter(index).Caption(), caption);
    const FaderStrip strip = w.Strip(int16_t(index));
    if (moves) {
        QCOMPARE(linked.FramesSent(), QList<QByteArray>{frame});
        QCOMPARE(strip.Knob.Top(), knobTop);
        // The bar reaches down to the knob's new centre.
        QCOMPARE(strip.Bar.Height() + strip.Bar.Top(), knobTop + HalfKnob);
    } else {
        QCOMPARE(linked.FramesSent(), QList<QByteArray>{});
        QCOMPARE(strip.Knob.Top(), designTop);
        QCOMPARE(strip.Bar.Height(), 2550.0f);
    }
}

// With the frame of the first worked notch: nothing else in the record has been set yet.
void TestMouseWheel::windowNotVisible_data()
{
    QTest::addColumn<bool>("shownFirst");
    QTest::newRow("never shown") << false;
    QTest::newRow("hidden after showing") << true;
}

void TestMouseWheel::windowNotVisible()
{
    QFETCH(bool, shownFirst);
    FrmMatrix w(LinkSettings{QStringLiteral("127.0.0.1"), 9});
    if (shownFirst) {
        w.Show();
        w.hide();
    }
    PreviousProcedure previous;
    // A copy of the whole frame, so that even a partly built command would show as a difference.
    const CommandFrame before = w.Link().TxFrame();
    QCOMPARE(Module1::PanelWndProc(w.PicPanel.hWnd(), WM_MOUSEWHEEL, Module1::WheelUp, 0), 0);
    QVERIFY(previous.Seen.empty());
    QCOMPARE(int(Module1::StateBlock.InLevels[0]), 0);
    QCOMPARE(w.LblMeter(0).Caption(), QStringLiteral("-27.55"));
    QVERIFY(w.Link().TxFrame() == before);

    // Shown again, the same message moves the fader and builds the whole frame.
    w.Show();
    QCOMPARE(Module1::PanelWndProc(w.PicPanel.hWnd(), WM_MOUSEWHEEL, Module1::WheelUp, 0), 0);
    QCOMPARE(int(Module1::StateBlock.InLevels[0]), 25);
    // Byte 8 is the command code, byte 12 the fader, and bytes 14 and 15 the Level: 19 00 is
    // 0x0019 = 25.
    QCOMPARE(BytesOf(w.Link().TxFrame()),
             Hex("5C BE 08 11 01 00 00 00 08 00 01 00 00 00 19 00 00 00 00"));
}

// Once the window is gone the procedure, still on the panel's handle table, moves nothing.
void TestMouseWheel::noWindow()
{
    auto w = std::make_unique<FrmMatrix>(LinkSettings{QStringLiteral("127.0.0.1"), 9});
    w->Show();
    // The handle has to be taken while the window exists; it is used after the reset.
    const HWND h = w->PicPanel.hWnd();
    w.reset();
    PreviousProcedure previous;
    QVERIFY(Module1::PanelWindow() == nullptr);
    QCOMPARE(Module1::PanelWndProc(h, WM_MOUSEWHEEL, Module1::WheelDown, 0), 0);
    // Called directly as well, because it must cope with a missing window on its own.
    Module1::ApplyWheelNotch(Module1::WheelDown);
    QVERIFY(previous.Seen.empty());
    QCOMPARE(int(Module1::StateBlock.InLevels[0]), 0);
}

void TestMouseWheel::otherMessagesPassOn_data()
{
    QTest::addColumn<UINT>("message");
    QTest::addColumn<WPARAM>("wParam");
    QTest::addColumn<LPARAM>("lParam");
    QTest::newRow("move") << WM_MOUSEMOVE << WPARAM(MK_LBUTTON | MK_SHIFT) << LPARAM(0x00B4029C);
    // Coordinates are signed 16-bit halves, x in the low word: 0xFFF0 is x = -16 and 0x0010 is y =
    // 16. They must arrive without being altered.
    QTest::newRow("left press") << WM_LBUTTONDOWN << WPARAM(MK_LBUTTON) << LPARAM(0x0010FFF0);
    QTest::newRow("right release") << WM_RBUTTONUP << WPARAM(0) << LPARAM(-1);
    QTest::newRow("middle double-click")
        << WM_MBUTTONDBLCLK << WPARAM(MK_MBUTTON) << LPARAM(0x7FFF8000);
    QTest::newRow("paint") << UINT(0x000F) << WPARAM(0) << LPARAM(0);
    // Carries the wParam of a real notch, so the message number alone has to keep it from moving
    // the fader.
    QTest::newRow("horizontal wheel") << UINT(0x020E) << Module1::WheelUp << LPARAM(12);
    QTest::newRow("a message of the program's own")
        << UINT(0x0400) << WPARAM(0xFFFFFFFF) << LPARAM(-2147483647 - 1);
}

void TestMouseWheel::otherMessagesPassOn()
{
    QFETCH(UINT, message);
    QFETCH(WPARAM, wParam);
    QFETCH(LPARAM, lParam);
    FrmMatrix w(LinkSettings{QStringLiteral("127.0.0.1"), 9});
    w.Show();
    PreviousProcedure previous;
    const HWND h = w.PicPanel.hWnd();
    QCOMPARE(Module1::PanelWndProc(h, message, wParam, lParam),
             LRESULT(PreviousProcedure::Answer ^ lParam));
    // Comparing the whole list also catches a message passed on twice.
    QCOMPARE(previous.Seen, (std::vector<Message>{{h, message, wParam, lParam}}));
    QCOMPARE(int(Module1::StateBlock.InLevels[0]), 0);
}

QTEST_MAIN(TestMouseWheel)
#include "tests/faders/tst_mouse_wheel.moc"
