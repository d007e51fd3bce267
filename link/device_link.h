#pragma once

#include "command_frame.h"
#include "winsock.h"

#include <QByteArrayView>
#include <QObject>

class LinkView;

// The one connection to the device: the send path of every command frame, the greeting and
// handshake, and the collection of the device's state frames into Module1::StateBlock.
// Everything runs on the thread that owns it, one event at a time.
class DeviceLink : public QObject
{
    Q_OBJECT

public:
    explicit DeviceLink(LinkView &view, QObject *parent = nullptr);

    Winsock WskMatrix;

    // Sets up WskMatrix for DeviceAddress:DevicePort, starts connecting and starts TimerLink.
    void OpenLink();

    // Build TxFrame from Module1::CommandRecord with the link or the parameter header and hand
    // it to the socket, or drop it while SendFailed is set. Neither reports anything back.
    void CopydatatoComm1();
    void CopydatatoComm();

    void SendLinkGreeting();
    void SendStateRequest();

    // Handlers of the socket's Connect and DataArrival events and of TimerLink's tick.
    void StartHandshake();
    void ReceiveDeviceData(qint64 bytesTotal);
    void ReportLinkError();

    // The bytes of one receive event, as GetData returned them. The seam through which tests,
    // benchmarks and the fuzzer drive the receive path without a socket.
    void ProcessReceivedBytes(QByteArrayView bytes);

    bool SendFailed() const;
    const CommandFrame &TxFrame() const;

    // To be completed by the implementation: receive state (InFrame, RxFrame, RxCount, ...).
};
