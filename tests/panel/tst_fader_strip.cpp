// The fader strip on a real window's controls: step and Level, knob Tops to the last bit of a
// 32-bit float, bar Heights read back from the knob, captions, and the strip table.
#include "tests/panel/panel_fixture.h"

#include "panel/fader_strip_arithmetic.h"

#include <QLocale>

#include <bit>
#include <memory>

namespace {

// Two floats are the same number only when all 32 bits agree.
QByteArray Describe(float value)
{
    // The bits are added in hexadecimal because a failure is often a difference in the last place,
    // hard to judge from decimals.
    return QByteArray::number(double(value), 'g', 12) + " (bits " +
           QByteArray::number(std::bit_cast<uint32_t>(value), 16) + ")";
}

// QCOMPARE lets floats differ by about one part in 100000, which at a Top of 1858.692 is nearly
// 0.02 twips; this macro lets nothing pass. It names its arguments more than once, so they must
// have no side effects.
#define COMPARE_BITS(actual, expected)                                                             \
    QVERIFY2(                                                                                      \
        std::bit_cast<uint32_t>(float(actual)) == std::bit_cast<uint32_t>(float(expected)),        \
        QByteArray("got " + Describe(actual) + ", expected " + Describe(expected)).constData())

} // namespace

// Each data row works on a window of its own that is never shown, so design values such as the
// caption -27.55 still stand in the controls a test leaves alone.
class TestFaderStrip : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        // The module data outlives a window, so it is put back before the new one is built.
        Module1::ResetPanelState();
        m_Window = std::make_unique<FrmMatrix>();
    }
    void cleanup()
    {
        m_Window.reset();
        // One test switches the default locale to German. Restoring it here works even when that
        // test fails halfway, and the other captions expect a decimal point.
        QLocale::setDefault(QLocale::c());
    }

    // Qt Test pairs a function with the one of the same name ending in _data and runs it once for
    // each row.
    void levelFromStep_data();
    void levelFromStep();
    void stepFromLevel_data();
    void stepFromLevel();
    void placeKnob_data();
    void placeKnob();
    void placeKnobAgreesForEveryStep();
    void sizeLevelBar_data();
    void sizeLevelBar();
    void sizeLevelBarReadsTheKnob();
    void showLevelCaption_data();
    void showLevelCaption();
    void captionUsesTheLocaleSeparator();
    void stripTable_data();
    void stripTable();

private:
    std::unique_ptr<FrmMatrix> m_Window;
};

// A step is 25 units of Level and step 0 lies at -8000, so step 319 gives 319 * 25 - 8000 = -25.
// Steps outside 0 to 400 follow the same line, without a clamp.
void TestFaderStrip::levelFromStep_data()
{
    QTest::addColumn<int>("step");
    QTest::addColumn<int>("level");
    QTest::newRow("bottom") << 0 << -8000;
    QTest::newRow("1") << 1 << -7975;
    QTest::newRow("319") << 319 << -25;
    QTest::newRow("0 dB") << 320 << 0;
    QTest::newRow("321") << 321 << 25;
    QTest::newRow("top") << 400 << 2000;
    // The wheel steps back from a device Level beyond the travel.
    QTest::newRow("below travel") << -40 << -9000;
    QTest::newRow("above travel") << 440 << 3000;
}

void TestFaderStrip::levelFromStep()
{
    QFETCH(int, step);
    QFETCH(int, level);
    QCOMPARE(LevelFromStep(step), level);
}

// The inverse, (level + 8000) / 25, rounded to the nearest step: 12 gives 320.48 and so 320, 13
// gives 320.52 and so 321. Values beyond the travel are kept, down to -990.72, which becomes -991.
void TestFaderStrip::stepFromLevel_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<int>("step");
    QTest::newRow("MaxLevel") << 2000 << 400;
    QTest::newRow("0") << 0 << 320;
    QTest::newRow("OffLevel") << -8000 << 0;
    QTest::newRow("-275") << -275 << 309;
    QTest::newRow("-273 rounds down") << -273 << 309;
    QTest::newRow("12 rounds down") << 12 << 320;
    QTest::newRow("13 rounds up") << 13 << 321;
    QTest::newRow("+30 dB, not clamped") << 3000 << 440;
    QTest::newRow("-90 dB, not clamped") << -9000 << -40;
    QTest::newRow("smallest") << -32768 << -991;
    QTest::newRow("largest") << 32767 << 1631;
}

void TestFaderStrip::stepFromLevel()
{
    QFETCH(int, level);
    QFETCH(int, step);
    // The rows hold plain ints; the narrowing loses nothing, as the outermost rows are exactly the
    // limits of int16_t.
    QCOMPARE(StepFromLevel(int16_t(level)), step);
}

// Expected Tops are Y1 + d - 285 written out exactly; the float literal is the nearest float.
void TestFaderStrip::placeKnob_data()
{
    // d is (400 - position) times the twips a step takes. Step 321 on an input is 79 * 5.1 = 402.9
    // below the top of travel, so Top is 1680 + 402.9 - 285 = 1797.9. The clamp works at the upper
    // end only: Levels above 2000 stay at 1395, while -9000 goes on down to 3639.
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("level");
    QTest::addColumn<double>("position");
    QTest::addColumn<float>("top");

    struct Case
    {
        const char *Name;
        int Level;
        // The step before rounding, (Level + 8000) / 25: Level 2001 gives 400.04.
        double Position;
        float InputTop;  // Lin: Y1 1680, 5.1 twips a step
        float OutputTop; // LOut: Y1 5880, 4.8 twips a step
    };
    const Case cases[] = {
        {"top of travel", 2000, 400, 1395.0f, 5595.0f},
        {"above MaxLevel, clamped", 2001, 400.04, 1395.0f, 5595.0f},
        {"largest, clamped", 32767, 1630.68, 1395.0f, 5595.0f},
        {"step 321", 25, 321, 1797.9f, 5974.2f},
        {"0 dB", 0, 320, 1803.0f, 5979.0f},
        {"step 300", -500, 300, 1905.0f, 6075.0f},
        {"step 250", -1750, 250, 2160.0f, 6315.0f},
        {"step 1", -7975, 1, 3429.9f, 7510.2f},
        {"bottom of travel", -8000, 0, 3435.0f, 7515.0f},
        {"-273 between steps", -273, 309.08, 1858.692f, 6031.416f},
        {"1 between steps", 1, 320.04, 1802.796f, 5978.808f},
        {"just below OffLevel", -8001, -0.04, 3435.204f, 7515.192f},
        {"-90 dB below travel", -9000, -40, 3639.0f, 7707.0f},
        {"smallest, far below", -32768, -990.72, 8487.672f, 12270.456f},
    };
    for (const Case &c : cases) {
        // Two input strips and two output strips, including the last output, so that a wrong split
        // at index 8 shows.
        for (int index : {0, 5, 8, 15}) {
            QTest::addRow("%s, fader %d", c.Name, index)
                << index << c.Level << c.Position << (index < 8 ? c.InputTop : c.OutputTop);
        }
    }
}

void TestFaderStrip::placeKnob()
{
    QFETCH(int, index);
    QFETCH(int, level);
    QFETCH(double, position);
    QFETCH(float, top);
    m_Window->PlaceKnob(int16_t(index), int16_t(level), position);
    COMPARE_BITS(m_Window->PicFSlider(index).Top(), top);
}

// The redraw passes the unrounded position, the wheel the whole step: for every Level the
// panel itself makes they must put the knob on the same float.
void TestFaderStrip::placeKnobAgreesForEveryStep()
{
    // One strip of each kind is enough here, because the twips per step differ only between inputs
    // and outputs.
    for (int index : {0, 8}) {
        for (int step = 0; step <= 400; ++step) {
            const auto level = int16_t(LevelFromStep(step));
            // A Level made from a step is a multiple of 25 above -8000, so its position is a whole
            // number: step 309 gives -275, and 7725 / 25 is 309 again.
            m_Window->PlaceKnob(int16_t(index), level, PositionFromLevel(level));
            const float fromLevel = m_Window->PicFSlider(index).Top();
            m_Window->PlaceKnob(int16_t(index), level, step);
            const float fromStep = m_Window->PicFSlider(index).Top();
            QVERIFY2(std::bit_cast<uint32_t>(fromLevel) == std::bit_cast<uint32_t>(fromStep),
                     qPrintable(QStringLiteral("fader %1 step %2").arg(index).arg(step)));
        }
    }
}

// The bar reaches from its fixed Top down to the middle of the knob: Height is knob Top + 285 -
// bar Top. For an input at 0 dB that is 1803 + 285 - 1440 = 648. A higher Level therefore gives a
// shorter bar.
void TestFaderStrip::sizeLevelBar_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("level");
    QTest::addColumn<float>("height");
    QTest::newRow("input top") << 2 << 2000 << 240.0f;
    QTest::newRow("input 0 dB") << 2 << 0 << 648.0f;
    QTest::newRow("input bottom") << 2 << -8000 << 2280.0f;
    QTest::newRow("input step 321") << 2 << 25 << 642.9f;
    QTest::newRow("input -273") << 2 << -273 << 703.692f;
    QTest::newRow("output top") << 10 << 2000 << 360.0f;
    QTest::newRow("output 0 dB") << 10 << 0 << 744.0f;
    QTest::newRow("output bottom") << 10 << -8000 << 2280.0f;
    QTest::newRow("output -90 dB") << 10 << -9000 << 2472.0f;
}

void TestFaderStrip::sizeLevelBar()
{
    QFETCH(int, index);
    QFETCH(int, level);
    QFETCH(float, height);
    const auto i = int16_t(index);
    // The knob has to be placed first, since SizeLevelBar is given no Level and takes the height
    // from the knob.
    m_Window->PlaceKnob(i, int16_t(level), PositionFromLevel(int16_t(level)));
    m_Window->SizeLevelBar(i);
    COMPARE_BITS(m_Window->Imgsh(index).Height(), height);
    // Only the Height changes.
    QCOMPARE(m_Window->Imgsh(index).Top(), index < 8 ? 1440.0f : 5520.0f);
}

// The bar follows wherever the knob stands, not where a Level would put it.
void TestFaderStrip::sizeLevelBarReadsTheKnob()
{
    // A Top that no whole step gives: 2000.5 + 285 - 1440 = 845.5.
    m_Window->PicFSlider(3).SetTop(2000.5f);
    m_Window->SizeLevelBar(3);
    COMPARE_BITS(m_Window->Imgsh(3).Height(), 845.5f);
    // The neighbouring bar must still have its design height.
    QCOMPARE(m_Window->Imgsh(4).Height(), 2550.0f);
}

// The caption is the Level divided by 100, with no trailing zeros: 750 reads 7.5 and 2000 reads
// 20.
void TestFaderStrip::showLevelCaption_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<QString>("caption");
    QTest::newRow("MaxLevel") << 2000 << "20";
    QTest::newRow("750") << 750 << "7.5";
    QTest::newRow("25") << 25 << "0.25";
    QTest::newRow("0") << 0 << "0";
    QTest::newRow("-25") << -25 << "-0.25";
    QTest::newRow("-275") << -275 << "-2.75";
    QTest::newRow("-273") << -273 << "-2.73";
    QTest::newRow("OffLevel") << -8000 << "-80";
    QTest::newRow("+30 dB") << 3000 << "30";
    QTest::newRow("largest") << 32767 << "327.67";
    QTest::newRow("smallest") << -32768 << "-327.68";
}

void TestFaderStrip::showLevelCaption()
{
    QFETCH(int, level);
    QFETCH(QString, caption);
    // The cast makes this a floating-point division; dividing ints would turn 750 into 7.
    m_Window->ShowLevelCaption(9, double(level) / 100);
    QCOMPARE(m_Window->LblMeter(9).Caption(), caption);
    // The strip beside it keeps its design caption, so a write to the wrong index is noticed.
    QCOMPARE(m_Window->LblMeter(8).Caption(), QStringLiteral("-27.55"));
}

void TestFaderStrip::captionUsesTheLocaleSeparator()
{
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    m_Window->ShowLevelCaption(0, -275 / 100.0);
    QCOMPARE(m_Window->LblMeter(0).Caption(), QStringLiteral("-2,75"));
}

// The rows are the two ends of both groups: indexes 0 to 7 are inputs, 8 to 15 outputs, and the
// channel starts again from 0 in the second group.
void TestFaderStrip::stripTable_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<bool>("input");
    QTest::addColumn<int>("channel");
    QTest::newRow("IN1") << 0 << true << 0;
    QTest::newRow("IN8") << 7 << true << 7;
    QTest::newRow("OUT1") << 8 << false << 0;
    QTest::newRow("OUT8") << 15 << false << 7;
}

void TestFaderStrip::stripTable()
{
    QFETCH(int, index);
    QFETCH(bool, input);
    QFETCH(int, channel);
    FrmMatrix &w = *m_Window;
    // A reference, not a copy: the checks below compare addresses inside the shared block.
    StateBlockType &block = Module1::StateBlock;
    const FaderStrip strip = w.Strip(int16_t(index));
    // Comparing addresses proves that the strip refers to this very control. Equal values would
    // not, since many strips look alike in their design state.
    QCOMPARE(&strip.Knob, &w.PicFSlider(index));
    QCOMPARE(&strip.Caption, &w.LblMeter(index));
    QCOMPARE(&strip.Bar, &w.Imgsh(index));
    QCOMPARE(&strip.MuteButton, &w.ImgMuteIN(index));
    QCOMPARE(&strip.Travel, input ? &w.Lin : &w.LOut);
    QCOMPARE(&strip.StoredLevel, input ? &block.InLevels[channel] : &block.OutLevels[channel]);
    QCOMPARE(&strip.StoredMute, input ? &block.InMutes[channel] : &block.OutMutes[channel]);
}

// The window is a widget, so the tests need a full application object.
QTEST_MAIN(TestFaderStrip)
#include "tests/panel/tst_fader_strip.moc"
