#pragma once

#include "tools/kv3-device/device_log.h"
#include "tools/kv3-device/device_options.h"
#include "tools/kv3-device/device_state.h"

#include <QObject>
#include <QPointer>
#include <QTcpServer>

class DeviceConnection;

// Listens for the panel. One client at a time: a new connection replaces the old one, and
// the device state lives on from one client to the next.
class DeviceServer : public QObject
{
    Q_OBJECT

public:
    DeviceServer(const DeviceOptions &options, DeviceLog &log, QObject *parent = nullptr);

    // Starts listening and prints the listening line; false (with the reason on stderr) when
    // the address cannot be taken.
    bool Listen();

private:
    void Accept();

    const DeviceOptions &m_Options;
    DeviceLog &m_Log;
    DeviceState m_State;
    QTcpServer m_Server;
    QPointer<DeviceConnection> m_Current;
};
