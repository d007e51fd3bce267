// The pictures as the window loads them from the resources: their sizes and the pixels that
// the window's behaviour and look rely on.
#include <QColor>
#include <QImage>
#include <QRect>
#include <QString>
#include <QTest>

#include <array>
#include <cmath>

namespace {
QImage LoadPicture(const QString &name)
{
    return QImage(QStringLiteral(":/assets/") + name);
}

int Px(double twips)
{
    return static_cast<int>(std::lround(twips / 15.0));
}

const QColor Yellow{255, 255, 0};
const QColor Track{255, 204, 0};
const QColor Cream{252, 250, 212};
const QColor Border{121, 121, 121};

// The level bar lefts in twips, by channel; each bar is 90 twips (6 px) wide.
constexpr std::array<int, 8> BarLeftTwips{8080, 9030, 9990, 10930, 11880, 12830, 13780, 14730};
} // namespace

class TestPictures : public QObject
{
    Q_OBJECT

private slots:
    void pictureSize_data();
    void pictureSize();
    void definingPixel_data();
    void definingPixel();
    void selectedKnobFramesTheNormalKnobsMiddle();
    void muteWordIsCentred_data();
    void muteWordIsCentred();
    void trackLiesUnderItsBar_data();
    void trackLiesUnderItsBar();
    void gridTilesLieUnderTheCells();
    void readoutBoxHoldsItsCaption_data();
    void readoutBoxHoldsItsCaption();
};

void TestPictures::pictureSize_data()
{
    QTest::addColumn<QString>("picture");
    QTest::addColumn<QSize>("size");
    QTest::newRow("background") << "background.png" << QSize(1024, 628);
    QTest::newRow("normal knob") << "knob_normal.png" << QSize(21, 38);
    QTest::newRow("selected knob") << "knob_selected.png" << QSize(22, 38);
    QTest::newRow("bar strip") << "bar_strip.png" << QSize(6, 170);
    QTest::newRow("mute off") << "mute_off.png" << QSize(61, 33);
    QTest::newRow("mute on") << "mute_on.png" << QSize(61, 33);
    QTest::newRow("cell off") << "cell_off.png" << QSize(56, 41);
    QTest::newRow("cell on") << "cell_on.png" << QSize(56, 41);
    QTest::newRow("link badge") << "link_badge.png" << QSize(79, 23);
    QTest::newRow("program icon") << "icon.png" << QSize(66, 65);
}

void TestPictures::pictureSize()
{
    QFETCH(QString, picture);
    QFETCH(QSize, size);
    const QImage image = LoadPicture(picture);
    QVERIFY2(!image.isNull(), qPrintable(picture));
    QCOMPARE(image.size(), size);
    QVERIFY(!image.hasAlphaChannel());
}

void TestPictures::definingPixel_data()
{
    QTest::addColumn<QString>("picture");
    QTest::addColumn<QPoint>("pixel");
    QTest::addColumn<QColor>("colour");

    QTest::newRow("cell on centre") << "cell_on.png" << QPoint(28, 20) << QColor(0, 255, 0);
    QTest::newRow("cell off centre") << "cell_off.png" << QPoint(28, 20) << QColor(153, 153, 153);
    QTest::newRow("cell off top border") << "cell_off.png" << QPoint(28, 0) << Border;
    QTest::newRow("cell on left border") << "cell_on.png" << QPoint(0, 20) << Border;
    QTest::newRow("cell on bottom border") << "cell_on.png" << QPoint(28, 40) << Border;

    QTest::newRow("knob cream line, left") << "knob_normal.png" << QPoint(0, 18) << Cream;
    QTest::newRow("knob cream line, middle") << "knob_normal.png" << QPoint(10, 18) << Cream;
    QTest::newRow("knob cream line, right") << "knob_normal.png" << QPoint(20, 18) << Cream;
    QTest::newRow("selected frame, top left") << "knob_selected.png" << QPoint(0, 0) << Yellow;
    QTest::newRow("selected frame, inner left") << "knob_selected.png" << QPoint(1, 19) << Yellow;
    QTest::newRow("selected frame, inner top") << "knob_selected.png" << QPoint(10, 1) << Yellow;
    QTest::newRow("selected frame, shown right") << "knob_selected.png" << QPoint(20, 10) << Yellow;
    QTest::newRow("selected frame, bottom right")
        << "knob_selected.png" << QPoint(21, 37) << Yellow;
    QTest::newRow("selected cream line") << "knob_selected.png" << QPoint(10, 18) << Cream;

    QTest::newRow("bar strip top") << "bar_strip.png" << QPoint(0, 0) << QColor(102, 102, 102);
    QTest::newRow("bar strip bottom") << "bar_strip.png" << QPoint(5, 169) << QColor(102, 102, 102);

    QTest::newRow("mute off fill") << "mute_off.png" << QPoint(3, 16) << QColor(77, 77, 77);
    QTest::newRow("mute on fill") << "mute_on.png" << QPoint(3, 16) << QColor(132, 189, 218);
    QTest::newRow("mute off border") << "mute_off.png" << QPoint(30, 0) << Border;
    QTest::newRow("mute on border") << "mute_on.png" << QPoint(0, 16) << Border;

    QTest::newRow("badge fill") << "link_badge.png" << QPoint(39, 11) << QColor(0, 255, 0);
    QTest::newRow("badge corner") << "link_badge.png" << QPoint(0, 0) << Border;
    QTest::newRow("badge far corner") << "link_badge.png" << QPoint(78, 22) << Border;

    QTest::newRow("background frame") << "background.png" << QPoint(0, 0) << Border;
    QTest::newRow("background far frame") << "background.png" << QPoint(1023, 627) << Border;
    QTest::newRow("background fill") << "background.png" << QPoint(5, 600) << QColor(51, 51, 51);
    QTest::newRow("first input track, top") << "background.png" << QPoint(540, 98) << Track;
    QTest::newRow("first input track, bottom") << "background.png" << QPoint(543, 265) << Track;
    QTest::newRow("first output track, top") << "background.png" << QPoint(540, 369) << Track;
    QTest::newRow("first output track, bottom") << "background.png" << QPoint(543, 536) << Track;
    QTest::newRow("last output track") << "background.png" << QPoint(986, 450) << Track;

    QTest::newRow("icon indigo") << "icon.png" << QPoint(5, 32) << QColor(55, 35, 125);
    QTest::newRow("icon white panel") << "icon.png" << QPoint(17, 20) << QColor(255, 255, 255);
}

void TestPictures::definingPixel()
{
    QFETCH(QString, picture);
    QFETCH(QPoint, pixel);
    QFETCH(QColor, colour);
    const QImage image = LoadPicture(picture);
    QVERIFY2(image.rect().contains(pixel), qPrintable(picture));
    QCOMPARE(image.pixelColor(pixel), colour);
}

// The selected picture is what the operator sees of the same knob, so its inside must be the
// normal knob's own pixels, with the cream line on the same row.
void TestPictures::selectedKnobFramesTheNormalKnobsMiddle()
{
    const QImage normal = LoadPicture(QStringLiteral("knob_normal.png"));
    const QImage selected = LoadPicture(QStringLiteral("knob_selected.png"));
    for (int y = 2; y < 36; ++y)
        for (int x = 2; x < 20; ++x)
            QCOMPARE(selected.pixelColor(x, y), normal.pixelColor(x - 1, y));
}

void TestPictures::muteWordIsCentred_data()
{
    QTest::addColumn<QString>("picture");
    QTest::newRow("mute off") << "mute_off.png";
    QTest::newRow("mute on") << "mute_on.png";
}

void TestPictures::muteWordIsCentred()
{
    QFETCH(QString, picture);
    const QImage image = LoadPicture(picture);
    QRect word;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y) == QColor(Qt::white))
                word |= QRect(x, y, 1, 1);
    QVERIFY2(word.width() > image.width() / 2, "the word MUTE should span the button");
    QVERIFY(word.height() >= 6);
    const QPointF offset = QRectF(word).center() - QRectF(image.rect()).center();
    QVERIFY2(std::abs(offset.x()) <= 1.0 && std::abs(offset.y()) <= 1.5,
             qPrintable(QStringLiteral("off centre by %1, %2").arg(offset.x()).arg(offset.y())));
}

void TestPictures::trackLiesUnderItsBar_data()
{
    QTest::addColumn<int>("barLeft");
    QTest::addColumn<int>("trackLeft");
    QTest::addColumn<int>("trackTop");
    QTest::addColumn<int>("barTop");

    const std::array<int, 8> trackLefts{540, 603, 667, 730, 793, 856, 920, 983};
    for (int channel = 0; channel < 8; ++channel) {
        QTest::addRow("IN%d", channel + 1)
            << Px(BarLeftTwips[channel]) << trackLefts[channel] << 98 << Px(1440);
        QTest::addRow("OUT%d", channel + 1)
            << Px(BarLeftTwips[channel]) << trackLefts[channel] << 369 << Px(5520);
    }
}

// A 4 x 168 track that a design-height bar (6 x 170) covers whole: no yellow may show
// before the first state frame sizes the bars.
void TestPictures::trackLiesUnderItsBar()
{
    QFETCH(int, barLeft);
    QFETCH(int, trackLeft);
    QFETCH(int, trackTop);
    QFETCH(int, barTop);
    const QImage background = LoadPicture(QStringLiteral("background.png"));
    const QRect track(trackLeft, trackTop, 4, 168);
    QVERIFY(QRect(barLeft, barTop, 6, 170).contains(track));

    for (int x = track.left() - 1; x <= track.right() + 1; ++x) {
        const bool inside = x >= track.left() && x <= track.right();
        QCOMPARE(background.pixelColor(x, track.top()) == Track, inside);
        QCOMPARE(background.pixelColor(x, track.bottom()) == Track, inside);
    }
    QVERIFY(background.pixelColor(track.left(), track.top() - 1) != Track);
    QVERIFY(background.pixelColor(track.left(), track.bottom() + 1) != Track);
}

// Each drawn tile lies under its cell: at the cell's centre the background shows the tile.
void TestPictures::gridTilesLieUnderTheCells()
{
    const QImage background = LoadPicture(QStringLiteral("background.png"));
    const QColor tile = LoadPicture(QStringLiteral("cell_off.png")).pixelColor(28, 20);
    for (int n = 0; n < 64; ++n) {
        const int row = n / 8;
        const int column = n % 8;
        const QPoint centre(Px(150 + 830 * column) + 28, Px(1980 + 620 * row) + 20);
        QVERIFY2(background.pixelColor(centre) == tile, qPrintable(QString::number(n)));
    }
}

void TestPictures::readoutBoxHoldsItsCaption_data()
{
    QTest::addColumn<QRect>("box");
    QTest::addColumn<QRectF>("caption");

    // Caption lefts in twips by channel; 855 x 255 twips, at top 1080 (inputs) or 5160.
    const std::array<int, 8> captionLefts{7680, 8622, 9564, 10506, 11448, 12390, 13332, 14280};
    for (int channel = 0; channel < 8; ++channel) {
        const int boxLeft = Px(7660 + 950 * channel);
        const qreal captionLeft = captionLefts[channel] / 15.0;
        QTest::addRow("IN%d", channel + 1)
            << QRect(boxLeft, 67, 61, 27) << QRectF(captionLeft, 1080 / 15.0, 57, 17);
        QTest::addRow("OUT%d", channel + 1)
            << QRect(boxLeft, 338, 61, 27) << QRectF(captionLeft, 5160 / 15.0, 57, 17);
    }
}

// The caption's centred text must fall inside the framed box, clear of its frame.
void TestPictures::readoutBoxHoldsItsCaption()
{
    QFETCH(QRect, box);
    QFETCH(QRectF, caption);
    const QImage background = LoadPicture(QStringLiteral("background.png"));
    for (const QPoint &corner :
         {box.topLeft(), box.topRight(), box.bottomLeft(), box.bottomRight()}) {
        const QColor frame = background.pixelColor(corner);
        QVERIFY2(frame.blue() > frame.red() && frame.blue() > frame.green(), "blue frame");
    }
    const QRectF inside = QRectF(box).adjusted(1, 1, -1, -1);
    QVERIFY(caption.top() >= inside.top() && caption.bottom() <= inside.bottom());
    QVERIFY(inside.left() < caption.center().x() && caption.center().x() < inside.right());
    const QColor fill = background.pixelColor(box.center());
    QVERIFY(fill != background.pixelColor(box.topLeft()));
}

QTEST_GUILESS_MAIN(TestPictures)
#include "tests/assets/tst_pictures.moc"
