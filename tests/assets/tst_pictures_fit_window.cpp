// The drawn pictures against the window's controls where they stand: what the background shows
// at each place must be what the control there covers, so that neither can move alone.
#include "forms/twips.h"
#include "panel/frm_matrix.h"

#include <QColor>
#include <QImage>
#include <QList>
#include <QPainter>
#include <QRect>
#include <QRegion>
#include <QTest>

#include <memory>

namespace {
const QColor Track{255, 204, 0};
const QColor MuteOffFill{77, 77, 77};

bool IsReadoutFrame(const QColor &pixel)
{
    return pixel.blue() > pixel.red() + 40 && pixel.blue() > pixel.green() + 40;
}

// The bounds of the pixels in area that pass test.
template <typename Test> QRect Bounds(const QImage &image, const QRect &area, Test test)
{
    QRect found;
    const QRect inside = area.intersected(image.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            if (test(image.pixelColor(x, y)))
                found |= QRect(x, y, 1, 1);
    return found;
}

QRect Bounds(const QImage &image, const QRect &area, const QColor &colour)
{
    return Bounds(image, area, [&colour](const QColor &pixel) { return pixel == colour; });
}

// The framed box around point: the first frame pixel met going left, up, right and down.
QRect FrameAround(const QImage &image, QPoint point)
{
    const auto walk = [&image, point](QPoint step) {
        QPoint p = point;
        while (image.rect().contains(p) && !IsReadoutFrame(image.pixelColor(p)))
            p += step;
        return p;
    };
    return {QPoint(walk({-1, 0}).x(), walk({0, -1}).y()),
            QPoint(walk({1, 0}).x(), walk({0, 1}).y())};
}

// The pixels where two pictures of one size differ.
QRegion Differences(const QImage &a, const QImage &b)
{
    QRegion found;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y))
                found += QRect(x, y, 1, 1);
    return found;
}

// One row for each member of a control array.
void AddIndexRows(const char *array, int count)
{
    QTest::addColumn<int>("index");
    for (int i = 0; i < count; ++i)
        QTest::addRow("%s %d", array, i) << i;
}

QString Text(const QRect &rect)
{
    return QStringLiteral("%1,%2 %3x%4")
        .arg(rect.left())
        .arg(rect.top())
        .arg(rect.width())
        .arg(rect.height());
}
} // namespace

class TestPicturesFitWindow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void cellLiesOverItsTile_data();
    void cellLiesOverItsTile();
    void barLiesOverItsTrack_data();
    void barLiesOverItsTrack();
    void noTrackShowsAtDesign();
    void readoutBoxHoldsItsCaption_data();
    void readoutBoxHoldsItsCaption();
    void muteButtonLiesOverItsDrawnButton_data();
    void muteButtonLiesOverItsDrawnButton();

private:
    // The background in the pixels of PicPanel's space, and with controls painted on it.
    QImage Background() const;
    QImage PaintedOnBackground(const QList<const Control *> &controls) const;

    std::unique_ptr<FrmMatrix> m_Window;
};

// Never shown: the controls stand at their design places and the link stays closed.
void TestPicturesFitWindow::initTestCase()
{
    m_Window = std::make_unique<FrmMatrix>();
}

void TestPicturesFitWindow::cleanupTestCase()
{
    m_Window.reset();
}

QImage TestPicturesFitWindow::Background() const
{
    return m_Window->PicPanel.Picture().Image().convertToFormat(QImage::Format_RGB32);
}

QImage TestPicturesFitWindow::PaintedOnBackground(const QList<const Control *> &controls) const
{
    QImage canvas = Background();
    QPainter painter(&canvas);
    for (const Control *control : controls)
        control->Paint(painter);
    return canvas;
}

void TestPicturesFitWindow::cellLiesOverItsTile_data()
{
    AddIndexRows("ImgMix", 64);
}

// The cell's own picture painted where the cell stands changes no pixel of the background:
// the tile under it is drawn exactly there, exactly like it. Only where a neighbouring cell
// shares a pixel column with it may the blended corners differ.
void TestPicturesFitWindow::cellLiesOverItsTile()
{
    QFETCH(int, index);
    FrmMatrix &w = *m_Window;
    const QRect cell = PixelRect(w.ImgMix(index).RectTwips());
    QRegion shared;
    for (int n = 0; n < 64; ++n)
        if (n != index)
            shared += cell.intersected(PixelRect(w.ImgMix(n).RectTwips()));
    const QRegion changed =
        Differences(PaintedOnBackground({&w.ImgMix(index)}), Background()).subtracted(shared);
    QVERIFY2(changed.isEmpty(),
             qPrintable(QStringLiteral("the cell at %1 differs from its tile at %2")
                            .arg(Text(cell), Text(changed.boundingRect()))));
}

void TestPicturesFitWindow::barLiesOverItsTrack_data()
{
    AddIndexRows("Imgsh", 16);
}

// Each bar at its design height covers one solid 4 x 168 track, centred across it.
void TestPicturesFitWindow::barLiesOverItsTrack()
{
    QFETCH(int, index);
    const QImage background = Background();
    const QRect bar = PixelRect(m_Window->Imgsh(index).RectTwips());
    const QRect track = Bounds(background, bar.adjusted(-3, -3, 3, 3), Track);
    QVERIFY2(!track.isNull(), qPrintable(QStringLiteral("no track near %1").arg(Text(bar))));
    QCOMPARE(track.size(), QSize(4, 168));
    QVERIFY2(bar.contains(track),
             qPrintable(QStringLiteral("track %1 outside bar %2").arg(Text(track), Text(bar))));
    QCOMPARE(track.left() - bar.left(), bar.right() - track.right());
    QCOMPARE(Bounds(background, track, [](const QColor &pixel) { return pixel != Track; }),
             QRect());
}

// Before the first state frame sizes the bars, no yellow may show anywhere.
void TestPicturesFitWindow::noTrackShowsAtDesign()
{
    QList<const Control *> bars;
    for (int i = 0; i < 16; ++i)
        bars.append(&m_Window->Imgsh(i));
    const QImage canvas = PaintedOnBackground(bars);
    QCOMPARE(Bounds(canvas, canvas.rect(), Track), QRect());
}

void TestPicturesFitWindow::readoutBoxHoldsItsCaption_data()
{
    AddIndexRows("LblMeter", 16);
}

// The caption's text, as the label paints it, falls inside its 61 x 27 framed box, clear of
// the frame.
void TestPicturesFitWindow::readoutBoxHoldsItsCaption()
{
    QFETCH(int, index);
    const Label &caption = m_Window->LblMeter(index);
    const QImage background = Background();
    const QRect label = PixelRect(caption.RectTwips());
    const QRect box = FrameAround(background, label.center());
    QVERIFY2(box.size() == QSize(61, 27),
             qPrintable(QStringLiteral("no box around %1, found %2").arg(Text(label), Text(box))));

    const QRect text = Differences(PaintedOnBackground({&caption}), background).boundingRect();
    QVERIFY2(!text.isNull(), "the caption paints nothing");
    QVERIFY2(box.adjusted(1, 1, -1, -1).contains(text),
             qPrintable(QStringLiteral("text %1 outside box %2").arg(Text(text), Text(box))));
}

void TestPicturesFitWindow::muteButtonLiesOverItsDrawnButton_data()
{
    AddIndexRows("ImgMuteIN", 16);
}

// The drawn button has the control's size and left. The lower bank's are drawn a row higher
// than their controls stand (8240 twips is 549.3 px; the drawing has 548), which leaves the
// drawn top border showing above the control.
void TestPicturesFitWindow::muteButtonLiesOverItsDrawnButton()
{
    QFETCH(int, index);
    const QRect button = PixelRect(m_Window->ImgMuteIN(index).RectTwips());
    const QRect fill = Bounds(Background(), button.adjusted(-2, -2, 2, 2), MuteOffFill);
    QVERIFY2(!fill.isNull(), qPrintable(QStringLiteral("no button near %1").arg(Text(button))));
    const QRect drawn = fill.adjusted(-1, -1, 1, 1);
    QCOMPARE(drawn.size(), button.size());
    QCOMPARE(drawn.left(), button.left());
    QCOMPARE(button.top() - drawn.top(), index < 8 ? 0 : 1);
}

QTEST_MAIN(TestPicturesFitWindow)
#include "tests/assets/tst_pictures_fit_window.moc"
