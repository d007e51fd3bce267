// The window as it opens: its frame, and every control at its place in its design state.
#include "tests/panel/panel_fixture.h"

#include <QSet>

#include <functional>
#include <memory>

using ControlOf = std::function<const Control &(FrmMatrix &)>;
Q_DECLARE_METATYPE(ControlOf)

class TestFrmMatrixDesign : public QObject
{
    Q_OBJECT

private slots:
    void init() { NewWindowOnPeer(m_Peer, m_Window); }
    void cleanup()
    {
        m_Window.reset();
        m_Peer.reset();
    }

    void frame();
    void controls_data();
    void controls();
    void everyDesignPictureIsItsOwn();
    void openState();

private:
    std::unique_ptr<PeerDevice> m_Peer;
    std::unique_ptr<FrmMatrix> m_Window;
};

void TestFrmMatrixDesign::frame()
{
    FrmMatrix &w = *m_Window;
    QCOMPARE(w.windowTitle(), QStringLiteral("KV3 Manager"));
    QCOMPARE(w.size(), QSize(1026, 633));
    QCOMPARE(w.minimumSize(), w.maximumSize());
    const Qt::WindowFlags flags = w.windowFlags();
    QCOMPARE(flags & Qt::WindowType_Mask, Qt::Tool);
    QVERIFY(flags.testFlag(Qt::WindowCloseButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowMinimizeButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
    QVERIFY(!w.windowIcon().isNull());
    QCOMPARE(w.PicPanel.geometry(), QRect(0, 0, 1025, 633));
    QCOMPARE(w.PicPanel.Picture().Image().size(), QSize(1024, 628));
    QCOMPARE(w.TimerLink.Interval(), 1000);
    QVERIFY(!w.TimerLink.Enabled());
    QVERIFY(!w.Dragging);
}

void TestFrmMatrixDesign::controls_data()
{
    QTest::addColumn<ControlOf>("control");
    QTest::addColumn<QRectF>("twips");
    QTest::addColumn<bool>("visible");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<QSize>("picture"); // pixels; empty for a label

    const auto row = [](const char *name, ControlOf control, QRectF twips, bool visible,
                        bool enabled, QSize picture) {
        QTest::newRow(name) << control << twips << visible << enabled << picture;
    };
    const QSize knob(21, 38), cell(56, 41), mute(61, 33), bar(6, 170), none;
    row(
        "PicFSlider 0", [](FrmMatrix &w) -> const Control & { return w.PicFSlider(0); },
        {7980, 2480, 315, 570}, true, false, knob);
    row(
        "PicFSlider 15", [](FrmMatrix &w) -> const Control & { return w.PicFSlider(15); },
        {7980 + 945 * 7, 6720, 315, 570}, true, false, knob);
    row(
        "PicEQSliderN", [](FrmMatrix &w) -> const Control & { return w.PicEQSliderN; },
        {5040, 8160, 315, 570}, false, true, knob);
    row(
        "PicEQSliderS", [](FrmMatrix &w) -> const Control & { return w.PicEQSliderS; },
        {4560, 8160, 315, 570}, false, true, QSize(22, 38));
    row(
        "LblMeter 3", [](FrmMatrix &w) -> const Control & { return w.LblMeter(3); },
        {10506, 1080, 855, 255}, true, true, none);
    row(
        "LblMeter 15", [](FrmMatrix &w) -> const Control & { return w.LblMeter(15); },
        {14280, 5160, 855, 255}, true, true, none);
    row(
        "Imgsh 2", [](FrmMatrix &w) -> const Control & { return w.Imgsh(2); },
        {9990, 1440, 90, 2550}, true, false, bar);
    row(
        "Imgsh 14", [](FrmMatrix &w) -> const Control & { return w.Imgsh(14); },
        {13780, 5520, 90, 2550}, true, false, bar);
    row(
        "ImgMuteIN 1", [](FrmMatrix &w) -> const Control & { return w.ImgMuteIN(1); },
        {8610, 4160, 915, 495}, true, true, mute);
    row(
        "ImgMuteIN 9", [](FrmMatrix &w) -> const Control & { return w.ImgMuteIN(9); },
        {8610, 8240, 915, 495}, true, true, mute);
    row(
        "ImgMuteOff", [](FrmMatrix &w) -> const Control & { return w.ImgMuteOff; },
        {5280, 7680, 915, 495}, false, true, mute);
    row(
        "ImgMuteOn", [](FrmMatrix &w) -> const Control & { return w.ImgMuteOn; },
        {3720, 7560, 915, 495}, false, true, mute);
    row(
        "ImgMix 0", [](FrmMatrix &w) -> const Control & { return w.ImgMix(0); },
        {150, 1980, 840, 615}, true, true, cell);
    row(
        "ImgMix 10", [](FrmMatrix &w) -> const Control & { return w.ImgMix(10); },
        {150 + 830 * 2, 1980 + 620, 840, 615}, true, true, cell);
    row(
        "ImgMix 63", [](FrmMatrix &w) -> const Control & { return w.ImgMix(63); },
        {150 + 830 * 7, 1980 + 620 * 7, 840, 615}, true, true, cell);
    row(
        "ImgOff", [](FrmMatrix &w) -> const Control & { return w.ImgOff; }, {2160, 7560, 840, 615},
        false, true, cell);
    row(
        "ImgOn", [](FrmMatrix &w) -> const Control & { return w.ImgOn; }, {600, 7440, 840, 615},
        false, true, cell);
    row(
        "ImgSolo", [](FrmMatrix &w) -> const Control & { return w.ImgSolo; }, {0, 0, 1185, 345},
        false, true, QSize(79, 23));
}

void TestFrmMatrixDesign::controls()
{
    QFETCH(ControlOf, control);
    QFETCH(QRectF, twips);
    QFETCH(bool, visible);
    QFETCH(bool, enabled);
    QFETCH(QSize, picture);
    const Control &c = control(*m_Window);
    QCOMPARE(c.RectTwips(), twips);
    QCOMPARE(c.Visible(), visible);
    QCOMPARE(c.Enabled(), enabled);
    if (const auto *shown = dynamic_cast<const PictureControl *>(&c))
        QCOMPARE(shown->Picture().Image().size(), picture);
    else
        QVERIFY(!picture.isValid());
}

// Before the load handler runs, no two controls share a picture object.
void TestFrmMatrixDesign::everyDesignPictureIsItsOwn()
{
    FrmMatrix &w = *m_Window;
    QList<const PictureControl *> controls = {&w.ImgOff,      &w.ImgOn,   &w.ImgMuteOff,
                                              &w.ImgMuteOn,   &w.ImgSolo, &w.PicEQSliderN,
                                              &w.PicEQSliderS};
    for (int n = 0; n < 64; ++n)
        controls.append(&w.ImgMix(n));
    for (int i = 0; i < 16; ++i)
        controls << &w.PicFSlider(i) << &w.Imgsh(i) << &w.ImgMuteIN(i);
    QSet<int32_t> handles{w.PicPanel.Picture().Handle()};
    for (const PictureControl *control : controls)
        handles.insert(control->Picture().Handle());
    QVERIFY(!handles.contains(0));
    QCOMPARE(handles.size(), controls.size() + 1);
}

// Shown: cells and buttons hold the templates' pictures; the rest keeps its design state.
void TestFrmMatrixDesign::openState()
{
    FrmMatrix &w = *m_Window;
    w.Show();
    const Label &matrix = w.LblTxt(11);
    QCOMPARE(matrix.Index(), int16_t(11));
    QCOMPARE(matrix.Caption(), QStringLiteral("Matrix"));
    QCOMPARE(QPointF(matrix.Left(), matrix.Top()), QPointF(240, 15));
    for (int n = 0; n < 64; ++n)
        QCOMPARE(w.ImgMix(n).Picture().Handle(), w.ImgOff.Picture().Handle());
    for (int i = 0; i < 16; ++i) {
        QCOMPARE(w.ImgMuteIN(i).Picture().Handle(), w.ImgMuteOff.Picture().Handle());
        QCOMPARE(w.LblMeter(i).Caption(), QStringLiteral("-27.55"));
        QVERIFY(w.PicFSlider(i).Picture().Handle() != w.PicEQSliderN.Picture().Handle());
    }
    QVERIFY(!w.ImgSolo.Visible());
    QCOMPARE(Module1::SelectedFader, int16_t(0));
    // The link is opened last and has started its watchdog.
    QVERIFY(w.TimerLink.Enabled());
    QVERIFY(m_Peer->WaitForConnection());
}

QTEST_MAIN(TestFrmMatrixDesign)
#include "tests/panel/tst_frm_matrix_design.moc"
