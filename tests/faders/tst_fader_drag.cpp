// Dragging a knob: the pointer's height to knob Top, step, Level, bar, caption and the frame at
// a real peer; the moves that are not taken; the move that yields the stored Level.
#include "tests/faders/fader_fixture.h"

#include "panel/fader_strip_arithmetic.h"

#include <QList>

class TestFaderDrag : public QObject
{
    Q_OBJECT

private slots:
    void init() { Module1::ResetPanelState(); }

    void pointerHeights_data();
    void pointerHeights();
    void pixelRowSteps_data();
    void pixelRowSteps();
    void everyWholeTwip_data();
    void everyWholeTwip();
    void unchangedLevel_data();
    void unchangedLevel();
    void alongXOnly();
    void movesNotTaken_data();
    void movesNotTaken();
    void outsideAndBack();
    void stepThatCannotBeWorkedOut();
};

// Input rows drag fader 2 (IN3); output rows the faders named.
void TestFaderDrag::pointerHeights_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("shift");
    QTest::addColumn<float>("x");
    QTest::addColumn<float>("y");
    QTest::addColumn<int>("level");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QByteArray>("frame");
    QTest::addColumn<float>("barHeight");
    QTest::addColumn<float>("knobTop");

    const float inX = 9870 + 150, outX = 7980 + 150;
    const auto in = [&](const char *name, float y, int level, const char *caption,
                        const char *bytes, float clamped) {
        QTest::newRow(name) << 2 << 0 << inX << y << level << caption << LevelFrame(2, bytes)
                            << clamped - InBarTop << clamped - HalfKnob;
    };
    in("above the travel", InY1 - 80, 2000, "20", "D0 07", InY1);
    in("just above the top end", InY1 - 0.5f, 2000, "20", "D0 07", InY1);
    in("top end", InY1, 2000, "20", "D0 07", InY1);
    in("one row down", InY1 + 15, 1950, "19.5", "9E 07", InY1 + 15);
    in("just above 0 dB", InY1 + 405, 25, "0.25", "19 00", InY1 + 405);
    in("just below 0 dB", InY1 + 420, -50, "-0.5", "CE FF", InY1 + 420);
    in("one row above the bottom", InY2 - 15, -7925, "-79.25", "0B E1", InY2 - 15);
    in("bottom end", InY2, -8000, "-80", "C0 E0", InY2);
    in("just below the bottom end", InY2 + 0.5f, -8000, "-80", "C0 E0", InY2);
    in("below the travel", InY2 + 180, -8000, "-80", "C0 E0", InY2);
    QTest::newRow("Shift and Ctrl held, far to the side")
        << 2 << 3 << 100.0f << InY1 + 420 << -50 << "-0.5" << LevelFrame(2, "CE FF")
        << InY1 + 420 - InBarTop << InY1 + 420 - HalfKnob;

    const auto out = [&](const char *name, int index, float y, int level, const char *caption,
                         const char *bytes) {
        QTest::newRow(name) << index << 0 << outX << y << level << caption
                            << LevelFrame(index, bytes) << y - OutBarTop << y - HalfKnob;
    };
    out("OUT1, one row down", 8, OutY1 + 15, 1925, "19.25", "85 07");
    out("OUT3, eight rows down", 10, OutY1 + 120, 1375, "13.75", "5F 05");
    out("OUT8, bottom end", 15, OutY2, -8000, "-80", "C0 E0");
}

void TestFaderDrag::pointerHeights()
{
    QFETCH(int, index);
    QFETCH(int, shift);
    QFETCH(float, x);
    QFETCH(float, y);
    QFETCH(int, level);
    QFETCH(QString, caption);
    QFETCH(QByteArray, frame);
    QFETCH(float, barHeight);
    QFETCH(float, knobTop);
    LinkedWindow linked;
    QVERIFY(linked.Greeted);
    FrmMatrix &w = *linked.Window;
    PressKnob(w, index);

    w.DragFader(1, int16_t(shift), x, y);
    QCOMPARE(w.PicFSlider(index).Top(), knobTop);
    const int16_t *levels =
        index < 8 ? Module1::StateBlock.InLevels : Module1::StateBlock.OutLevels;
    QCOMPARE(int(levels[index % 8]), level);
    QCOMPARE(w.Imgsh(index).Height(), barHeight);
    QCOMPARE(w.LblMeter(index).Caption(), caption);
    QCOMPARE(linked.FramesSent(), QList<QByteArray>{frame});
    // Only the dragged fader changed.
    StateBlockType expected{};
    int16_t *expectedLevels = index < 8 ? expected.InLevels : expected.OutLevels;
    expectedLevels[index % 8] = int16_t(level);
    QCOMPARE(Module1::StateBlock, expected);
}

// Successive pixel rows from the top end, as a pointer at 15 twips to the pixel gives them.
void TestFaderDrag::pixelRowSteps_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QList<int>>("steps");
    QTest::newRow("input") << 0 << QList<int>{400, 398, 395, 392, 389, 386, 383};
    QTest::newRow("output") << 13 << QList<int>{400, 397, 394, 391, 388, 385, 382};
}

void TestFaderDrag::pixelRowSteps()
{
    QFETCH(int, index);
    QFETCH(QList<int>, steps);
    FrmMatrix w;
    const float y1 = index < 8 ? InY1 : OutY1;
    Module1::SelectedFader = int16_t(index);
    w.Dragging = true;
    QList<int> seen;
    for (int row = 0; row < steps.size(); ++row) {
        w.DragFader(1, 0, 0, y1 + 15 * row);
        seen << StepFromLevel(w.Strip(int16_t(index)).StoredLevel);
    }
    QCOMPARE(seen, steps);
}

// On every whole twip of either travel the step is 400 - floor(400 * (y - Y1) / (Y2 - Y1))
// worked exactly, the knob's centre is on the pointer and the caption says the step's Level.
void TestFaderDrag::everyWholeTwip_data()
{
    QTest::addColumn<int>("index");
    QTest::newRow("input travel") << 6;
    QTest::newRow("output travel") << 11;
}

void TestFaderDrag::everyWholeTwip()
{
    QFETCH(int, index);
    FrmMatrix w;
    const FaderStrip strip = w.Strip(int16_t(index));
    const int y1 = int(strip.Travel.Y1()), y2 = int(strip.Travel.Y2());
    Module1::SelectedFader = int16_t(index);
    w.Dragging = true;
    for (int y = y1; y <= y2; ++y) {
        w.DragFader(1, 0, 0, float(y));
        const int step = 400 - 400 * (y - y1) / (y2 - y1);
        const int level = 25 * (step - 320);
        if (strip.StoredLevel != level || strip.Knob.Top() != float(y) - HalfKnob)
            QFAIL(qPrintable(QStringLiteral("y %1: Level %2 and Top %3, expected %4 and %5")
                                 .arg(y)
                                 .arg(strip.StoredLevel)
                                 .arg(strip.Knob.Top())
                                 .arg(level)
                                 .arg(y - HalfKnob)));
        // Level 0 is the stored value of a fresh fader, so that move writes no caption.
        if (level != 0)
            QCOMPARE(strip.Caption.Caption(), NumberText(level / 100.0));
    }
}

// The first move of a drag on fader 1 against a stored Level: only the knob moves when the
// Level is the same; a Level off the quarter-decibel grid always differs.
void TestFaderDrag::unchangedLevel_data()
{
    QTest::addColumn<int>("stored");
    QTest::addColumn<float>("y");
    QTest::addColumn<int>("level");
    QTest::addColumn<bool>("sent");
    QTest::newRow("0 dB on a fresh fader") << 0 << InY1 + 408 << 0 << false;
    QTest::newRow("same Level as stored") << -50 << InY1 + 421 << -50 << false;
    QTest::newRow("-273 from the device, on step 309") << -273 << InY1 + 465 << -275 << true;
    QTest::newRow("one step off the stored Level") << -25 << InY1 + 420 << -50 << true;
}

void TestFaderDrag::unchangedLevel()
{
    QFETCH(int, stored);
    QFETCH(float, y);
    QFETCH(int, level);
    QFETCH(bool, sent);
    LinkedWindow linked;
    QVERIFY(linked.Greeted);
    FrmMatrix &w = *linked.Window;
    Module1::StateBlock.InLevels[1] = int16_t(stored);
    const QPointF press = PressKnob(w, 1);

    w.DragFader(1, 0, float(press.x()), y);
    QCOMPARE(w.PicFSlider(1).Top(), y - HalfKnob);
    QCOMPARE(int(Module1::StateBlock.InLevels[1]), level);
    if (sent) {
        QCOMPARE(w.Imgsh(1).Height(), y - InBarTop);
        QCOMPARE(w.LblMeter(1).Caption(), NumberText(level / 100.0));
        QCOMPARE(linked.FramesSent().size(), 1);
    } else {
        QCOMPARE(w.Imgsh(1).Height(), 2550.0f);
        QCOMPARE(w.LblMeter(1).Caption(), QStringLiteral("-27.55"));
        QCOMPARE(linked.FramesSent(), QList<QByteArray>{});
    }
}

// After a taken move, moves that keep the Level move the knob only: the bar stays where the
// last taken move left it.
void TestFaderDrag::alongXOnly()
{
    LinkedWindow linked;
    QVERIFY(linked.Greeted);
    FrmMatrix &w = *linked.Window;
    const QPointF press = PressKnob(w, 4);
    w.DragFader(1, 0, float(press.x()), InY1 + 420);
    QCOMPARE(linked.FramesSent(), QList<QByteArray>{LevelFrame(4, "CE FF")});

    w.DragFader(1, 0, 0, InY1 + 420);
    w.DragFader(1, 0, 15000, InY1 + 421);
    QCOMPARE(w.PicFSlider(4).Top(), InY1 + 421 - HalfKnob);
    QCOMPARE(w.Imgsh(4).Height(), InY1 + 420 - InBarTop);
    QCOMPARE(int(Module1::StateBlock.InLevels[4]), -50);
    QCOMPARE(linked.FramesSent(), QList<QByteArray>{});
}

// A drag of fader 3 that is under way or not; the move goes to the middle of the travel.
void TestFaderDrag::movesNotTaken_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<int>("buttons");
    QTest::newRow("no button") << "left press" << 0;
    QTest::newRow("right alone") << "left press" << 2;
    QTest::newRow("left and right") << "left press" << 3;
    QTest::newRow("middle alone") << "left press" << 4;
    QTest::newRow("left and middle") << "left press" << 5;
    QTest::newRow("all three") << "left press" << 7;
    QTest::newRow("left, no drag under way") << "none" << 1;
    QTest::newRow("left, after a press that missed") << "miss" << 1;
    QTest::newRow("left, after a right press and release") << "right click" << 1;
    QTest::newRow("right held after a right press on the knob") << "right press" << 2;
}

void TestFaderDrag::movesNotTaken()
{
    QFETCH(QString, before);
    QFETCH(int, buttons);
    LinkedWindow linked;
    QVERIFY(linked.Greeted);
    FrmMatrix &w = *linked.Window;
    const QPointF knob = KnobCentre(w, 3);
    const float top = w.PicFSlider(3).Top();
    if (before == u"left press" || before == u"right click")
        w.BeginFaderDrag(1, 0, float(knob.x()), float(knob.y()));
    if (before == u"right press")
        w.BeginFaderDrag(2, 0, float(knob.x()), float(knob.y()));
    if (before == u"miss")
        w.BeginFaderDrag(1, 0, 500, 500);
    if (before == u"right click") {
        w.BeginFaderDrag(2, 0, 500, 500);
        w.EndFaderDrag(2, 0, 500, 500);
    }

    w.DragFader(int16_t(buttons), 0, float(knob.x()), InY1 + 1000);
    QCOMPARE(w.PicFSlider(3).Top(), top);
    QCOMPARE(w.Imgsh(3).Height(), 2550.0f);
    QCOMPARE(w.LblMeter(3).Caption(), QStringLiteral("-27.55"));
    QCOMPARE(Module1::StateBlock, StateBlockType{});
    QCOMPARE(linked.FramesSent(), QList<QByteArray>{});
}

// Moves far outside the window keep the knob at the end of its travel and send nothing more;
// coming back onto the travel brings the knob along again.
void TestFaderDrag::outsideAndBack()
{
    LinkedWindow linked;
    QVERIFY(linked.Greeted);
    FrmMatrix &w = *linked.Window;
    const QPointF press = PressKnob(w, 9);

    w.DragFader(1, 0, float(press.x()), -20000);
    w.DragFader(1, 0, -9000, -1);
    QCOMPARE(w.PicFSlider(9).Top(), OutY1 - HalfKnob);
    w.DragFader(1, 0, 40000, 90000);
    QCOMPARE(w.PicFSlider(9).Top(), OutY2 - HalfKnob);
    w.DragFader(1, 0, float(press.x()), OutY1 + 120);
    QCOMPARE(w.PicFSlider(9).Top(), OutY1 + 120 - HalfKnob);
    QCOMPARE(w.Imgsh(9).Height(), OutY1 + 120 - OutBarTop);
    QCOMPARE(linked.FramesSent(), (QList<QByteArray>{LevelFrame(9, "D0 07"), LevelFrame(9, "C0 E0"),
                                                     LevelFrame(9, "5F 05")}));
}

// A travel of no length makes the step 0 * infinity, which is no number: the step stays 0 and
// the rest of the move still runs with it.
void TestFaderDrag::stepThatCannotBeWorkedOut()
{
    FrmMatrix w(LinkSettings{QStringLiteral("127.0.0.1"), 9});
    w.Lin.SetEnds(8160, 2000, 8160, 2000);
    Module1::SelectedFader = 7;
    w.Dragging = true;
    w.DragFader(1, 0, 0, 2000);
    QCOMPARE(w.PicFSlider(7).Top(), 2000 - HalfKnob);
    QCOMPARE(int(Module1::StateBlock.InLevels[7]), -8000);
    QCOMPARE(w.Imgsh(7).Height(), 2000 - InBarTop);
    QCOMPARE(w.LblMeter(7).Caption(), QStringLiteral("-80"));
    QCOMPARE(BytesOf(w.Link().TxFrame()), LevelFrame(7, "C0 E0"));
}

QTEST_MAIN(TestFaderDrag)
#include "tests/faders/tst_fader_drag.moc"
