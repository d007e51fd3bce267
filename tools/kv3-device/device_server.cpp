/*
 * Turns each accepted socket into a DeviceConnection that shares this server's state, options and
 * log. A connection deletes itself through its Finished signal, and m_Current is a QPointer, so it
 * reads as null after that.
 */
#include "tools/kv3-device/device_server.h"

#include "tools/kv3-device/device_connection.h"

#include <QTcpSocket>

#include <cstdio>

DeviceServer::DeviceServer(const DeviceOptions &options, DeviceLog &log, QObject *parent)
    : QObject(parent), m_Options(options), m_Log(log)
{
    connect(&m_Server, &QTcpServer::newConnection, this, &DeviceServer::Accept);
}

bool DeviceServer::Listen()
{
    if (!m_Server.listen(m_Options.Address, m_Options.Port)) {
        std::fprintf(stderr, "kv3-device: cannot listen on %s:%u: %s\n",
                     qPrintable(m_Options.Address.toString()), unsigned(m_Options.Port),
                     qPrintable(m_Server.errorString()));
        return false;
    }
    // Asked from the server, not the options, because port 0 lets the system pick one.
    m_Log.Listening(m_Server.serverAddress().toString(), m_Server.serverPort());
    return true;
}

void DeviceServer::Accept()
{
    // Several clients may be waiting; the last one taken stays.
    while (QTcpSocket *socket = m_Server.nextPendingConnection()) {
        if (m_Current) {
            m_Current->Drop();
            m_Current->deleteLater();
        }
        auto *connection = new DeviceConnection(socket, m_State, m_Options, m_Log, this);
        connect(connection, &DeviceConnection::Finished, connection, &QObject::deleteLater);
        m_Current = connection;
    }
}
