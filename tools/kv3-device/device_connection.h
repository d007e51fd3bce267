#pragma once

#include "tools/kv3-device/command_frame_parser.h"
#include "tools/kv3-device/device_command.h"
#include "tools/kv3-device/device_log.h"
#include "tools/kv3-device/device_options.h"
#include "tools/kv3-device/device_state.h"
#include "tools/kv3-device/outbox.h"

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

    QTcpSocket *m_Socket;
    DeviceState &m_State;
    const DeviceOptions &m_Options;
    DeviceLog &m_Log;
    CommandFrameParser m_Parser;
    Outbox m_Out;
    bool m_Closing = false;
};
