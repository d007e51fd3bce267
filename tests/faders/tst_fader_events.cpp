// Qt's mouse and wheel events on the shown window, through PicPanel's chain of window
// procedures, to the frames a real peer on 127.0.0.1 receives.
#include "tests/faders/fader_fixture.h"

#include <QApplication>
#include <QList>
#include <QWheelEvent>

#include <tuple>
#include <vector>

namespace {

using Message = std::tuple<HWND, UINT, WPARAM, LPARAM>;

// Put between the panel's own procedure and the one it replaced: records every message that
// the panel's procedure passes on, and passes it on in turn.
struct PassedOn
{
    std::vector<Message> Seen;

    PassedOn()
    {
        const int32_t initial = Module1::PrevPanelProc;
        Module1::PrevPanelProc =
            RegisterWindowProcedure([this, initial](HWND h, UINT m, WPARAM w, LPARAM l) {
                Seen.emplace_back(h, m, w, l);
                return CallWindowProcA(initial, h, m, w, l);
            });
    }
};

// Widget coordinates of a pixel of PicPanel's own space, inside its 2-pixel border.
QPoint At(int x, int y)
{
    return {x + 2, y + 2};
}

LPARAM Position(int x, int y)
{
    return LPARAM(MakeLong(uint16_t(x), uint16_t(y)));
}

} // namespace

class TestFaderEvents : public QObject
{
    Q_OBJECT

private slots:
    void init() { Module1::ResetPanelState(); }

    void dragByMouse();
    void wheelAfterRightClick_data();
    void wheelAfterRightClick();
};

// Knob 2 (IN3) is at 658, 165 in pixels (9870, 2480 twips).
void TestFaderEvents::dragByMouse()
{
    LinkedWindow linked;
    QVERIFY(linked.Greeted);
    FrmMatrix &w = *linked.Window;
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    PassedOn passed;
    const HWND h = w.PicPanel.hWnd();

    QTest::mousePress(&w.PicPanel, Qt::LeftButton, {}, At(668, 180));
    QVERIFY(w.Dragging);
    QCOMPARE(int(Module1::SelectedFader), 2);
    // 140 px is 2100 twips, Y1 + 420 on the input travel.
    QTest::mouseMove(&w.PicPanel, At(668, 140));
    QCOMPARE(w.PicFSlider(2).Top(), 2100.0f - HalfKnob);
    QTest::mouseMove(&w.PicPanel, At(900, 140));
    // Far below the window: the bottom of the travel.
    QTest::mouseMove(&w.PicPanel, At(668, 900));
    QCOMPARE(w.PicFSlider(2).Top(), InY2 - HalfKnob);
    QTest::mouseRelease(&w.PicPanel, Qt::LeftButton, {}, At(668, 900));
    QVERIFY(!w.Dragging);
    QTest::mouseMove(&w.PicPanel, At(668, 150));
    QCOMPARE(w.PicFSlider(2).Top(), InY2 - HalfKnob);

    QCOMPARE(linked.FramesSent(),
             (QList<QByteArray>{LevelFrame(2, "CE FF"), LevelFrame(2, "C0 E0")}));
    QCOMPARE(int(Module1::StateBlock.InLevels[2]), -8000);
    QCOMPARE(w.LblMeter(2).Caption(), QStringLiteral("-80"));
    const std::vector<Message> expected = {
        {h, WM_LBUTTONDOWN, MK_LBUTTON, Position(668, 180)},
        {h, WM_MOUSEMOVE, MK_LBUTTON, Position(668, 140)},
        {h, WM_MOUSEMOVE, MK_LBUTTON, Position(900, 140)},
        {h, WM_MOUSEMOVE, MK_LBUTTON, Position(668, 900)},
        {h, WM_LBUTTONUP, 0, Position(668, 900)},
        {h, WM_MOUSEMOVE, 0, Position(668, 150)},
    };
    QCOMPARE(passed.Seen, expected);
}

// A right click on knob 9 (OUT2, at 532 + 63, 448 px) picks it for the wheel without moving it.
void TestFaderEvents::wheelAfterRightClick_data()
{
    QTest::addColumn<QPoint>("angleDelta");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<Qt::MouseButtons>("buttons");
    QTest::addColumn<QList<QByteArray>>("frames");
    const Qt::KeyboardModifiers none;
    const Qt::KeyboardModifiers alt(Qt::AltModifier);
    const QList<QByteArray> up{LevelFrame(9, "19 00")};
    const QList<QByteArray> down{LevelFrame(9, "E7 FF")};
    QTest::newRow("away from the user") << QPoint(0, 120) << none << Qt::MouseButtons() << up;
    QTest::newRow("towards the user") << QPoint(0, -120) << none << Qt::MouseButtons() << down;
    QTest::newRow("with Shift") << QPoint(0, 120) << Qt::KeyboardModifiers(Qt::ShiftModifier)
                                << Qt::MouseButtons() << QList<QByteArray>{};
    QTest::newRow("with Ctrl") << QPoint(0, -120) << Qt::KeyboardModifiers(Qt::ControlModifier)
                               << Qt::MouseButtons() << QList<QByteArray>{};
    QTest::newRow("with the left button held")
        << QPoint(0, 120) << none << Qt::MouseButtons(Qt::LeftButton) << QList<QByteArray>{};
    QTest::newRow("two notches at once")
        << QPoint(0, 240) << none << Qt::MouseButtons() << QList<QByteArray>{};
    // While Alt is held Qt hands a turn of the wheel over as sideways, and a sideways scroll
    // as vertical.
    QTest::newRow("with Alt, away from the user")
        << QPoint(120, 0) << alt << Qt::MouseButtons() << up;
    QTest::newRow("with Alt, towards the user")
        << QPoint(-120, 0) << alt << Qt::MouseButtons() << down;
    QTest::newRow("with Alt and Shift")
        << QPoint(120, 0) << (alt | Qt::ShiftModifier) << Qt::MouseButtons() << QList<QByteArray>{};
    QTest::newRow("sideways") << QPoint(120, 0) << none << Qt::MouseButtons()
                              << QList<QByteArray>{};
    QTest::newRow("sideways with Alt")
        << QPoint(0, 120) << alt << Qt::MouseButtons() << QList<QByteArray>{};
}

void TestFaderEvents::wheelAfterRightClick()
{
    QFETCH(QPoint, angleDelta);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(Qt::MouseButtons, buttons);
    QFETCH(QList<QByteArray>, frames);
    LinkedWindow linked;
    QVERIFY(linked.Greeted);
    FrmMatrix &w = *linked.Window;
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    const float designTop = w.PicFSlider(9).Top();
    QTest::mouseClick(&w.PicPanel, Qt::RightButton, {}, At(600, 470));
    QCOMPARE(int(Module1::SelectedFader), 9);
    QVERIFY(!w.Dragging);
    QCOMPARE(w.PicFSlider(9).Top(), designTop);
    PassedOn passed;

    QWheelEvent wheel(At(300, 300), w.PicPanel.mapToGlobal(QPointF(At(300, 300))), QPoint(),
                      angleDelta, buttons, modifiers, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&w.PicPanel, &wheel);

    QCOMPARE(linked.FramesSent(), frames);
    QVERIFY(passed.Seen.empty());
    QCOMPARE(w.PicFSlider(9).Top() != designTop, !frames.isEmpty());
}

QTEST_MAIN(TestFaderEvents)
#include "tests/faders/tst_fader_events.moc"
