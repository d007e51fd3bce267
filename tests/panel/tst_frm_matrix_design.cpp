// The window as it opens: its frame, and every control at its place in its design state.
#include "tests/panel/panel_fixture.h"

#include "forms/twips.h"

#include <QImage>
#include <QPainter>
#include <QSet>

#include <cmath>
#include <functional>
#include <memory>

using ControlOf = std::function<const Control &(FrmMatrix &)>;
// Makes the type usable as a test data column, which stores its values in a variant.
Q_DECLARE_METATYPE(ControlOf)

// How a label writes its caption; Caption is empty for every other control.
struct LabelLook
{
    // Also tells the test what to expect: a row with an empty caption must not be a label.
    QString Caption;
    QColor ForeColor;
    QString Family;
    int PointSize = 0;
    bool Bold = false;
    Qt::Alignment Alignment;
    // When set, only the top left corner is compared, because the size depends on the installed
    // font.
    bool AutoSize = false;
};
Q_DECLARE_METATYPE(LabelLook)

namespace {
// A label painted on its own, on a black panel in PicPanel's pixels.
QImage PaintAlone(const Label &label)
{
    // The same size as PicPanel's picture, so the label's own position can be compared with pixels
    // of the canvas directly.
    QImage canvas(1024, 628, QImage::Format_RGB32);
    canvas.fill(Qt::black);
    QPainter painter(&canvas);
    label.Paint(painter);
    return canvas;
}

// The bounds of the pixels that are not black.
QRect InkBounds(const QImage &canvas)
{
    // Starts as a null rectangle and grows by one pixel at a time; a canvas with nothing painted
    // gives width 0.
    QRect ink;
    for (int y = 0; y < canvas.height(); ++y)
        for (int x = 0; x < canvas.width(); ++x)
            if (canvas.pixel(x, y) != qRgb(0, 0, 0))
                ink |= QRect(x, y, 1, 1);
    return ink;
}

// The width of a label's caption painted in its font and colour with nothing to clip it.
int WholeCaptionWidth(const Label &label)
{
    QImage canvas(1024, 200, QImage::Format_RGB32);
    canvas.fill(Qt::black);
    QPainter painter(&canvas);
    painter.setFont(label.Font());
    painter.setPen(label.ForeColor());
    // The point is the start of the baseline. The margin around it leaves room for letters that
    // reach left of or above it, and no box is given that could clip them.
    painter.drawText(QPoint(100, 100), label.Caption());
    // Painting has to be finished before the pixels are read.
    painter.end();
    return InkBounds(canvas).width();
}

// Asks for an exact match. Smoothed letter edges are blends with the black ground, so at least one
// pixel inside a stroke must carry the full colour.
bool Shows(const QImage &canvas, const QColor &colour)
{
    for (int y = 0; y < canvas.height(); ++y)
        for (int x = 0; x < canvas.width(); ++x)
            if (canvas.pixel(x, y) == colour.rgb())
                return true;
    return false;
}
} // namespace

class TestFrmMatrixDesign : public QObject
{
    Q_OBJECT

private slots:
    // The window is built but not shown, so the tests see the design state unless they call Show
    // themselves.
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
    // Declared before the window, so that if both are destroyed with the test object the window
    // still goes first.
    std::unique_ptr<PeerDevice> m_Peer;
    std::unique_ptr<FrmMatrix> m_Window;
};

void TestFrmMatrixDesign::frame()
{
    FrmMatrix &w = *m_Window;
    QCOMPARE(w.windowTitle(), QStringLiteral("KV3 Manager"));
    QCOMPARE(w.size(), QSize(1026, 633));
    // Equal limits mean that the user cannot resize the window.
    QCOMPARE(w.minimumSize(), w.maximumSize());
    const Qt::WindowFlags flags = w.windowFlags();
    // The window type shares its bits with the hints, so the mask has to take it out before it can
    // be compared.
    QCOMPARE(flags & Qt::WindowType_Mask, Qt::Tool);
    QVERIFY(flags.testFlag(Qt::WindowCloseButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowMinimizeButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
    QVERIFY(!w.windowIcon().isNull());
    QCOMPARE(w.PicPanel.geometry(), QRect(0, 0, 1025, 633));
    QCOMPARE(w.PicPanel.Picture().Image().size(), QSize(1024, 628));
    QCOMPARE(w.PicPanel.font().family(), QStringLiteral("Segoe UI"));
    QCOMPARE(w.PicPanel.font().pointSize(), 9);
    QCOMPARE(w.TimerLink.Interval(), 1000);
    // The timer is set up but idle; openState checks that showing the window starts it.
    QVERIFY(!w.TimerLink.Enabled());
    QVERIFY(!w.Dragging);
}

void TestFrmMatrixDesign::controls_data()
{
    // A function rather than a pointer, because the rows are made once while each row runs on a
    // new window.
    QTest::addColumn<ControlOf>("control");
    // For a line, the rectangle spanned from its end (X1, Y1) to its end (X2, Y2).
    QTest::addColumn<QRectF>("twips");
    QTest::addColumn<bool>("visible");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<QSize>("picture"); // pixels; empty for a label or a line
    QTest::addColumn<LabelLook>("look");

    // The look is left out for controls without a caption, which gives them the empty default.
    const auto row = [](const QString &name, const ControlOf &control, QRectF twips, bool visible,
                        bool enabled, QSize picture, const LabelLook &look = {}) {
        QTest::newRow(qPrintable(name))
            << control << twips << visible << enabled << picture << look;
    };
    // A pixel is 15 twips here, so a picture of 21 by 38 fills a knob of 315 by 570. The size
    // named none is default-made and thus invalid, which marks a row without a picture.
    const QSize knob(21, 38), cell(56, 41), mute(61, 33), bar(6, 170), none;
    // Written out because the gaps are uneven: captions lie 942 twips apart but the last gap is
    // 948, and the bars vary between 940 and 960. Knobs and mute buttons have a constant pitch and
    // are calculated below.
    const float meterLeft[8] = {7680, 8622, 9564, 10506, 11448, 12390, 13332, 14280};
    const float barLeft[8] = {8080, 9030, 9990, 10930, 11880, 12830, 13780, 14730};
    const LabelLook meterLook{.Caption = QStringLiteral("-27.55"),
                              .ForeColor = Qt::white,
                              .Family = QStringLiteral("Segoe UI"),
                              .PointSize = 9,
                              .Bold = false,
                              .Alignment = Qt::AlignHCenter | Qt::AlignTop,
                              .AutoSize = false};
    // Inactive Border, as the panel paints that system colour.
    const LabelLook matrixLook{.Caption = QStringLiteral("Matrix"),
                               .ForeColor = QColor(180, 180, 180),
                               .Family = QStringLiteral("Segoe UI"),
                               .PointSize = 12,
                               .Bold = true,
                               .Alignment = Qt::AlignHCenter | Qt::AlignTop,
                               .AutoSize = true};

    // Strips 0 to 7 form the upper row and 8 to 15 the lower one, with the same left edges. Knob
    // 10 is in column 2, so it stands at 7980 + 2 * 945 = 9870, with Top 6720.
    for (int i = 0; i < 16; ++i) {
        const int c = i % 8;
        const bool in = i < 8;
        // Knobs and bars are visible but disabled, whereas captions and mute buttons are enabled.
        row(
            QStringLiteral("PicFSlider %1").arg(i),
            [i](FrmMatrix &w) -> const Control & { return w.PicFSlider(i); },
            {7980.0f + 945 * c, in ? 2480.0f : 6720.0f, 315, 570}, true, false, knob);
        row(
            QStringLiteral("LblMeter %1").arg(i),
            [i](FrmMatrix &w) -> const Control & { return w.LblMeter(i); },
            {meterLeft[c], in ? 1080.0f : 5160.0f, 855, 255}, true, true, none, meterLook);
        row(
            QStringLiteral("Imgsh %1").arg(i),
            [i](FrmMatrix &w) -> const Control & { return w.Imgsh(i); },
            {barLeft[c], in ? 1440.0f : 5520.0f, 90, 2550}, true, false, bar);
        row(
            QStringLiteral("ImgMuteIN %1").arg(i),
            [i](FrmMatrix &w) -> const Control & { return w.ImgMuteIN(i); },
            {7660.0f + 950 * c, in ? 4160.0f : 8240.0f, 915, 495}, true, true, mute);
    }
    // Cells are numbered along the rows: 19 is row 2, column 3, at left 150 + 3 * 830 = 2640 and
    // top 1980 + 2 * 620 = 3220. The column pitch is 10 twips less than the cell width, so
    // neighbours overlap slightly.
    for (int n = 0; n < 64; ++n) {
        const int cellRow = n / 8, cellColumn = n % 8;
        row(
            QStringLiteral("ImgMix %1").arg(n),
            [n](FrmMatrix &w) -> const Control & { return w.ImgMix(n); },
            {150.0f + 830 * cellColumn, 1980.0f + 620 * cellRow, 840, 615}, true, true, cell);
    }

    row(
        "PicEQSliderN", [](FrmMatrix &w) -> const Control & { return w.PicEQSliderN; },
        {5040, 8160, 315, 570}, false, true, knob);
    // This picture is one pixel wider than the control, 330 twips against 315, so it does not
    // share the knob size.
    row(
        "PicEQSliderS", [](FrmMatrix &w) -> const Control & { return w.PicEQSliderS; },
        {4560, 8160, 315, 570}, false, true, QSize(22, 38));
    // Both ends have the same X, so the rectangle has no width and its height is the length of the
    // travel: 2040 twips here, 1920 for LOut. Over 400 steps these are the 5.1 and 4.8 twips a
    // step of the fader tests.
    row(
        "Lin", [](FrmMatrix &w) -> const Control & { return w.Lin; },
        QRectF(QPointF(8160, 1680), QPointF(8160, 3720)), false, true, none);
    row(
        "LOut", [](FrmMatrix &w) -> const Control & { return w.LOut; },
        QRectF(QPointF(8160, 5880), QPointF(8160, 7800)), false, true, none);
    // From here to ImgSolo the controls are hidden yet enabled.
    row(
        "ImgMuteOff", [](FrmMatrix &w) -> const Control & { return w.ImgMuteOff; },
        {5280, 7680, 915, 495}, false, true, mute);
    row(
        "ImgMuteOn", [](FrmMatrix &w) -> const Control & { return w.ImgMuteOn; },
        {3720, 7560, 915, 495}, false, true, mute);
    row(
        "ImgOff", [](FrmMatrix &w) -> const Control & { return w.ImgOff; }, {2160, 7560, 840, 615},
        false, true, cell);
    row(
        "ImgOn", [](FrmMatrix &w) -> const Control & { return w.ImgOn; }, {600, 7440, 840, 615},
        false, true, cell);
    row(
        "ImgSolo", [](FrmMatrix &w) -> const Control & { return w.ImgSolo; }, {0, 0, 1185, 345},
        false, true, QSize(79, 23));
    // Its size is that of "Matrix" in the font the system has; only its place is fixed.
    row(
        "LblTxt 11", [](FrmMatrix &w) -> const Control & { return w.LblTxt(11); },
        {240, 15, 765, 315}, true, true, none, matrixLook);
}

void TestFrmMatrixDesign::controls()
{
    QFETCH(ControlOf, control);
    QFETCH(QRectF, twips);
    QFETCH(bool, visible);
    QFETCH(bool, enabled);
    QFETCH(QSize, picture);
    QFETCH(LabelLook, look);
    const Control &c = control(*m_Window);
    QCOMPARE(c.Visible(), visible);
    QCOMPARE(c.Enabled(), enabled);

    // A line has two ends instead of a box, so it is recognised first.
    if (const auto *line = dynamic_cast<const Line *>(&c))
        QCOMPARE(QRectF(QPointF(line->X1(), line->Y1()), QPointF(line->X2(), line->Y2())), twips);
    else if (look.AutoSize)
        QCOMPARE(c.RectTwips().topLeft(), twips.topLeft());
    else
        QCOMPARE(c.RectTwips(), twips);

    // The kind of control must fit the row in both directions: a picture control needs the stated
    // size, and anything else needs a row without one.
    if (const auto *shown = dynamic_cast<const PictureControl *>(&c))
        QCOMPARE(shown->Picture().Image().size(), picture);
    else
        QVERIFY(!picture.isValid());

    const auto *label = dynamic_cast<const Label *>(&c);
    // Catches a label whose row names no caption as well as a captioned row whose control is no
    // label.
    QCOMPARE(label != nullptr, !look.Caption.isEmpty());
    if (!label)
        return;
    QCOMPARE(label->Caption(), look.Caption);
    QCOMPARE(label->ForeColor(), look.ForeColor);
    QCOMPARE(label->Font().family(), look.Family);
    QCOMPARE(label->Font().pointSize(), look.PointSize);
    QCOMPARE(label->Font().bold(), look.Bold);
    QCOMPARE(label->Alignment(), look.Alignment);
    QCOMPARE(label->AutoSize(), look.AutoSize);

    // As painted: whole (a label clips its caption to its box; where the letters fall between
    // pixels their blended edge may take a column more or less), in its colour, centred across
    // the box; a label sized to its text fits it to within the letters' side bearings.
    const QImage painted = PaintAlone(*label);
    // Converts the box from twips to the pixels of the canvas, so ink and box can be compared.
    const QRectF box = PixelRect(c.RectTwips());
    const QRectF ink = InkBounds(painted);
    // A caption wider than its box would lose columns at the edge and come out narrower than the
    // unclipped painting.
    QVERIFY2(std::abs(ink.width() - WholeCaptionWidth(*label)) <= 1, "the caption is cut off");
    QVERIFY2(Shows(painted, look.ForeColor), "the caption is not painted in its colour");
    if (look.Alignment & Qt::AlignHCenter)
        QVERIFY2(std::abs(ink.center().x() - box.center().x()) <= 1, "the caption is off centre");
    // The other side of AutoSize: up to three pixels of the box may stay empty across its width.
    if (look.AutoSize)
        QVERIFY2(ink.width() >= box.width() - 3, "the label is wider than its caption");
}

// Before the load handler runs, no two controls share a picture object.
void TestFrmMatrixDesign::everyDesignPictureIsItsOwn()
{
    FrmMatrix &w = *m_Window;
    // Seven single controls, 64 cells and three for each of the 16 strips make 119.
    QList<const PictureControl *> controls = {&w.ImgOff,      &w.ImgOn,   &w.ImgMuteOff,
                                              &w.ImgMuteOn,   &w.ImgSolo, &w.PicEQSliderN,
                                              &w.PicEQSliderS};
    for (int n = 0; n < 64; ++n)
        controls.append(&w.ImgMix(n));
    for (int i = 0; i < 16; ++i)
        controls << &w.PicFSlider(i) << &w.Imgsh(i) << &w.ImgMuteIN(i);
    // A set keeps a repeated handle once, so any sharing makes it smaller than the number of
    // controls.
    QSet<int32_t> handles{w.PicPanel.Picture().Handle()};
    for (const PictureControl *control : controls)
        handles.insert(control->Picture().Handle());
    // Checked separately because a single handle of 0 would still leave the count right.
    QVERIFY(!handles.contains(0));
    // The extra one is PicPanel's own picture, which gives 120 handles.
    QCOMPARE(handles.size(), controls.size() + 1);
}

// Shown: cells and buttons hold the templates' pictures; the rest keeps its design state.
void TestFrmMatrixDesign::openState()
{
    FrmMatrix &w = *m_Window;
    // Showing the window runs the load handler, which replaces the separate design pictures
    // checked above.
    w.Show();
    const Label &matrix = w.LblTxt(11);
    QCOMPARE(matrix.Index(), int16_t(11));
    QCOMPARE(matrix.Caption(), QStringLiteral("Matrix"));
    QCOMPARE(QPointF(matrix.Left(), matrix.Top()), QPointF(240, 15));
    // Equal handles mean that the cells share the picture object of ImgOff, not merely one that
    // looks the same.
    for (int n = 0; n < 64; ++n)
        QCOMPARE(w.ImgMix(n).Picture().Handle(), w.ImgOff.Picture().Handle());
    for (int i = 0; i < 16; ++i) {
        QCOMPARE(w.ImgMuteIN(i).Picture().Handle(), w.ImgMuteOff.Picture().Handle());
        QCOMPARE(w.LblMeter(i).Caption(), QStringLiteral("-27.55"));
        // The knobs are left out of that exchange and must not have taken over the hidden slider's
        // picture.
        QVERIFY(w.PicFSlider(i).Picture().Handle() != w.PicEQSliderN.Picture().Handle());
    }
    QVERIFY(!w.ImgSolo.Visible());
    QCOMPARE(Module1::SelectedFader, int16_t(0));
    // The link is opened last and has started its watchdog.
    QVERIFY(w.TimerLink.Enabled());
    // The running timer alone does not prove a link; the peer has to see the connection arrive.
    QVERIFY(m_Peer->WaitForConnection());
}

QTEST_MAIN(TestFrmMatrixDesign)
#include "tests/panel/tst_frm_matrix_design.moc"
