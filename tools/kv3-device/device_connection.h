#pragma once

#include "command_frame_parser.h"
#include "device_command.h"
#include "device_log.h"
#include "device_options.h"
#include "device_state.h"
#include "outbox.h"

#include <QObject>

class QTcpSocket;

// One client: prints each frame it sends, applies panel commands to the shared state and
// answers the greeting and the state request, or misbehaves as the options say.
class DeviceConnection : public QObject
{
    Q_OBJECT

public:
    // Takes the socket over as a child.
    DeviceConnection(QTcpSocket *socket, DeviceState &state, const DeviceOptions &options,
                     DeviceLog &log, QObject *parent = nullptr);

    // Ends the connection at once, for a client that replaces this one.
    void Drop();

signals:
    void Finished();

private:
    void ReadWaiting();
    void Handle(const CommandFrameBytes &frame);
    void ReplyToGreeting();
    void ReplyToStateRequest();
    void Close();

    QTcpSocket *Socket;
    DeviceState &State;
    const DeviceOptions &Options;
    DeviceLog &Log;
    CommandFrameParser Parser;
    Outbox Out;
    bool Closing = false;
};
