// Picking a fader by a press on its knob: the hit test on float edges, the highlight, the
// selected fader and the drag flag through presses and releases.
#include "tests/faders/fader_fixture.h"

#include <QCursor>

#include <cmath>

namespace {

// Every knob's state as a letter: S the selected template's picture, N the normal template's,
// o its own design copy.
QString KnobPictures(const FrmMatrix &w)
{
    QString letters;
    for (int i = 0; i < 16; ++i) {
        const auto handle = w.PicFSlider(i).Picture().Handle();
        letters += handle == w.PicEQSliderS.Picture().Handle()   ? u'S'
                   : handle == w.PicEQSliderN.Picture().Handle() ? u'N'
                                                                 : u'o';
    }
    return letters;
}

QString HighlightOn(int k)
{
    QString letters(16, u'N');
    letters[k] = u'S';
    return letters;
}

const QString NoneTouched(16, u'o');

} // namespace

class TestFaderSelection : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        Module1::ResetPanelState();
        m_Window = std::make_unique<FrmMatrix>();
    }
    void cleanup() { m_Window.reset(); }

    void hitTest_data();
    void hitTest();
    void pressesAndReleases_data();
    void pressesAndReleases();
    void releaseRestoresThePointer();

private:
    std::unique_ptr<FrmMatrix> m_Window;
};

// Knob 5 stands at 12705, 2480; 315 x 570. Rows that move it first use Tops and Lefts whose
// sum with the size is not a float: the sum rounds down, and its float value is the edge.
void TestFaderSelection::hitTest_data()
{
    QTest::addColumn<float>("left");
    QTest::addColumn<float>("top");
    QTest::addColumn<float>("x");
    QTest::addColumn<float>("y");
    QTest::addColumn<bool>("hit");

    const float l = 12705, t = 2480, r = l + 315, b = t + 570;
    const float cx = l + 150, cy = t + 300;
    const auto above = [](float v) { return std::nextafter(v, 1e9f); };
    const auto below = [](float v) { return std::nextafter(v, -1e9f); };
    QTest::newRow("centre") << l << t << cx << cy << true;
    QTest::newRow("on the left edge") << l << t << l << cy << false;
    QTest::newRow("just inside the left edge") << l << t << above(l) << cy << true;
    QTest::newRow("on the right edge") << l << t << r << cy << false;
    QTest::newRow("just inside the right edge") << l << t << below(r) << cy << true;
    QTest::newRow("on the top edge") << l << t << cx << t << false;
    QTest::newRow("just inside the top edge") << l << t << cx << above(t) << true;
    QTest::newRow("on the bottom edge") << l << t << cx << b << false;
    QTest::newRow("just inside the bottom edge") << l << t << cx << below(b) << true;
    QTest::newRow("on a corner") << l << t << l << t << false;
    QTest::newRow("beside the knob, on its bar") << l << t << l + 400 << cy << false;

    // 7980.1f + 315 is 8295.10009765625 exactly, 8295.099609375 as a float.
    QTest::newRow("right edge is the float sum") << 7980.1f << t << 8295.099609375f << cy << false;
    QTest::newRow("just inside the float right edge")
        << 7980.1f << t << below(8295.099609375f) << cy << true;
    // 1858.692f + 570 is 2428.6920166015625 exactly, 2428.69189453125 as a float.
    QTest::newRow("bottom edge is the float sum")
        << l << 1858.692f << cx << 2428.69189453125f << false;
    QTest::newRow("just inside the float bottom edge")
        << l << 1858.692f << cx << below(2428.69189453125f) << true;
}

void TestFaderSelection::hitTest()
{
    QFETCH(float, left);
    QFETCH(float, top);
    QFETCH(float, x);
    QFETCH(float, y);
    QFETCH(bool, hit);
    FrmMatrix &w = *m_Window;
    w.PicFSlider(5).SetLeft(left);
    w.PicFSlider(5).SetTop(top);

    w.BeginFaderDrag(1, 0, x, y);
    QCOMPARE(w.Dragging, hit);
    QCOMPARE(int(Module1::SelectedFader), hit ? 5 : 0);
    QCOMPARE(KnobPictures(w), hit ? HighlightOn(5) : NoneTouched);
}

// A script of presses ("P<button>:<target>") and releases ("R<button>"); a target is a knob
// index, "bg" the background, or "overlap", a point inside knob 2 and knob 3 after knob 3 has
// been moved half over knob 2.
void TestFaderSelection::pressesAndReleases_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<bool>("dragging");
    QTest::addColumn<int>("selected");
    QTest::addColumn<QString>("pictures");

    QTest::newRow("button 0 over a knob") << "P0:5" << false << 0 << NoneTouched;
    QTest::newRow("press on a knob") << "P1:3" << true << 3 << HighlightOn(3);
    QTest::newRow("press on an output knob") << "P1:12" << true << 12 << HighlightOn(12);
    QTest::newRow("press on the background") << "P1:bg" << false << 0 << NoneTouched;
    QTest::newRow("right press selects") << "P2:9" << true << 9 << HighlightOn(9);
    QTest::newRow("middle press selects") << "P4:15" << true << 15 << HighlightOn(15);
    QTest::newRow("further press that misses keeps the drag")
        << "P1:3 P2:bg" << true << 3 << HighlightOn(3);
    QTest::newRow("further press with button 0 keeps the drag")
        << "P1:3 P0:7" << true << 3 << HighlightOn(3);
    QTest::newRow("further press on another knob") << "P1:3 P2:12" << true << 12 << HighlightOn(12);
    QTest::newRow("release ends the drag, the highlight stays")
        << "P1:3 R1" << false << 3 << HighlightOn(3);
    QTest::newRow("press 3, release, press 12") << "P1:3 R1 P1:12" << true << 12 << HighlightOn(12);
    QTest::newRow("same knob again") << "P1:3 R1 P1:3" << true << 3 << HighlightOn(3);
    QTest::newRow("right press and release on knob 9") << "P2:9 R2" << false << 9 << HighlightOn(9);
    QTest::newRow("right press and release during a left drag")
        << "P1:4 P2:bg R2" << false << 4 << HighlightOn(4);
    QTest::newRow("release that follows no press") << "R1" << false << 0 << NoneTouched;
    QTest::newRow("release after a miss") << "P1:bg R1" << false << 0 << NoneTouched;
    QTest::newRow("miss after a release keeps the selection")
        << "P1:6 R1 P1:bg" << false << 6 << HighlightOn(6);
    QTest::newRow("overlapping knobs: the lower index wins")
        << "P1:overlap" << true << 2 << HighlightOn(2);
}

void TestFaderSelection::pressesAndReleases()
{
    QFETCH(QString, script);
    QFETCH(bool, dragging);
    QFETCH(int, selected);
    QFETCH(QString, pictures);
    FrmMatrix &w = *m_Window;
    // Knob 3 half over knob 2, as a Level from the device may leave it.
    if (script.contains(u"overlap"))
        w.PicFSlider(3).SetLeft(w.PicFSlider(2).Left() + 150);

    for (const QString &event : script.split(u' ')) {
        const auto button = int16_t(event.mid(1, 1).toInt());
        if (event.startsWith(u'R')) {
            w.EndFaderDrag(button, 0, 100, 100);
            continue;
        }
        const QString target = event.mid(3);
        QPointF at(3000, 500);
        if (target == u"overlap")
            at = QPointF(w.PicFSlider(3).Left() + 10, KnobCentre(w, 2).y());
        else if (target != u"bg")
            at = KnobCentre(w, target.toInt());
        w.BeginFaderDrag(button, 0, float(at.x()), float(at.y()));
    }
    QCOMPARE(w.Dragging, dragging);
    QCOMPARE(int(Module1::SelectedFader), selected);
    QCOMPARE(KnobPictures(w), pictures);
}

void TestFaderSelection::releaseRestoresThePointer()
{
    FrmMatrix &w = *m_Window;
    w.PicPanel.setCursor(Qt::SizeVerCursor);
    w.EndFaderDrag(2, 0, -500, 99999);
    QVERIFY(!w.PicPanel.testAttribute(Qt::WA_SetCursor));
    QCOMPARE(w.PicPanel.cursor().shape(), Qt::ArrowCursor);
}

QTEST_MAIN(TestFaderSelection)
#include "tests/faders/tst_fader_selection.moc"
