/*
 * Port 0 makes the system choose, and returning closes the server.
 */
#include "tests/support/free_port.h"

#include <QTcpServer>

quint16 FreePort()
{
    QTcpServer server;
    if (!server.listen(QHostAddress::LocalHost, 0))
        return 0;
    return server.serverPort();
}
