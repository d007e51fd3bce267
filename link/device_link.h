#pragma once

#include "link/command_frame.h"
#include "link/link_settings.h"
#include "winsock/winsock.h"

#include <QByteArrayView>
#include <QObject>
#include <QString>

#include <cstdint>

class LinkView;

// Where the link connects; the program uses the built-in defaults.
struct LinkSettings
{
    QString Address = QString::fromLatin1(DeviceAddress);
    quint16 Port = DevicePort;
};

// The one connection to the device: the send path of every command frame, the greeting and
// handshake, and the collection of the device's state frames into Module1::StateBlock.
// Everything runs on the thread that owns it, one event at a time.
class DeviceLink : public QObject
{
    Q_OBJECT

public:
    explicit DeviceLink(LinkView &view, LinkSettings settings = {}, QObject *parent = nullptr);

    Winsock WskMatrix;

    // Sets up WskMatrix for the configured address and port, starts connecting and enables
    // TimerLink, so that a link that never answers is reported.
    void OpenLink();

    // Build TxFrame from Module1::CommandRecord with the link or the parameter header and hand
    // it to the socket, or drop it while SendFailed is set. Neither reports anything back.
    // A frame the socket refuses before its Connect event has been seen is only dropped; one
    // refused after it fails the send path for good, hides the badge and enables TimerLink.
    // The device closing the connection, or the connection breaking, does the same.
    void CopydatatoComm1();
    void CopydatatoComm();

    void SendLinkGreeting();
    void SendStateRequest();

    // Handlers of the socket's Connect and DataArrival events and of TimerLink's tick.
    void StartHandshake();
    void ReceiveDeviceData(qint64 bytesTotal);
    void ReportLinkError();

    // The bytes of one receive event, as GetData returned them. The seam through which tests,
    // benchmarks and the fuzzer drive the receive path without a socket. The bytes may be cut
    // anywhere and be of any length; a handshake reply is acted on once per call.
    void ProcessReceivedBytes(QByteArrayView bytes);

    bool InFrame() const { return m_Progress.InFrame; }
    int16_t RxCount() const { return m_Progress.RxCount; }
    bool SendFailed() const { return m_Progress.SendFailed; }
    const CommandFrame &TxFrame() const { return m_Progress.TxFrame; }

    // Exists for the fuzzer, which runs every input on one link: puts TxFrame, SendFailed and
    // the receive state back exactly as a new link has them. Only for a link that was never
    // opened, whose socket has nothing to put back.
    void Reset();

private:
    void SendFrame(const uint8_t (&header)[2]);
    // Once the Connect event has been seen, fails the send path for good, once.
    void FailSendPath();
    // Takes the bytes of a state frame being collected from the front of data; returns how many.
    std::size_t CollectFrameBytes(const uint8_t *data, std::size_t size);
    void CompleteStateFrame();
    void ApplyStateFrame();
    void AnswerHandshakeReply();

    // All that the send path and the receive path change, with the values a new link starts
    // from, in one value so that Reset() puts all of it back.
    struct Progress
    {
        CommandFrame TxFrame{};
        bool SendFailed = false;
        bool ConnectSeen = false;

        // The state frame being collected, after its two header bytes: byte 0 is WordCount,
        // byte 3 the Page, the words from byte 4 on. One frame fills at most 2 * 255 + 4 bytes.
        bool InFrame = false;
        uint8_t RxFrame[601]{};
        int16_t RxCount = 0;
        // The last four bytes seen outside a state frame, newest in the low byte, so that a
        // header or a handshake reply cut between two receive events is still recognised.
        // Neither holds a zero byte, so an emptied (zero) window never matches.
        uint32_t IdleWindow = 0;
    };

    LinkView &m_View;
    const LinkSettings m_Settings;
    Progress m_Progress;
};
