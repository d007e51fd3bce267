/*
 * Checks how CommandFrameParser splits a byte stream into frames and junk. Each row gives a stream
 * and the events expected when it is fed whole. Parse runs it through a new parser and records
 * both callbacks in one list, which keeps their order. The stream is then fed byte by byte, which
 * must give the same frames and the same total of junk.
 */
#include "tools/kv3-device/command_frame_parser.h"

#include <QTest>

// Frames and junk runs as the parser reports them, in order: "F:<first two bytes>" or "J:<n>".
using Events = QStringList;
Q_DECLARE_METATYPE(Events)

class TestCommandFrameParser : public QObject
{
    Q_OBJECT

private slots:
    void splitsFramesFromTheStream_data();
    void splitsFramesFromTheStream();
};

namespace {
// Fills the frame after the header with each byte's own index, 02 to 12 in hex for 19 bytes, so no
// 5C turns up there.
QByteArray Frame(const char *header)
{
    QByteArray frame = QByteArray::fromHex(header);
    for (int i = 2; i < int(CommandFrameSize); ++i)
        frame.append(char(i));
    return frame;
}

Events Parse(const QByteArray &stream, qsizetype piece)
{
    Events events;
    CommandFrameParser parser;
    parser.OnFrame = [&events](const CommandFrameBytes &frame) {
        events << QStringLiteral("F:%1%2").arg(int(frame[0]), 2, 16).arg(int(frame[1]), 2, 16);
    };
    parser.OnJunk = [&events](qsizetype count) { events << QStringLiteral("J:%1").arg(count); };
    for (qsizetype at = 0; at < stream.size(); at += piece)
        parser.Feed(QByteArrayView(stream.constData() + at, qMin(piece, stream.size() - at)));
    return events;
}
} // namespace

void TestCommandFrameParser::splitsFramesFromTheStream_data()
{
    QTest::addColumn<QByteArray>("stream");
    QTest::addColumn<Events>("whole");

    const QByteArray link = Frame("5cbf");
    const QByteArray param = Frame("5cbe");
    QTest::newRow("two frames back to back") << link + param << Events{"F:5cbf", "F:5cbe"};
    QTest::newRow("junk before a frame")
        << QByteArray::fromHex("aa00ff") + link << Events{"J:3", "F:5cbf"};
    // The first 5C is followed by 00, the second by 5C and the third by the 5C that starts the
    // frame, so all four bytes are junk.
    QTest::newRow("5C not followed by a header byte is junk")
        << QByteArray::fromHex("5c005c5c") + param << Events{"J:4", "F:5cbe"};
    QTest::newRow("junk between and after frames")
        << link + QByteArray::fromHex("5d") + param + QByteArray::fromHex("01")
        << Events{"F:5cbf", "J:1", "F:5cbe", "J:1"};
    // The first 19 bytes are one frame full of header pairs. It ends by its length, and its last
    // byte, 5C, is not joined to what follows.
    QTest::newRow("header bytes inside a frame do not start another")
        << QByteArray::fromHex("5cbe5cbf5cbe5cbf5cbe5cbf5cbe5cbf5cbe5c") + link
        << Events{"F:5cbe", "F:5cbf"};
    QTest::newRow("an unfinished frame waits") << link.left(18) << Events{};
}

void TestCommandFrameParser::splitsFramesFromTheStream()
{
    QFETCH(QByteArray, stream);
    QFETCH(Events, whole);
    QCOMPARE(Parse(stream, stream.size()), whole);
    // Fed one byte at a time the frames are the same; junk runs then come one byte each.
    Events frames;
    // Runs are added up because their split depends on the feeding: the J:3 of aa00ff becomes J:1
    // three times, 3 either way.
    qsizetype junk = 0;
    for (const QString &event : Parse(stream, 1)) {
        if (event.startsWith(QLatin1String("J:")))
            junk += event.mid(2).toLongLong();
        else
            frames << event;
    }
    Events wholeFrames;
    qsizetype wholeJunk = 0;
    for (const QString &event : whole) {
        if (event.startsWith(QLatin1String("J:")))
            wholeJunk += event.mid(2).toLongLong();
        else
            wholeFrames << event;
    }
    QCOMPARE(frames, wholeFrames);
    QCOMPARE(junk, wholeJunk);
}

QTEST_GUILESS_MAIN(TestCommandFrameParser)
#include "tests/device/tst_command_frame_parser.moc"
