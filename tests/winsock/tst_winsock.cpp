/*
 * Drives a Winsock over loopback TCP against a QTcpServer in the same process and checks its
 * states, events and buffering. Fixture aims the socket at the listening server, ConnectBoth
 * brings up both ends, and a test then acts on one end and watches the other. Both ends live in
 * one thread, so Qt handles their events only while a test runs the event loop or blocks on a
 * socket; results that come later are therefore waited for, with a bound. Signal spies are
 * attached before the action whose events they count.
 */
#include "tests/support/free_port.h"
#include "winsock/read_buffer_limit.h"
#include "winsock/winsock.h"

#include <QHostAddress>
#include <QNetworkInterface>
#include <QPointer>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

namespace {
constexpr int WaitMs = 10000;
} // namespace

// How a connection or an attempt ends.
enum class End { PeerCloses, Refused, OwnClose };
Q_DECLARE_METATYPE(End)

// A listening peer on 127.0.0.1 and a Winsock aimed at it.
class Fixture
{
public:
    Fixture()
    {
        // With no port given the system picks a free one, so serverPort() has a value to pass on
        // only after listen().
        Server.listen(QHostAddress::LocalHost);
        Socket.SetRemoteHost(QStringLiteral("127.0.0.1"));
        Socket.SetRemotePort(Server.serverPort());
    }

    // Connects and returns the peer's end of the connection, or null.
    QTcpSocket *ConnectBoth()
    {
        Socket.Connect();
        // Blocks on the server alone. Connect has only begun the attempt at this point.
        if (!Server.waitForNewConnection(WaitMs))
            return nullptr;
        Peer = Server.nextPendingConnection();
        // The server can have the connection before Socket has handled its own side of it, so the
        // event loop runs until the state says connected.
        if (!QTest::qWaitFor([this] { return Socket.State() == sckConnected; }, WaitMs))
            return nullptr;
        return Peer;
    }

    QTcpServer Server;
    Winsock Socket;
    // The server owns the peer's socket; QPointer turns null should that socket be deleted.
    QPointer<QTcpSocket> Peer;
};

class TestWinsock : public QObject
{
    Q_OBJECT

private slots:
    void propertiesReadBack();
    void connectReachesConnected();
    void endOfConnectionShowsInState_data();
    void endOfConnectionShowsInState();
    void sendDataRefusedUnlessConnected_data();
    void sendDataRefusedUnlessConnected();
    void sendDataHandsOverExactBytesAtOnce();
    void getDataTakesAtMostTheLimitInOrder();
    void dataArrivalReportsEverythingWaiting();
    void unreadBytesStayWithinTheBound();
    void remoteHostIPIsThePeerWhileConnected();
    void localIPIsTheMachineNotLoopback();
};

void TestWinsock::propertiesReadBack()
{
    Winsock socket;
    // The constants are cast because QCOMPARE wants both values to be of one type.
    QCOMPARE(socket.Protocol(), int(sckTCPProtocol));
    QCOMPARE(socket.State(), int(sckClosed));
    socket.SetProtocol(sckUDPProtocol);
    socket.SetRemoteHost(QStringLiteral("127.0.0.1"));
    socket.SetRemotePort(9333);
    QCOMPARE(socket.Protocol(), int(sckUDPProtocol));
    QCOMPARE(socket.RemoteHost(), QStringLiteral("127.0.0.1"));
    QCOMPARE(socket.RemotePort(), 9333);
}

void TestWinsock::connectReachesConnected()
{
    Fixture f;
    // UDP is not offered: the connection is TCP all the same.
    f.Socket.SetProtocol(sckUDPProtocol);
    QSignalSpy connected(&f.Socket, &Winsock::Connected);
    f.Socket.Connect();
    // Connect returns before the connection is made.
    const int early = f.Socket.State();
    // Which of the two states is seen depends on how far the attempt has got, so either will do.
    QVERIFY2(early == sckResolvingHost || early == sckConnecting,
             qPrintable(QString::number(early)));
    QTRY_COMPARE_WITH_TIMEOUT(f.Socket.State(), int(sckConnected), WaitMs);
    // Waited for separately, so the test does not depend on the state and the event changing at
    // the same moment.
    QTRY_COMPARE_WITH_TIMEOUT(connected.count(), 1, WaitMs);
    // The event loop above may already have taken in the connection, and waiting would then look
    // for a second one.
    QVERIFY(f.Server.hasPendingConnections() || f.Server.waitForNewConnection(WaitMs));
}

void TestWinsock::endOfConnectionShowsInState_data()
{
    QTest::addColumn<End>("end");
    QTest::addColumn<int>("endState");
    QTest::addColumn<int>("closedEvents");
    QTest::addColumn<int>("errorEvents");
    // A close by the peer leaves the socket in sckClosing, not sckClosed; it is the Close() at the
    // end of the test that takes it there.
    QTest::newRow("peer closes") << End::PeerCloses << int(sckClosing) << 1 << 0;
    QTest::newRow("connection refused") << End::Refused << int(sckError) << 0 << 1;
    QTest::newRow("closed by Close") << End::OwnClose << int(sckClosed) << 0 << 0;
}

// The peer's close and a failed attempt raise their own event, once; Close() raises none.
void TestWinsock::endOfConnectionShowsInState()
{
    QFETCH(End, end);
    QFETCH(int, endState);
    QFETCH(int, closedEvents);
    QFETCH(int, errorEvents);
    Fixture f;
    QSignalSpy connected(&f.Socket, &Winsock::Connected);
    QSignalSpy closed(&f.Socket, &Winsock::Closed);
    QSignalSpy error(&f.Socket, &Winsock::Error);
    if (end == End::Refused) {
        // Replaces the port of the fixture's server, which is listening and would accept.
        const int port = FreePort();
        QVERIFY(port != 0);
        f.Socket.SetRemotePort(port);
        f.Socket.Connect();
    } else {
        QTcpSocket *peer = f.ConnectBoth();
        QVERIFY(peer);
        if (end == End::PeerCloses) {
            peer->close();
        } else {
            f.Socket.Close();
            // Waiting for the peer also runs the event loop, which gives a stray Closed or Error
            // time to turn up before the counts are compared with 0.
            QTRY_VERIFY2_WITH_TIMEOUT(peer->state() == QAbstractSocket::UnconnectedState,
                                      "the peer did not see the close", WaitMs);
        }
    }
    QTRY_COMPARE_WITH_TIMEOUT(f.Socket.State(), endState, WaitMs);
    // Waits for the sum, so an event of the wrong kind ends the wait at once and the two
    // comparisons below name it.
    QTRY_COMPARE_WITH_TIMEOUT(closed.count() + error.count(), closedEvents + errorEvents, WaitMs);
    QCOMPARE(closed.count(), closedEvents);
    QCOMPARE(error.count(), errorEvents);
    // A refused attempt must not raise Connected even for a moment.
    QCOMPARE(connected.count(), end == End::Refused ? 0 : 1);
    // Close() also has to work from sckClosing, sckError and sckClosed, and to leave the event
    // counts as they were.
    f.Socket.Close();
    QCOMPARE(f.Socket.State(), int(sckClosed));
    QCOMPARE(closed.count() + error.count(), closedEvents + errorEvents);
}

void TestWinsock::sendDataRefusedUnlessConnected_data()
{
    QTest::addColumn<QString>("stage");
    QTest::newRow("never connected") << QStringLiteral("never");
    QTest::newRow("peer closed") << QStringLiteral("peer closed");
    QTest::newRow("closed by Close") << QStringLiteral("closed");
}

void TestWinsock::sendDataRefusedUnlessConnected()
{
    QFETCH(QString, stage);
    Fixture f;
    if (stage != QLatin1String("never")) {
        QTcpSocket *peer = f.ConnectBoth();
        QVERIFY(peer);
        if (stage == QLatin1String("peer closed")) {
            peer->close();
            // Until the close has been noticed the state is still connected and SendData might
            // accept the bytes. Close() in the other branch takes effect at once and needs no
            // wait.
            QTRY_COMPARE_WITH_TIMEOUT(f.Socket.State(), int(sckClosing), WaitMs);
        } else {
            f.Socket.Close();
        }
    }
    QVERIFY(!f.Socket.SendData(QByteArray("\x5C\xBF", 2)));
}

void TestWinsock::sendDataHandsOverExactBytesAtOnce()
{
    Fixture f;
    QTcpSocket *peer = f.ConnectBoth();
    QVERIFY(peer);
    // The loop fills it with 19 different values, from 240 down to 114, so a byte lost, swapped or
    // changed by its sign shows.
    QByteArray frame(19, '\0');
    for (int i = 0; i < frame.size(); ++i)
        frame[i] = char(0xF0 - i * 7);
    QVERIFY(f.Socket.SendData(frame));
    // The peer waits on its own socket only, so the bytes must have left without help from
    // the event loop.
    QByteArray received;
    // TCP may deliver the frame in pieces. A timeout ends the loop with what has come, and the
    // comparison then prints the difference.
    while (received.size() < frame.size() && peer->waitForReadyRead(WaitMs))
        received += peer->readAll();
    QCOMPARE(received.toHex(' '), frame.toHex(' '));
}

void TestWinsock::getDataTakesAtMostTheLimitInOrder()
{
    Fixture f;
    QTcpSocket *peer = f.ConnectBoth();
    QVERIFY(peer);
    QSignalSpy arrival(&f.Socket, &Winsock::DataArrival);
    peer->write("0123456789");
    peer->flush();
    // The bytes may come in several events, so the last total counts, not the number of events.
    QTRY_VERIFY_WITH_TIMEOUT(!arrival.isEmpty() && arrival.last().at(0).toLongLong() == 10, WaitMs);
    // Taking 4 of the 10 bytes leaves 6. A limit of 0 takes nothing rather than everything, a
    // limit of 100 gives the 6 that are left, and an empty buffer gives an empty array.
    QCOMPARE(f.Socket.GetData(4), QByteArray("0123"));
    QCOMPARE(f.Socket.GetData(0), QByteArray());
    QCOMPARE(f.Socket.GetData(100), QByteArray("456789"));
    QCOMPARE(f.Socket.GetData(100), QByteArray());
}

void TestWinsock::dataArrivalReportsEverythingWaiting()
{
    Fixture f;
    QTcpSocket *peer = f.ConnectBoth();
    QVERIFY(peer);
    QSignalSpy arrival(&f.Socket, &Winsock::DataArrival);
    // Nobody reads between the two writes: the second arrival counts both.
    peer->write("abc");
    peer->flush();
    QTRY_VERIFY_WITH_TIMEOUT(!arrival.isEmpty() && arrival.last().at(0).toLongLong() == 3, WaitMs);
    peer->write("defg");
    peer->flush();
    // The argument is the total waiting and not what is new: 3 unread bytes and 4 more make 7.
    QTRY_VERIFY_WITH_TIMEOUT(arrival.last().at(0).toLongLong() == 7, WaitMs);
    QCOMPARE(f.Socket.GetData(arrival.last().at(0).toLongLong()), QByteArray("abcdefg"));
}

void TestWinsock::unreadBytesStayWithinTheBound()
{
    Fixture f;
    QTcpSocket *peer = f.ConnectBoth();
    QVERIFY(peer);
    constexpr qint64 FloodSize = 8 * 1024 * 1024;
    QByteArray flood(FloodSize, '\0');
    // The values repeat every 251 bytes, a prime number, so a lost or doubled piece whose size is
    // a power of two shifts the pattern and shows in the final comparison.
    for (qint64 i = 0; i < FloodSize; ++i)
        flood[i] = char(i * 131 % 251);
    qint64 mostWaiting = 0;
    // Keeps the highest total over the whole test, so the check after the reading covers the
    // refilled buffer as well.
    connect(&f.Socket, &Winsock::DataArrival, this,
            [&mostWaiting](qint64 total) { mostWaiting = qMax(mostWaiting, total); });
    peer->write(flood);

    // Nobody reads: the buffer fills up to its bound and the peer is held back.
    QTRY_VERIFY_WITH_TIMEOUT(mostWaiting >= WinsockReadBufferLimit / 2, WaitMs);
    // Gives a buffer without a bound time to grow past the limit before the peak is checked.
    QTest::qWait(200);
    QVERIFY2(mostWaiting <= WinsockReadBufferLimit, qPrintable(QString::number(mostWaiting)));
    // What the peer could not hand to the system stays in its own write buffer, which shows that
    // the holding back reached the sender.
    QVERIFY(peer->bytesToWrite() > 0);

    // Reading lets the rest through, complete and in order.
    QByteArray received;
    QVERIFY(QTest::qWaitFor(
        [&] {
            // Each read makes room, and the event loop between two tries fills it again. Bytes
            // delivered twice would make received differ from flood.
            received += f.Socket.GetData(WinsockReadBufferLimit);
            return received.size() >= FloodSize;
        },
        60000));
    QVERIFY(mostWaiting <= WinsockReadBufferLimit);
    QVERIFY(received == flood);
}

void TestWinsock::remoteHostIPIsThePeerWhileConnected()
{
    Fixture f;
    // Empty before a connection and again after Close(), so an address from an earlier connection
    // does not linger.
    QCOMPARE(f.Socket.RemoteHostIP(), QString());
    QVERIFY(f.ConnectBoth());
    QCOMPARE(f.Socket.RemoteHostIP(), QStringLiteral("127.0.0.1"));
    f.Socket.Close();
    QCOMPARE(f.Socket.RemoteHostIP(), QString());
}

void TestWinsock::localIPIsTheMachineNotLoopback()
{
    bool machineHasAddress = false;
    const auto addresses = QNetworkInterface::allAddresses();
    for (const QHostAddress &address : addresses) {
        // Only IPv4 counts: a machine with nothing but IPv6 beside loopback is treated as having
        // no address.
        if (address.protocol() == QAbstractSocket::IPv4Protocol && !address.isLoopback())
            machineHasAddress = true;
    }
    Winsock socket;
    const QString local = socket.LocalIP();
    if (!machineHasAddress) {
        // Loopback is the fallback when there is nothing else. QSKIP then leaves the function, as
        // the checks below need a real address.
        QCOMPARE(local, QStringLiteral("127.0.0.1"));
        QSKIP("no non-loopback IPv4 address on this machine");
    }
    const QHostAddress address(local);
    QCOMPARE(address.protocol(), QAbstractSocket::IPv4Protocol);
    QVERIFY2(!address.isLoopback(), qPrintable(local));
    // The address must belong to an interface of this machine, not merely look like a valid one.
    QVERIFY(addresses.contains(address));

    // A device on 127.0.0.1 is not taken for the machine talking to itself.
    Fixture f;
    QVERIFY(f.ConnectBoth());
    QVERIFY(f.Socket.RemoteHostIP() != f.Socket.LocalIP());
}

QTEST_GUILESS_MAIN(TestWinsock)
#include "tests/winsock/tst_winsock.moc"
