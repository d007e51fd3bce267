#include "protocol/state_block.h"
#include "protocol/wire.h"
#include "tests/support/bytes_of.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTcpSocket>
#include <QTest>

#include <cstring>

namespace {
constexpr int WaitMs = 10000;

const QByteArray Greeting = QByteArray::fromHex("5CBF 0000 0100 0000 0100 0000 0000 0000 0000 00");
const QByteArray StateRequest =
    QByteArray::fromHex("5CBF 0411 0100 0000 0300 0000 0000 0000 0000 00");
const QByteArray Reply = BytesOf(HandshakeReply);

QString DevicePath()
{
    const QString fromEnvironment = qEnvironmentVariable("KV3_DEVICE_TOOL");
    return fromEnvironment.isEmpty() ? QStringLiteral(KV3_DEVICE_BUILT) : fromEnvironment;
}

QString Hex(const QByteArray &bytes)
{
    return QString::fromLatin1(bytes.toHex(' ').toUpper());
}

// The block the device starts with: the diagonal on, all else off, levels 0, no mutes.
QByteArray InitialBlock()
{
    StateBlockType block{};
    for (int n = 0; n < 64; ++n)
        block.CrosspointLevels[n] = n / 8 == n % 8 ? 0 : OffLevel;
    return BytesOf(block);
}

QByteArray StateFrame(const QByteArray &block)
{
    return QByteArray::fromHex("5DBE 6000 0000") + block;
}

// The device as a child process, with the lines it has printed so far.
class Device
{
public:
    ~Device()
    {
        if (Process.state() != QProcess::NotRunning) {
            Process.terminate();
            Process.waitForFinished(WaitMs);
        }
    }

    bool Start(QStringList arguments = {})
    {
        Process.setProgram(DevicePath());
        Process.setArguments(arguments << QStringLiteral("--port") << QStringLiteral("0"));
        Process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        Process.start();
        const QRegularExpression listening(QStringLiteral("^listening 127\\.0\\.0\\.1:(\\d+)$"));
        QString line;
        if (!WaitForLine(QStringLiteral("listening "), &line))
            return false;
        const auto match = listening.match(line);
        Port = quint16(match.captured(1).toUInt());
        return match.hasMatch() && Port != 0;
    }

    // Waits for a line, not yet passed by an earlier wait, that starts with the prefix.
    bool WaitForLine(const QString &prefix, QString *found = nullptr)
    {
        return QTest::qWaitFor(
            [&] {
                ReadLines();
                for (; Checked < Lines.size(); ++Checked) {
                    if (Lines[Checked].startsWith(prefix)) {
                        if (found)
                            *found = Lines[Checked];
                        ++Checked;
                        return true;
                    }
                }
                return false;
            },
            WaitMs);
    }

    // Stops the device and returns everything it printed.
    QStringList Stop()
    {
        Process.terminate();
        Process.waitForFinished(WaitMs);
        ReadLines();
        return Lines;
    }

    void ReadLines()
    {
        while (Process.canReadLine())
            Lines << QString::fromUtf8(Process.readLine()).trimmed();
    }

    QProcess Process;
    quint16 Port = 0;
    QStringList Lines;
    qsizetype Checked = 0;
};

// A plain client of the device, counting the reads in which its bytes came.
class Client
{
public:
    explicit Client(quint16 port)
    {
        QObject::connect(&Socket, &QTcpSocket::readyRead, [this] {
            Received += Socket.readAll();
            ++Reads;
        });
        Socket.connectToHost(QStringLiteral("127.0.0.1"), port);
    }

    bool Connected() { return Socket.waitForConnected(WaitMs); }

    void Send(const QByteArray &bytes)
    {
        Socket.write(bytes);
        Socket.flush();
    }

    bool WaitForBytes(qsizetype count)
    {
        return QTest::qWaitFor([&] { return Received.size() >= count; }, WaitMs);
    }

    bool WaitForClose()
    {
        return QTest::qWaitFor([&] { return Socket.state() == QAbstractSocket::UnconnectedState; },
                               WaitMs);
    }

    QTcpSocket Socket;
    QByteArray Received;
    int Reads = 0;
};
} // namespace

class TestKv3Device : public QObject
{
    Q_OBJECT

private slots:
    void greetingGetsTheHandshakeReply();
    void stateRequestGetsTheInitialState();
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

void TestKv3Device::greetingGetsTheHandshakeReply()
{
    Device device;
    QVERIFY(device.Start());
    Client client(device.Port);
    QVERIFY(client.Connected());
    client.Send(Greeting);
    QVERIFY(client.WaitForBytes(4));
    QCOMPARE(Hex(client.Received), Hex(Reply));
    QString rx;
    QVERIFY(device.WaitForLine(QStringLiteral("rx "), &rx));
    QCOMPARE(rx, QStringLiteral("rx %1 greeting").arg(Hex(Greeting)));
    QVERIFY(device.WaitForLine(QStringLiteral("tx 4 bytes ")));
}

void TestKv3Device::stateRequestGetsTheInitialState()
{
    Device device;
    QVERIFY(device.Start());
    Client client(device.Port);
    QVERIFY(client.Connected());
    client.Send(StateRequest);
    QVERIFY(client.WaitForBytes(198));
    QCOMPARE(Hex(client.Received), Hex(StateFrame(InitialBlock())));
    QVERIFY(device.WaitForLine(QStringLiteral("rx %1 state-request").arg(Hex(StateRequest))));
    QVERIFY(device.WaitForLine(QStringLiteral("tx 198 bytes ")));
}

void TestKv3Device::panelCommandChangesTheNextStateFrame_data()
{
    QTest::addColumn<QByteArray>("command");
    QTest::addColumn<QString>("meaning");
    QTest::addColumn<int>("blockByte"); // of the value that changes, -1 for none
    QTest::addColumn<int>("value");

    const auto frame = [](const char *payload) {
        return QByteArray::fromHex("5CBE 0811 0100 0000") + QByteArray::fromHex(payload) +
               QByteArray(1, '\0');
    };
    QTest::newRow("crosspoint on") << frame("09 00 02 00 01 00 02 00 00 00")
                                   << "crosspoint out=1 in=2 level=0" << 64 + 2 * 10 << 0;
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
    QTest::newRow("crosspoint input out of range")
        << frame("09 00 02 00 01 00 08 00 00 00") << "unknown" << -1 << 0;
    QTest::newRow("mute state not 0 or 1")
        << frame("02 00 02 00 03 00 02 00 00 00") << "unknown" << -1 << 0;
    QTest::newRow("unknown code") << frame("77 00 01 00 02 00 19 00 00 00") << "unknown" << -1 << 0;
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
    QCOMPARE(command.size(), qsizetype(CommandFrameSize));

    QByteArray expected = InitialBlock();
    if (blockByte >= 0) {
        const int16_t level = int16_t(value);
        std::memcpy(expected.data() + blockByte, &level, sizeof level);
    }
    Device device;
    QVERIFY(device.Start());
    Client client(device.Port);
    QVERIFY(client.Connected());
    client.Send(command);
    client.Send(StateRequest);
    QVERIFY(client.WaitForBytes(198));
    QCOMPARE(Hex(client.Received), Hex(StateFrame(expected)));
    QString rx;
    QVERIFY(device.WaitForLine(QStringLiteral("rx "), &rx));
    QCOMPARE(rx, QStringLiteral("rx %1 %2").arg(Hex(command), meaning));
}

void TestKv3Device::junkIsSkippedAndCounted()
{
    Device device;
    QVERIFY(device.Start());
    Client client(device.Port);
    QVERIFY(client.Connected());
    // 5C 5C BF: the first 5C is junk, the second starts the frame.
    client.Send(QByteArray::fromHex("AA 5C 00 5C") + Greeting);
    QVERIFY(client.WaitForBytes(4));
    QString line;
    QVERIFY(device.WaitForLine(QStringLiteral("rx"), &line));
    QCOMPARE(line, QStringLiteral("rx-junk 4 bytes"));
    QVERIFY(device.WaitForLine(QStringLiteral("rx"), &line));
    QCOMPARE(line, QStringLiteral("rx %1 greeting").arg(Hex(Greeting)));
}

void TestKv3Device::stateOutlivesTheConnection()
{
    const QByteArray mute = QByteArray::fromHex("5CBE 0811 0100 0000 1100 0200 0500 0100 0000 00");
    Device device;
    QVERIFY(device.Start());
    Client first(device.Port);
    QVERIFY(first.Connected());
    first.Send(mute);
    QVERIFY(device.WaitForLine(QStringLiteral("rx %1 out-mute ch=5 muted=1").arg(Hex(mute))));

    // A new client replaces the old one and finds the state as the old one left it.
    Client second(device.Port);
    QVERIFY(second.Connected());
    QVERIFY(first.WaitForClose());
    second.Send(StateRequest);
    QVERIFY(second.WaitForBytes(198));
    QByteArray expected = InitialBlock();
    expected[32 + 2 * 5] = 1;
    QCOMPARE(Hex(second.Received), Hex(StateFrame(expected)));
}

void TestKv3Device::chunkedReplyComesInSeveralReads()
{
    Device device;
    QVERIFY(device.Start({QStringLiteral("--chunk"), QStringLiteral("7")}));
    Client client(device.Port);
    QVERIFY(client.Connected());
    client.Send(StateRequest);
    QVERIFY(client.WaitForBytes(198));
    QCOMPARE(Hex(client.Received), Hex(StateFrame(InitialBlock())));
    QVERIFY2(client.Reads > 1, qPrintable(QString::number(client.Reads)));
    QVERIFY(device.WaitForLine(QStringLiteral("tx 198 bytes ")));
}

void TestKv3Device::junkPrefixPrecedesTheStateFrame()
{
    Device device;
    QVERIFY(device.Start({QStringLiteral("--junk-prefix"), QStringLiteral("300")}));
    Client client(device.Port);
    QVERIFY(client.Connected());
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
    Device device;
    QVERIFY(device.Start({QStringLiteral("--flood"), QString::number(Flood)}));
    Client client(device.Port);
    QVERIFY(client.Connected());
    client.Send(Greeting);
    QVERIFY(client.WaitForBytes(Flood + 4));
    QCOMPARE(client.Received.size(), Flood + 4);
    const QByteArray junk = client.Received.left(Flood);
    QVERIFY(!junk.contains(char(StateHeader[0])));
    QVERIFY(!junk.contains(Reply));
    QCOMPARE(Hex(client.Received.right(4)), Hex(Reply));
    QVERIFY(device.WaitForLine(QStringLiteral("flood-done")));
}

void TestKv3Device::silentNeverAnswers()
{
    Device device;
    QVERIFY(device.Start({QStringLiteral("--silent")}));
    Client first(device.Port);
    QVERIFY(first.Connected());
    first.Send(Greeting + StateRequest);
    QVERIFY(device.WaitForLine(QStringLiteral("rx %1 greeting").arg(Hex(Greeting))));
    QVERIFY(device.WaitForLine(QStringLiteral("rx %1 state-request").arg(Hex(StateRequest))));
    // A reply would have been written before the line after it was printed; the close that a
    // second client brings about comes after it on the wire.
    Client second(device.Port);
    QVERIFY(second.Connected());
    QVERIFY(first.WaitForClose());
    QCOMPARE(Hex(first.Received), QString());
    QVERIFY(!device.Stop().join('\n').contains(QLatin1String("tx ")));
}

void TestKv3Device::closeAfterGreetingCloses()
{
    Device device;
    QVERIFY(device.Start({QStringLiteral("--close-after-greeting")}));
    Client client(device.Port);
    QVERIFY(client.Connected());
    client.Send(Greeting);
    QVERIFY(client.WaitForClose());
    QCOMPARE(Hex(client.Received), QString());
}

void TestKv3Device::closeOnTheStateRequest_data()
{
    QTest::addColumn<QString>("option");
    QTest::addColumn<int>("frameBytes"); // of the state frame sent before the close
    QTest::newRow("in the middle of the frame") << QStringLiteral("--close-mid-frame") << 100;
    QTest::newRow("after the whole frame") << QStringLiteral("--close-after-state-frame") << 198;
}

// The handshake goes as usual; the state request gets the frame or its start, then the close.
void TestKv3Device::closeOnTheStateRequest()
{
    QFETCH(QString, option);
    QFETCH(int, frameBytes);
    Device device;
    QVERIFY(device.Start({option}));
    Client client(device.Port);
    QVERIFY(client.Connected());
    client.Send(Greeting);
    QVERIFY(client.WaitForBytes(4));
    client.Send(StateRequest);
    QVERIFY(client.WaitForClose());
    QCOMPARE(Hex(client.Received), Hex(Reply + StateFrame(InitialBlock()).left(frameBytes)));
}

void TestKv3Device::quietPrintsOnlyListeningAndStopsOnSignal()
{
    Device device;
    QVERIFY(device.Start({QStringLiteral("--quiet")}));
    Client client(device.Port);
    QVERIFY(client.Connected());
    client.Send(Greeting);
    QVERIFY(client.WaitForBytes(4));
    const QStringList lines = device.Stop();
    QCOMPARE(lines.size(), 1);
    QVERIFY(lines.first().startsWith(QLatin1String("listening ")));
    QCOMPARE(device.Process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(device.Process.exitCode(), 0);
}

QTEST_GUILESS_MAIN(TestKv3Device)
#include "tests/device/tst_kv3_device.moc"
