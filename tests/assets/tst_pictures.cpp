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
// The name includes its extension. A picture that can't be read gives a null QImage and no error,
// so the tests have to notice it themselves, by isNull or by its empty rect.
QImage LoadPicture(const QString &name)
{
    return QImage(QStringLiteral(":/assets/") + name);
}

// Yellow and Track differ only in green, 255 against 204, and the comparisons allow no tolerance,
// so one can't pass for the other.
const QColor Yellow{255, 255, 0};
const QColor Track{255, 204, 0};
const QColor Cream{252, 250, 212};
const QColor Border{121, 121, 121};
} // namespace

// Qt Test calls each private slot by itself. Where a slot has a partner ending in _data, the
// partner runs first and the slot then runs once for each of its rows, reading the columns by name
// with QFETCH.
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
    void levelTrack_data();
    void levelTrack();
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
    // Checks the format, not the pixels: a picture saved with an alpha channel fails even if it is
    // fully opaque.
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
    // The rows for the first tracks take opposite corners of a 4 x 168 column: 540 + 3 = 543 and
    // 98 + 167 = 265 for the input, 369 + 167 = 536 for the output.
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
    // Comes before the read because pixelColor outside the image gives an invalid colour. A
    // picture that failed to load has an empty rect, so it stops here as well.
    QVERIFY2(image.rect().contains(pixel), qPrintable(picture));
    QCOMPARE(image.pixelColor(pixel), colour);
}

// The selected picture is what the operator sees of the same knob, so its inside must be the
// normal knob's own pixels, with the cream line on the same row.
void TestPictures::selectedKnobFramesTheNormalKnobsMiddle()
{
    const QImage normal = LoadPicture(QStringLiteral("knob_normal.png"));
    const QImage selected = LoadPicture(QStringLiteral("knob_selected.png"));
    // Leaves out two pixels on each side of the 22 x 38 picture, its frame, so x runs from 2 to 19
    // and y from 2 to 35. Column x is compared with x - 1 of the normal knob, 2 with 1 and 19 with
    // 18, while the rows are not shifted.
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
    // Starts null, which a union ignores, so it grows from the first white pixel to the bounds of
    // them all. Only pure white counts, not the blended edges of letters.
    QRect word;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y) == QColor(Qt::white))
                word |= QRect(x, y, 1, 1);
    // Half of a 61 wide button is 30, so the word needs at least 31 columns. With no white pixel,
    // or no picture, the width is 0 and the test ends here, before the centres are compared.
    QVERIFY2(word.width() > image.width() / 2, "the word MUTE should span the button");
    QVERIFY(word.height() >= 6);
    // QRectF keeps the half pixels that QRect::center would round away: columns 11 to 50 have
    // their centre at 11 + 40 / 2 = 31, against 61 / 2 = 30.5 for the button, an offset of 0.5.
    const QPointF offset = QRectF(word).center() - QRectF(image.rect()).center();
    QVERIFY2(std::abs(offset.x()) <= 1.0 && std::abs(offset.y()) <= 1.5,
             qPrintable(QStringLiteral("off centre by %1, %2").arg(offset.x()).arg(offset.y())));
}

void TestPictures::levelTrack_data()
{
    QTest::addColumn<QPoint>("topLeft");

    // The steps between tracks are 63 or 64 pixels, as from 540 to 603 and from 603 to 667, so no
    // single step gives all the places.
    const std::array<int, 8> trackLefts{540, 603, 667, 730, 793, 856, 920, 983};
    for (int channel = 0; channel < 8; ++channel) {
        QTest::addRow("IN%d", channel + 1) << QPoint(trackLefts[channel], 98);
        QTest::addRow("OUT%d", channel + 1) << QPoint(trackLefts[channel], 369);
    }
}

// Each track is a solid 4 x 168 column of its yellow, with none beside, above or below it.
void TestPictures::levelTrack()
{
    QFETCH(QPoint, topLeft);
    const QImage background = LoadPicture(QStringLiteral("background.png"));
    const QRect track(topLeft, QSize(4, 168));
    // The right and bottom of a QRect are its last pixels, 543 and 265 for the first input track.
    // The loop goes one column further on both sides, 539 to 544, where inside is false and the
    // track's yellow must be absent.
    for (int x = track.left() - 1; x <= track.right() + 1; ++x) {
        const bool inside = x >= track.left() && x <= track.right();
        QCOMPARE(background.pixelColor(x, track.top()) == Track, inside);
        QCOMPARE(background.pixelColor(x, track.bottom()) == Track, inside);
    }
    // The rows just outside the track, 97 and 266 for the first input.
    QVERIFY(background.pixelColor(track.left(), track.top() - 1) != Track);
    QVERIFY(background.pixelColor(track.left(), track.bottom() + 1) != Track);
}

QTEST_GUILESS_MAIN(TestPictures)
#include "tests/assets/tst_pictures.moc"
