/*
 * Checks the drawn side of a PictureBoxWindow: picture handles, exact control geometry, repaint
 * areas, stacking, clipping and borders. Controls are placed in twips, 15 to a pixel, while the
 * box is sized and probed in pixels, so many expected numbers are twips divided by 15. Paint tests
 * build a PaintFixture, add controls and compare pixels of a grabbed image; the repaint test shows
 * a RecordingBox and compares the region its paint events gathered. Rows name a scene or change by
 * a string that the test body matches in an if chain, so both places must change together.
 */
#include "forms/picture_box_window.h"

#include <QPaintEvent>
#include <QTemporaryDir>
#include <QtTest>

#include <bit>

namespace {

QImage Solid(int width, int height, QColor color)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(color);
    return image;
}

// Records what the box is asked to repaint.
class RecordingBox : public PictureBoxWindow
{
public:
    QRegion Painted;

protected:
    void paintEvent(QPaintEvent *event) override
    {
        // Added rather than assigned, because one change may arrive as several paint events.
        Painted += event->region();
        PictureBoxWindow::paintEvent(event);
    }
};

// Width in pixels that SetBorder(true) must take on each side; it also shifts the box's own space
// against widget coordinates.
constexpr int Border = 2;
const QColor Background(0, 0, 255);

// Renders a bordered 100 x 80 px box over a background picture larger than the box.
struct PaintFixture
{
    PictureBoxWindow Box;

    PaintFixture()
    {
        Box.resize(100 + 2 * Border, 80 + 2 * Border);
        Box.SetBorder(true);
        // At 300 x 300 px the picture covers the whole inside, so a pixel not hidden by a control
        // shows Background.
        Box.SetPicture(StdPicture::FromImage(Solid(300, 300, Background)));
    }

    // Paints afresh on each call, so a change made between two probes shows in the second.
    QImage Render() { return Box.grab().toImage(); }
    // The colour at a pixel of the box's own space.
    QColor At(QPoint boxPixel) { return Render().pixelColor(boxPixel + QPoint(Border, Border)); }
};

} // namespace

class TestFormsControls : public QObject
{
    Q_OBJECT

private slots:
    void pictureHandles();
    void pictureLoad();
    // Qt Test runs a slot named with _data first and then the slot without the suffix once for
    // each row.
    void geometryKeptExactly_data();
    void geometryKeptExactly();
    void lineEndsKeptExactly();
    void autoSizeFitsCaption();
    void repaintCoversOnlyTheChange_data();
    void repaintCoversOnlyTheChange();
    void paintOrderAndClipping_data();
    void paintOrderAndClipping();
    void labelCaptionShowsOverImage_data();
    void labelCaptionShowsOverImage();
    void lineDrawnOnlyWhenVisible();
    void borderSurroundsTheBackground();
    void mousePointerZeroIsTheDefault();
};

// Tells shared picture objects from equal ones: the handle identifies the object, while comparing
// images looks only at the pixels.
void TestFormsControls::pictureHandles()
{
    // A null picture has handle 0, and copying it gives another null picture instead of an empty
    // object with a handle.
    const StdPicture none;
    QVERIFY(none.IsNull());
    QCOMPARE(none.Handle(), 0);
    QVERIFY(none.Copy().IsNull());
    QVERIFY(StdPicture::FromImage(QImage()).IsNull());

    const StdPicture original = StdPicture::FromImage(Solid(4, 3, Qt::red));
    QVERIFY(!original.IsNull());
    QVERIFY(original.Handle() != 0);

    StdPicture assigned;
    assigned = original;
    // The copy is what is tested: it must share the picture object.
    const StdPicture constructed(original); // NOLINT(performance-unnecessary-copy-initialization)
    QCOMPARE(assigned.Handle(), original.Handle());
    QCOMPARE(constructed.Handle(), original.Handle());
    // Equal cache keys mean the same image data, so plain copying must not duplicate the pixels.
    QCOMPARE(assigned.Image().cacheKey(), original.Image().cacheKey());

    const StdPicture first = original.Copy();
    const StdPicture second = original.Copy();
    QVERIFY(first.Handle() != 0);
    QVERIFY(first.Handle() != original.Handle());
    QVERIFY(second.Handle() != first.Handle());
    QCOMPARE(first.Image(), original.Image());
    // Wrapping the same image again makes a new object too, so the handle doesn't follow from the
    // pixels.
    QVERIFY(StdPicture::FromImage(original.Image()).Handle() != original.Handle());

    // A control shows the very object it was given.
    PictureBoxWindow box;
    Image &image = box.AddImage();
    image.SetPicture(first);
    QCOMPARE(image.Picture().Handle(), first.Handle());
    Image &other = box.AddImage();
    other.SetPicture(image.Picture());
    QCOMPARE(other.Picture().Handle(), first.Handle());
}

void TestFormsControls::pictureLoad()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath("cell.png");
    QVERIFY(Solid(56, 41, Qt::green).save(path));

    const StdPicture loaded = StdPicture::Load(path);
    QCOMPARE(loaded.Image().size(), QSize(56, 41));
    QCOMPARE(loaded.Image().pixelColor(10, 10), QColor(Qt::green));
    // Two loads of one path give separate objects, so a handle can't serve to recognise a file.
    QVERIFY(StdPicture::Load(path).Handle() != loaded.Handle());
    QVERIFY(StdPicture::Load(dir.filePath("missing.png")).IsNull());
}

// Crosses four properties with six values into 24 rows. Most of the values fall between pixels:
// 463.692 twips is 30.9128 px, so keeping geometry in whole pixels would lose them.
void TestFormsControls::geometryKeptExactly_data()
{
    QTest::addColumn<QString>("property");
    QTest::addColumn<float>("value");

    const QStringList properties{"Left", "Top", "Width", "Height"};
    for (const QString &property : properties) {
        for (const float value : {1395.f, 463.692f, 0.1f, 7.f / 3.f, -12.5f, 123456.789f}) {
            QTest::addRow("%s %.9g", qPrintable(property), double(value)) << property << value;
        }
    }
}

void TestFormsControls::geometryKeptExactly()
{
    QFETCH(QString, property);
    QFETCH(float, value);

    PictureBoxWindow box;
    Control *controls[] = {&box.AddImage(), &box.AddPictureBox(), &box.AddLabel()};
    for (Control *control : controls) {
        control->Move(15, 30, 45, 60);
        if (property == "Left")
            control->SetLeft(value);
        else if (property == "Top")
            control->SetTop(value);
        else if (property == "Width")
            control->SetWidth(value);
        else
            control->SetHeight(value);
        // With Top set to 463.692 this is 15, 463.692, 45, 60.
        const float expected[4] = {
            property == "Left" ? value : 15.f, property == "Top" ? value : 30.f,
            property == "Width" ? value : 45.f, property == "Height" ? value : 60.f};
        const float actual[4] = {control->Left(), control->Top(), control->Width(),
                                 control->Height()};
        // QCOMPARE treats nearly equal floats as equal, so the bit patterns are compared instead.
        for (int i = 0; i < 4; ++i)
            QCOMPARE(std::bit_cast<uint32_t>(actual[i]), std::bit_cast<uint32_t>(expected[i]));
    }

    Control &moved = box.AddImage();
    moved.Move(value, value, value, value);
    QCOMPARE(std::bit_cast<uint32_t>(moved.Top()), std::bit_cast<uint32_t>(value));
    QCOMPARE(std::bit_cast<uint32_t>(moved.Width()), std::bit_cast<uint32_t>(value));
}

void TestFormsControls::lineEndsKeptExactly()
{
    PictureBoxWindow box;
    Line &line = box.AddLine();
    // The first end lies below the second, 1680.3 against 463.692, so ends that were sorted or
    // turned into a rectangle would not come back as given.
    line.SetEnds(8160.f, 1680.3f, 8160.f, 463.692f);
    QCOMPARE(std::bit_cast<uint32_t>(line.X1()), std::bit_cast<uint32_t>(8160.f));
    QCOMPARE(std::bit_cast<uint32_t>(line.Y1()), std::bit_cast<uint32_t>(1680.3f));
    QCOMPARE(std::bit_cast<uint32_t>(line.X2()), std::bit_cast<uint32_t>(8160.f));
    QCOMPARE(std::bit_cast<uint32_t>(line.Y2()), std::bit_cast<uint32_t>(463.692f));
}

// Fonts vary between machines, so the expected size comes from QFontMetrics with a tolerance, not
// from fixed numbers.
void TestFormsControls::autoSizeFitsCaption()
{
    PictureBoxWindow box;
    Label &fixed = box.AddLabel();
    fixed.Move(240, 15, 855, 255);
    fixed.SetCaption("a caption far longer than the label");
    QCOMPARE(fixed.Width(), 855.f);
    QCOMPARE(fixed.Height(), 255.f);

    QFont font;
    font.setPixelSize(16);
    font.setBold(true);
    Label &sized = box.AddLabel();
    sized.Move(240, 15, 765, 315);
    sized.SetFont(font);
    sized.SetCaption("Matrix");
    sized.SetAutoSize(true);
    const QFontMetrics metrics(font);
    const QRect text = metrics.boundingRect("Matrix");
    // Sizes are in twips, so dividing by 15 gives pixels. The label must hold the text, with fewer
    // than 8 px to spare in width.
    QVERIFY(sized.Width() / 15 >= text.width());
    QVERIFY(sized.Height() / 15 >= metrics.height());
    QVERIFY(sized.Width() / 15 < text.width() + 8);
    QCOMPARE(sized.Left(), 240.f);
    QCOMPARE(sized.Top(), 15.f);

    const float width = sized.Width();
    // A later caption resizes the label at once, with no event loop run in between.
    sized.SetCaption("Matrix Matrix");
    QVERIFY(sized.Width() > width);
}

void TestFormsControls::repaintCoversOnlyTheChange_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<QRect>("before");
    QTest::addColumn<QRect>("after");

    // The image starts at 20, 30 px with 40 x 30 px; the label at 100, 10 px with 50 x 20 px.
    QTest::newRow("image moved down") << "move" << QRect(20, 30, 40, 30) << QRect(20, 40, 40, 30);
    QTest::newRow("image given a picture")
        << "picture" << QRect(20, 30, 40, 30) << QRect(20, 30, 40, 30);
    QTest::newRow("image hidden") << "hide" << QRect(20, 30, 40, 30) << QRect(20, 30, 40, 30);
    QTest::newRow("image made taller")
        << "height" << QRect(20, 30, 40, 30) << QRect(20, 30, 40, 50);
    QTest::newRow("caption changed")
        << "caption" << QRect(100, 10, 50, 20) << QRect(100, 10, 50, 20);
    // The two places leave a gap of 119 px between them, so repainting one rectangle around both
    // fails this row.
    QTest::newRow("picture box moved far")
        << "box" << QRect(150, 100, 21, 38) << QRect(10, 100, 21, 38);
}

// Bounds the painted region from both sides: it must hold the old and new place of the control and
// may exceed them by one pixel.
void TestFormsControls::repaintCoversOnlyTheChange()
{
    QFETCH(QString, change);
    QFETCH(QRect, before);
    QFETCH(QRect, after);

    RecordingBox box;
    box.resize(300, 200);
    box.SetBorder(true);
    Image &image = box.AddImage();
    image.Move(300, 450, 600, 450);
    Label &label = box.AddLabel();
    label.Move(1500, 150, 750, 300);
    label.SetCaption("-27.55");
    PictureBox &knob = box.AddPictureBox();
    knob.Move(2250, 1500, 315, 570);
    box.show();
    // The first paint covers the whole box, so it has to arrive and be dropped before the change,
    // or it would break the upper bound.
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    QTRY_VERIFY(!box.Painted.isEmpty());
    box.Painted = QRegion();

    if (change == "move")
        image.SetTop(600);
    else if (change == "picture")
        image.SetPicture(StdPicture::FromImage(Solid(40, 30, Qt::red)));
    else if (change == "hide")
        image.SetVisible(false);
    else if (change == "height")
        image.SetHeight(750);
    else if (change == "caption")
        label.SetCaption("-80");
    else
        knob.SetLeft(150);

    // Updates are posted, so the paint arrives while this waits on the event loop.
    QTRY_VERIFY(!box.Painted.isEmpty());
    const QPoint inside(Border, Border);
    const QRegion changed = QRegion(before.translated(inside)) + after.translated(inside);
    // The image's old place is 22, 32 with 40 x 30 px in widget coordinates, which allows 21, 31
    // with 42 x 32 px.
    const QRegion allowed = QRegion(before.translated(inside).adjusted(-1, -1, 1, 1)) +
                            after.translated(inside).adjusted(-1, -1, 1, 1);
    QVERIFY2(changed.subtracted(box.Painted).isEmpty(), "part of the change was not repainted");
    QVERIFY2(box.Painted.subtracted(allowed).isEmpty(), "more than the change was repainted");
}

void TestFormsControls::paintOrderAndClipping_data()
{
    QTest::addColumn<QString>("scene");
    QTest::addColumn<QPoint>("probe");
    QTest::addColumn<QColor>("expected");

    const QColor red(255, 0, 0), green(0, 255, 0), yellow(255, 255, 0);
    QTest::newRow("background from the corner") << "empty" << QPoint(0, 0) << Background;
    QTest::newRow("picture from the control's corner") << "small picture" << QPoint(10, 10) << red;
    // A 10 px picture at pixel 10 ends at pixel 19, and 20 is the first one beyond it.
    QTest::newRow("picture unscaled: its last pixel") << "small picture" << QPoint(19, 19) << red;
    QTest::newRow("picture unscaled: beyond it the background")
        << "small picture" << QPoint(20, 20) << Background;
    QTest::newRow("picture clipped to the control")
        << "large picture" << QPoint(20, 10) << Background;
    QTest::newRow("picture inside the control") << "large picture" << QPoint(19, 19) << red;
    // The picture box is in front although the image is added after it; images among themselves
    // stack by the order of adding.
    QTest::newRow("picture box in front of a later image")
        << "box then image" << QPoint(15, 15) << green;
    QTest::newRow("later image in front of an earlier image")
        << "two images" << QPoint(15, 15) << yellow;
    QTest::newRow("hidden picture box not painted") << "hidden box" << QPoint(15, 15) << red;
    QTest::newRow("hidden image not painted") << "hidden image" << QPoint(15, 15) << Background;
    QTest::newRow("rounded to the nearest pixel") << "fractional" << QPoint(31, 31) << red;
    QTest::newRow("rounded to the nearest pixel, before it")
        << "fractional" << QPoint(30, 30) << Background;
}

void TestFormsControls::paintOrderAndClipping()
{
    QFETCH(QString, scene);
    QFETCH(QPoint, probe);
    QFETCH(QColor, expected);

    PaintFixture f;
    // Every scene has its controls at 10, 10 px (150 twips).
    const auto image = [&](QColor color, QSize pictureSize, float size) -> Image & {
        Image &added = f.Box.AddImage();
        // The control is square and given in twips, its picture in pixels, so size 600 makes a 40
        // px control.
        added.Move(150, 150, size, size);
        added.SetPicture(
            StdPicture::FromImage(Solid(pictureSize.width(), pictureSize.height(), color)));
        return added;
    };
    if (scene == "small picture") {
        image(Qt::red, QSize(10, 10), 600);
    } else if (scene == "large picture") {
        image(Qt::red, QSize(40, 40), 150);
    } else if (scene == "box then image" || scene == "hidden box") {
        PictureBox &box = f.Box.AddPictureBox();
        box.Move(150, 150, 150, 150);
        box.SetPicture(StdPicture::FromImage(Solid(10, 10, Qt::green)));
        // A disabled box is still painted: the visible row expects its green.
        box.SetEnabled(false);
        box.SetVisible(scene != "hidden box");
        image(Qt::red, QSize(10, 10), 150);
    } else if (scene == "two images") {
        image(Qt::red, QSize(10, 10), 150);
        image(Qt::yellow, QSize(10, 10), 150);
    } else if (scene == "hidden image") {
        image(Qt::red, QSize(10, 10), 150).SetVisible(false);
    } else if (scene == "fractional") {
        // 463.692 twips is 30.9 px: the picture starts at pixel 31.
        Image &added = image(Qt::red, QSize(10, 10), 150);
        added.Move(463.692f, 463.692f, 150, 150);
    }
    QCOMPARE(f.At(probe), expected);
}

void TestFormsControls::labelCaptionShowsOverImage_data()
{
    QTest::addColumn<bool>("labelFirst");
    QTest::addColumn<bool>("textShown");

    QTest::newRow("label added after the image is in front") << false << true;
    QTest::newRow("image added after the label covers it") << true << false;
}

void TestFormsControls::labelCaptionShowsOverImage()
{
    QFETCH(bool, labelFirst);
    QFETCH(bool, textShown);

    PaintFixture f;
    const QColor badge(0, 255, 0);
    const auto addBadge = [&] {
        Image &image = f.Box.AddImage();
        // 1185 x 345 twips are 79 x 23 px, so the picture fills the control exactly and a covered
        // label shows nothing.
        image.Move(0, 0, 1185, 345);
        image.SetPicture(StdPicture::FromImage(Solid(79, 23, badge)));
    };
    const auto addLabel = [&] {
        Label &label = f.Box.AddLabel();
        label.Move(0, 0, 1185, 345);
        QFont font;
        font.setPixelSize(16);
        font.setBold(true);
        label.SetFont(font);
        label.SetForeColor(Qt::white);
        label.SetAlignment(Qt::AlignHCenter | Qt::AlignTop);
        label.SetCaption("Matrix");
    };
    if (labelFirst) {
        addLabel();
        addBadge();
    } else {
        addBadge();
        addLabel();
    }

    const QImage rendered = f.Render();
    int textPixels = 0;
    // A pixel that isn't the pure badge colour counts as text, blended edges of letters included;
    // more than 20 of them count as a caption that shows.
    for (int y = 0; y < 23; ++y)
        for (int x = 0; x < 79; ++x)
            if (rendered.pixelColor(x + Border, y + Border) != badge)
                ++textPixels;
    QCOMPARE(textPixels > 20, textShown);
    // The label has no background of its own.
    QCOMPARE(rendered.pixelColor(Border, Border + 22), badge);
}

void TestFormsControls::lineDrawnOnlyWhenVisible()
{
    PaintFixture f;
    Line &line = f.Box.AddLine();
    line.SetEnds(600, 150, 600, 900); // x 40 px, y 10..60 px
    // Only a difference from the background is asked for, so the test doesn't depend on the line's
    // default colour.
    QVERIFY(f.At(QPoint(40, 30)) != Background);
    line.SetVisible(false);
    QCOMPARE(f.At(QPoint(40, 30)), Background);
}

void TestFormsControls::borderSurroundsTheBackground()
{
    PaintFixture f;
    const QImage rendered = f.Render();
    // Both pixels of the 2 px border are probed at one corner, and the opposite corner shows that
    // it runs round the far sides.
    QVERIFY(rendered.pixelColor(0, 0) != Background);
    QVERIFY(rendered.pixelColor(1, 1) != Background);
    QVERIFY(rendered.pixelColor(rendered.width() - 1, rendered.height() - 1) != Background);
    QCOMPARE(rendered.pixelColor(Border, Border), Background);
    QCOMPARE(rendered.pixelColor(rendered.width() - Border - 1, rendered.height() - Border - 1),
             Background);

    f.Box.SetBorder(false);
    QCOMPARE(f.Box.grab().toImage().pixelColor(0, 0), Background);
}

void TestFormsControls::mousePointerZeroIsTheDefault()
{
    QWidget window;
    // Declared after its parent, so it is destroyed first and the window doesn't delete it as a
    // child.
    PictureBoxWindow box(&window);
    box.setCursor(Qt::SizeVerCursor);
    box.SetMousePointer(0);
    // The attribute is off only when the box has no cursor of its own; it then inherits the arrow
    // from its parent.
    QVERIFY(!box.testAttribute(Qt::WA_SetCursor));
    QCOMPARE(box.cursor().shape(), Qt::ArrowCursor);
}

QTEST_MAIN(TestFormsControls)
#include "tests/forms/tst_forms_controls.moc"
