#include "tools/kv3-device/device_server.h"

#include "tools/kv3-device/device_connection.h"

#include <QTcpSocket>

#include <cstdio>

DeviceServer::DeviceServer(const DeviceOptions &options, DeviceLog &log, QObject *parent)
    : QObject(parent), Options(options), Log(log)
{
    connect(&Server, &QTcpServer::newConnection, this, &DeviceServer::Accept);
}

bool DeviceServer::Listen()
{
    if (!Server.listen(Options.Address, Options.Port)) {
        std::fprintf(stderr, "kv3-device: cannot listen on %s:%u: %s\n",
                     qPrintable(Options.Address.toString()), unsigned(Options.Port),
                     qPrintable(Server.errorString()));
        return false;
    }
    Log.Listening(Server.serverAddress().toString(), Server.serverPort());
    return true;
}

void DeviceServer::Accept()
{
    while (QTcpSocket *socket = Server.nextPendingConnection()) {
        if (Current) {
            Current->Drop();
            Current->deleteLater();
        }
        auto *connection = new DeviceConnection(socket, State, Options, Log, this);
        connect(connection, &DeviceConnection::Finished, connection, &QObject::deleteLater);
        Current = connection;
    }
}
