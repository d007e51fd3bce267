// What the operator sees: PicPanel rendered to an image, read pixel by pixel.
#include "tests/panel/panel_fixture.h"

#include "panel/fader_strip_arithmetic.h"

#include <QColor>
#include <QImage>

#include <memory>

namespace {

// PicPanel's single sunken border; its controls' coordinates start inside it.
constexpr int PanelBorder = 2;

bool IsGreen(QRgb pixel)
{
    return qGreen(pixel) > 200 && qRed(pixel) < 80 && qBlue(pixel) < 80;
}

bool IsLightBlue(QRgb pixel)
{
    return qAbs(qRed(pixel) - 132) < 20 && qAbs(qGreen(pixel) - 189) < 20 &&
           qAbs(qBlue(pixel) - 218) < 20;
}

// The caption "Matrix" is light grey; neither the badge nor its frame is.
bool IsLightGrey(QRgb pixel)
{
    return qRed(pixel) > 150 && qBlue(pixel) > 150 && qAbs(qRed(pixel) - qGreen(pixel)) < 30;
}

bool IsCream(QRgb pixel)
{
    return qRed(pixel) > 240 && qGreen(pixel) > 240 && qAbs(qBlue(pixel) - 212) < 20;
}

int Count(const QImage &image, const QRect &rect, bool (*test)(QRgb))
{
    int count = 0;
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x)
            count += test(image.pixel(x, y)) ? 1 : 0;
    return count;
}

} // namespace

class TestPanelPixels : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        NewWindowOnPeer(m_Peer, m_Window);
        m_Window->Show();
    }
    void cleanup()
    {
        m_Window.reset();
        m_Peer.reset();
    }

    void cellOnIsGreen();
    void mutedButtonIsLightBlue();
    void badgeLiesBehindTheCaption();
    void knobStandsWherePlaced_data();
    void knobStandsWherePlaced();

private:
    QImage Render() const
    {
        return m_Window->PicPanel.grab().toImage().convertToFormat(QImage::Format_RGB32);
    }
    // A control's rectangle in the rendered image: twips to pixels, inside PicPanel's border.
    QRect PixelRect(const Control &control) const
    {
        const QRectF twips = control.RectTwips();
        return QRect(int(twips.left() / 15), int(twips.top() / 15), int(twips.width() / 15),
                     int(twips.height() / 15))
            .translated(PanelBorder, PanelBorder);
    }

    std::unique_ptr<PeerDevice> m_Peer;
    std::unique_ptr<FrmMatrix> m_Window;
};

void TestPanelPixels::cellOnIsGreen()
{
    FrmMatrix &w = *m_Window;
    const QRect on = PixelRect(w.ImgMix(10)).adjusted(4, 4, -4, -4);
    const QRect off = PixelRect(w.ImgMix(11)).adjusted(4, 4, -4, -4);
    QCOMPARE(Count(Render(), on, IsGreen), 0);
    w.ToggleCrosspoint(10);
    const QImage image = Render();
    QVERIFY(Count(image, on, IsGreen) > on.width() * on.height() / 2);
    QCOMPARE(Count(image, off, IsGreen), 0);
}

void TestPanelPixels::mutedButtonIsLightBlue()
{
    FrmMatrix &w = *m_Window;
    const QRect button = PixelRect(w.ImgMuteIN(9));
    QCOMPARE(Count(Render(), button, IsLightBlue), 0);
    w.ToggleMute(9);
    QVERIFY(Count(Render(), button, IsLightBlue) > button.width() * button.height() / 2);
    QCOMPARE(Count(Render(), PixelRect(w.ImgMuteIN(1)), IsLightBlue), 0);
}

// The handshake reply shows the badge; "Matrix" stays readable in front of it.
void TestPanelPixels::badgeLiesBehindTheCaption()
{
    FrmMatrix &w = *m_Window;
    const QRect badge = PixelRect(w.ImgSolo);
    const QRect caption = PixelRect(w.LblTxt(11)).intersected(badge);
    QCOMPARE(Count(Render(), badge, IsGreen), 0);
    const int textBefore = Count(Render(), caption, IsLightGrey);
    QVERIFY(textBefore > 20);

    w.Link().ProcessReceivedBytes(BytesOf(HandshakeReply));
    QVERIFY(w.ImgSolo.Visible());
    const QImage image = Render();
    // Green around the text, all over the badge but where the letters are.
    QVERIFY(Count(image, badge, IsGreen) > badge.width() * badge.height() / 2);
    const QRect around = caption.adjusted(1, 1, -1, -1);
    for (const QPoint corner : {around.topLeft(), around.bottomRight()})
        QVERIFY(IsGreen(image.pixel(corner)));
    // Edges of the letters blend into what lies behind them; their cores do not.
    QVERIFY(Count(image, caption, IsLightGrey) > textBefore / 2);
}

void TestPanelPixels::knobStandsWherePlaced_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("level");
    QTest::addColumn<int>("creamRow"); // in PicPanel's own pixels
    // Tops of whole pixels, so that no rounding of the painter is in question: the cream line
    // is row 18 of the knob picture.
    QTest::newRow("IN1 top of travel") << 0 << 2000 << 1395 / 15 + 18;
    QTest::newRow("IN5 step 250") << 4 << -1750 << 2160 / 15 + 18;
    QTest::newRow("OUT3 step 300") << 10 << -500 << 6075 / 15 + 18;
    QTest::newRow("OUT8 bottom") << 15 << -8000 << 7515 / 15 + 18;
}

void TestPanelPixels::knobStandsWherePlaced()
{
    QFETCH(int, index);
    QFETCH(int, level);
    QFETCH(int, creamRow);
    FrmMatrix &w = *m_Window;
    const auto i = int16_t(index);
    w.PlaceKnob(i, int16_t(level), PositionFromLevel(int16_t(level)));
    w.SizeLevelBar(i);
    const QImage image = Render();
    const QRect knob = PixelRect(w.PicFSlider(index));
    const int x = knob.left() + 5;
    // Each bank's knobs share their column with the other bank's.
    const int bankTop = PanelBorder + (index < 8 ? 0 : 5160 / 15);
    const int bankBottom = index < 8 ? PanelBorder + 5160 / 15 : image.height();
    QList<int> creamRows;
    for (int y = bankTop; y < bankBottom; ++y) {
        if (IsCream(image.pixel(x, y)))
            creamRows.append(y - PanelBorder);
    }
    QCOMPARE(creamRows, QList<int>{creamRow});
}

QTEST_MAIN(TestPanelPixels)
#include "tests/panel/tst_panel_pixels.moc"
