/*
 * Tests a running device from outside, by the bytes it sends over TCP and the lines it prints.
 * Each test starts its own StandInDevice, some with options that change how it answers, connects a
 * Client on the loopback address and sends it command frames. The expected state frame is made by
 * InitialBlock, altered where a command changes the state, and wrapped by StateFrame. The device
 * has to be started before a client can connect, and its state lasts across connections but not
 * from one test to the next.
 */
#include "protocol/state_block.h"
#include "protocol/wire.h"
#include "tests/support/bytes_of.h"
#include "tests/support/stand_in_device.h"

#include <QTcpSocket>
#include <QTest>

#include <cstring>

namespace {
// The longest a wait may last, in milliseconds. Waits end as soon as their condition holds, so a
// high limit costs time only when something fails.
constexpr int WaitMs = 10000;

const QByteArray Greeting = QByteArray::fromHex("5CBF 0000 0100 0000 0100 0000 0000 0000 0000 00");
const QByteArray StateRequest =
    QByteArray::fromHex("5CBF 0411 0100 0000 0300 0000 0000 0000 0000 00");
const QByteArray Reply = BytesOf(HandshakeReply);

// Spaced upper case hex is the form of the device's rx lines, so the same text serves to match
// those and to make failures readable.
QString Hex(const QByteArray &bytes)
{
    return QString::fromLatin1(bytes.toHex(' ').toUpper());
}

// The block the device starts with: the diagonal on, all else off, levels 0, no mutes.
QByteArray InitialBlock()
{
    // The braces set the whole block to 0. In the loop n / 8 is the output and n % 8 the input,
    // equal at 0, 9, 18 and so on to 63; the other 56 crosspoints get OffLevel.
    StateBlockType block{};
    for (int n = 0; n < 64; ++n)
        block.CrosspointLevels[n] = n / 8 == n % 8 ? 0 : OffLevel;
    return BytesOf(block);
}

QByteArray StateFrame(const QByteArray &block)
{
    return QByteArray::fromHex("5DBE 6000 0000") + block;
}

// A plain client of the device, counting the reads in which its bytes came.
class Client
{
public:
    Client()
    {
        // readyRead comes only while the event loop runs or a socket wait is in progress, so
        // Received grows during the waits below. Reads counts signals, not the device's writes,
        // since TCP may join or split those.
        QObject::connect(&Socket, &QTcpSocket::readyRead, [this] {
            Received += Socket.readAll();
            ++Reads;
        });
    }

    bool ConnectTo(quint16 port)
    {
        Socket.connectToHost(QStringLiteral("127.0.0.1"), port);
        return Socket.waitForConnected(WaitMs);
    }

    // flush hands over what it can to the system at once, without needing the event loop, but
    // doesn't wait for the device to take it.
    void Send(const QByteArray &bytes)
    {
        Socket.write(bytes);
        Socket.flush();
    }

    // False when the time runs out. More than count bytes may have come, so a test that must rule
    // out extra bytes compares the whole of Received.
    bool WaitForBytes(qsizetype count)
    {
        return QTest::qWaitFor([&] { return Received.size() >= count; }, WaitMs);
    }

    // Also true for a socket that never connected, so it shows a close only after ConnectTo has
    // succeeded.
    bool WaitForClose()
    {
        return QTest::qWaitFor([&] { return Socket.state() == QAbstractSocket::UnconnectedState; },
                               WaitMs);
    }

    QTcpSocket Socket;
    QByteArray Received;
    int Reads = 0;
};

// Starts the device with the options and connects the client to it.
bool Connect(StandInDevice &device, Client &client, const QStringList &options = {})
{
    const quint16 port = device.Start(options);
    return port != 0 && client.ConnectTo(port);
}
} // namespace

class TestKv3Device : public QObject
{
    Q_OBJECT

private slots:
    void linkCommandGetsItsReply_data();
    void linkCommandGetsItsReply();
    void panelCommandChangesTheNextStateFrame_data();
    void panelCommandChangesTheNextStateFrame();
    void junkIsSkippedAndCounted();
    void stateOutlivesTheConnection();
    void chunkedReplyComesInSeveralReads();
    void junkPrefixPrecedesTheStateFrame();
    void floodComesBeforeTheReplies();
    void silentNeverAnswers();
    void closeAfterGreetingCloses();
    void closeOnTheStateRequest_data();
    void closeOnTheStateRequest();
    void quietPrintsOnlyListeningAndStopsOnSignal();
};

void TestKv3Device::linkCommandGetsItsReply_data()
{
    QTest::addColumn<QByteArray>("command");
    QTest::addColumn<QString>("meaning");
    QTest::addColumn<QByteArray>("reply");
    QTest::newRow("greeting") << Greeting << "greeting" << Reply;
    QTest::newRow("state request") << StateRequest << "state-request" << StateFrame(InitialBlock());
}

void TestKv3Device::linkCommandGetsItsReply()
{
    QFETCH(QByteArray, command);
    QFETCH(QString, meaning);
    QFETCH(QByteArray, reply);
    StandInDevice device;
    Client client;
    QVERIFY(Connect(device, client));
    client.Send(command);
    QVERIFY(client.WaitForBytes(reply.size()));
    QCOMPARE(Hex(client.Received), Hex(reply));
    QString rx;
    QVERIFY(device.WaitForLine(QStringLiteral("rx "), &rx));
    QCOMPARE(rx, QStringLiteral("rx %1 %2").arg(Hex(command), meaning));
    QVERIFY(device.WaitForLine(QStringLiteral("tx %1 bytes ").arg(reply.size())));
}

// Values in the block are 2 bytes each, low byte first: input mutes from byte 0, input levels from
// 16, output mutes from 32, output levels from 48 and crosspoints from 64, at 64 + 2 * (8 * output
// + input). Rows that expect "unknown" carry -1: such a command must leave the block as it was.
void TestKv3Device::panelCommandChangesTheNextStateFrame_data()
{
    QTest::addColumn<QByteArray>("command");
    QTest::addColumn<QString>("meaning");
    QTest::addColumn<int>("blockByte"); // of the value that changes, -1 for none
    QTest::addColumn<int>("value");

    // 8 bytes of header, 10 of payload and a closing 0 make the 19 of a frame. The payload's
    // numbers are 16 bits, low byte first.
    const auto frame = [](const char *payload) {
        return QByteArray::fromHex("5CBE 0811 0100 0000") + QByteArray::fromHex(payload) +
               QByteArray(1, '\0');
    };
    QTest::newRow("crosspoint on") << frame("09 00 02 00 01 00 02 00 00 00")
                                   << "crosspoint out=1 in=2 level=0" << 64 + 2 * 10 << 0;
    // C0 E0 is E0C0 in hex, 57536, and 57536 - 65536 = -8000. Crosspoint 8 * 7 + 7 = 63 is the
    // last value of the block, at byte 190.
    QTest::newRow("diagonal crosspoint off")
        << frame("09 00 02 00 07 00 07 00 C0 E0") << "crosspoint out=7 in=7 level=-8000"
        << 64 + 2 * 63 << int(OffLevel);
    QTest::newRow("input muted") << frame("02 00 02 00 03 00 01 00 C0 E0") << "in-mute ch=3 muted=1"
                                 << 2 * 3 << 1;
    QTest::newRow("output muted") << frame("11 00 02 00 00 00 01 00 00 00")
                                  << "out-mute ch=0 muted=1" << 32 << 1;
    QTest::newRow("input level") << frame("08 00 01 00 02 00 19 00 00 00")
                                 << "in-level ch=2 level=25" << 16 + 2 * 2 << 25;
    QTest::newRow("input level max")
        << frame("08 00 01 00 00 00 D0 07 00 00") << "in-level ch=0 level=2000" << 16 << 2000;
    QTest::newRow("output level negative") << frame("11 00 01 00 01 00 E7 FF 00 00")
                                           << "out-level ch=1 level=-25" << 48 + 2 * 1 << -25;
    QTest::newRow("output level off") << frame("11 00 01 00 07 00 C0 E0 00 00")
                                      << "out-level ch=7 level=-8000" << 48 + 2 * 7 << -8000;
    QTest::newRow("channel out of range")
        << frame("08 00 01 00 08 00 19 00 00 00") << "unknown" << -1 << 0;
    // 8 * 1 + 8 = 16 is also the place of output 2, input 0, so a range check on the combined
    // index alone would let this command through.
    QTest::newRow("crosspoint input out of range")
        << frame("09 00 02 00 01 00 08 00 00 00") << "unknown" << -1 << 0;
    QTest::newRow("mute state not 0 or 1")
        << frame("02 00 02 00 03 00 02 00 00 00") << "unknown" << -1 << 0;
    QTest::newRow("unknown code") << frame("77 00 01 00 02 00 19 00 00 00") << "unknown" << -1 << 0;
    // The same bytes as the input level row but for BF in place of BE, so the code alone doesn't
    // make a panel command.
    QTest::newRow("panel command under the link header")
        << QByteArray::fromHex("5CBF 0811 0100 0000 0800 0100 0200 1900 0000 00") << "unknown" << -1
        << 0;
}

void TestKv3Device::panelCommandChangesTheNextStateFrame()
{
    QFETCH(QByteArray, command);
    QFETCH(QString, meaning);
    QFETCH(int, blockByte);
    QFETCH(int, value);
    // A row one byte short would take the first byte of the state request as its own last one, and
    // the request would be lost.
    QCOMPARE(command.size(), qsizetype(CommandFrameSize));

    QByteArray expected = InitialBlock();
    if (blockByte >= 0) {
        const int16_t level = int16_t(value);
        std::memcpy(expected.data() + blockByte, &level, sizeof level);
    }
    StandInDevice device;
    Client client;
    QVERIFY(Connect(device, client));
    client.Send(command);
    // Sent without a wait: commands are taken in order, so the state frame already shows the
    // change. It must be all that arrives, as a panel command gets no answer of its own.
    client.Send(StateRequest);
    QVERIFY(client.WaitForBytes(198));
    QCOMPARE(Hex(client.Received), Hex(StateFrame(expected)));
    QString rx;
    QVERIFY(device.WaitForLine(QStringLiteral("rx "), &rx));
    QCOMPARE(rx, QStringLiteral("rx %1 %2").arg(Hex(command), meaning));
}

void TestKv3Device::junkIsSkippedAndCounted()
{
    StandInDevice device;
    Client client;
    QVERIFY(Connect(device, client));
    // 5C 5C BF: the first 5C is junk, the second starts the frame.
    client.Send(QByteArray::fromHex("AA 5C 00 5C") + Greeting);
    QVERIFY(client.WaitForBytes(4));
    QString line;
    // The text "rx" matches both kinds of line, so the two waits also check that the junk is
    // reported before the frame behind it.
    QVERIFY(device.WaitForLine(QStringLiteral("rx"), &line));
    QCOMPARE(line, QStringLiteral("rx-junk 4 bytes"));
    QVERIFY(device.WaitForLine(QStringLiteral("rx"), &line));
    QCOMPARE(line, QStringLiteral("rx %1 greeting").arg(Hex(Greeting)));
}

void TestKv3Device::stateOutlivesTheConnection()
{
    const QByteArray mute = QByteArray::fromHex("5CBE 0811 0100 0000 1100 0200 0500 0100 0000 00");
    StandInDevice device;
    Client first;
    QVERIFY(Connect(device, first));
    first.Send(mute);
    // Waits until the device has taken the command; otherwise the second client could replace this
    // connection before the mute is read.
    QVERIFY(device.WaitForLine(QStringLiteral("rx %1 out-mute ch=5 muted=1").arg(Hex(mute))));

    // A new client replaces the old one and finds the state as the old one left it.
    Client second;
    QVERIFY(second.ConnectTo(device.Port()));
    QVERIFY(first.WaitForClose());
    second.Send(StateRequest);
    QVERIFY(second.WaitForBytes(198));
    QByteArray expected = InitialBlock();
    expected[32 + 2 * 5] = 1;
    QCOMPARE(Hex(second.Received), Hex(StateFrame(expected)));
}

void TestKv3Device::chunkedReplyComesInSeveralReads()
{
    StandInDevice device;
    Client client;
    QVERIFY(Connect(device, client, {QStringLiteral("--chunk"), QStringLiteral("7")}));
    client.Send(StateRequest);
    QVERIFY(client.WaitForBytes(198));
    QCOMPARE(Hex(client.Received), Hex(StateFrame(InitialBlock())));
    // 198 bytes in pieces of 7 make 29 pieces, but TCP may join some, so the test asks only for
    // more than one read. The tx line still counts the whole frame.
    QVERIFY2(client.Reads > 1, qPrintable(QString::number(client.Reads)));
    QVERIFY(device.WaitForLine(QStringLiteral("tx 198 bytes ")));
}

void TestKv3Device::junkPrefixPrecedesTheStateFrame()
{
    StandInDevice device;
    Client client;
    QVERIFY(Connect(device, client, {QStringLiteral("--junk-prefix"), QStringLiteral("300")}));
    client.Send(Greeting);
    QVERIFY(client.WaitForBytes(4));
    QCOMPARE(Hex(client.Received), Hex(Reply)); // no junk before the reply
    client.Received.clear();
    client.Send(StateRequest);
    QVERIFY(client.WaitForBytes(300 + 198));
    const QByteArray junk = client.Received.left(300);
    QVERIFY(!junk.contains(QByteArray::fromHex("5DBE")));
    QVERIFY(!junk.contains(Reply));
    QCOMPARE(Hex(client.Received.mid(300)), Hex(StateFrame(InitialBlock())));
    QVERIFY(device.WaitForLine(QStringLiteral("tx 300 bytes ")));
    QVERIFY(device.WaitForLine(QStringLiteral("tx 198 bytes ")));
}

void TestKv3Device::floodComesBeforeTheReplies()
{
    // More than the device buffers at once, so the rest goes as the client takes it.
    constexpr qsizetype Flood = 3 * 1024 * 1024 + 11;
    StandInDevice device;
    Client client;
    QVERIFY(Connect(device, client, {QStringLiteral("--flood"), QString::number(Flood)}));
    client.Send(Greeting);
    QVERIFY(client.WaitForBytes(Flood + 4));
    QCOMPARE(client.Received.size(), Flood + 4);
    const QByteArray junk = client.Received.left(Flood);
    // Stricter than for the junk prefix: not even the first byte of the state header may occur, so
    // no header can begin inside the flood.
    QVERIFY(!junk.contains(char(StateHeader[0])));
    QVERIFY(!junk.contains(Reply));
    QCOMPARE(Hex(client.Received.right(4)), Hex(Reply));
    QVERIFY(device.WaitForLine(QStringLiteral("flood-done")));
}

void TestKv3Device::silentNeverAnswers()
{
    StandInDevice device;
    Client first;
    QVERIFY(Connect(device, first, {QStringLiteral("--silent")}));
    first.Send(Greeting + StateRequest);
    QVERIFY(device.WaitForLine(QStringLiteral("rx %1 greeting").arg(Hex(Greeting))));
    QVERIFY(device.WaitForLine(QStringLiteral("rx %1 state-request").arg(Hex(StateRequest))));
    // A reply would have been written before the line after it was printed; the close that a
    // second client brings about comes after it on the wire.
    Client second;
    QVERIFY(second.ConnectTo(device.Port()));
    QVERIFY(first.WaitForClose());
    QCOMPARE(Hex(first.Received), QString());
    QVERIFY(!device.Stop().join('\n').contains(QLatin1String("tx ")));
}

void TestKv3Device::closeAfterGreetingCloses()
{
    StandInDevice device;
    Client client;
    QVERIFY(Connect(device, client, {QStringLiteral("--close-after-greeting")}));
    client.Send(Greeting);
    QVERIFY(client.WaitForClose());
    QCOMPARE(Hex(client.Received), QString());
}

void TestKv3Device::closeOnTheStateRequest_data()
{
    QTest::addColumn<QString>("option");
    QTest::addColumn<int>("frameBytes"); // of the state frame sent before the close
    // 100 bytes are the 6 of the header and 94 of the block, so the cut falls among the
    // crosspoints, which start at byte 64 of the block.
    QTest::newRow("in the middle of the frame") << QStringLiteral("--close-mid-frame") << 100;
    QTest::newRow("after the whole frame") << QStringLiteral("--close-after-state-frame") << 198;
}

// The handshake goes as usual; the state request gets the frame or its start, then the close.
void TestKv3Device::closeOnTheStateRequest()
{
    QFETCH(QString, option);
    QFETCH(int, frameBytes);
    StandInDevice device;
    Client client;
    QVERIFY(Connect(device, client, {option}));
    client.Send(Greeting);
    QVERIFY(client.WaitForBytes(4));
    client.Send(StateRequest);
    QVERIFY(client.WaitForClose());
    QCOMPARE(Hex(client.Received), Hex(Reply + StateFrame(InitialBlock()).left(frameBytes)));
}

void TestKv3Device::quietPrintsOnlyListeningAndStopsOnSignal()
{
    StandInDevice device;
    Client client;
    QVERIFY(Connect(device, client, {QStringLiteral("--quiet")}));
    client.Send(Greeting);
    // Waiting for the reply makes sure that a greeting was read and answered, so the lack of rx
    // and tx lines is due to --quiet and not to an idle device.
    QVERIFY(client.WaitForBytes(4));
    const QStringList lines = device.Stop();
    QCOMPARE(lines.size(), 1);
    QVERIFY(lines.first().startsWith(QLatin1String("listening ")));
    QVERIFY(device.EndedCleanly());
}

QTEST_GUILESS_MAIN(TestKv3Device)
#include "tests/device/tst_kv3_device.moc"
