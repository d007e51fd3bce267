#pragma once

#include "link/device_link.h"

#include <QByteArray>
#include <QTcpServer>
#include <QTcpSocket>

#include <memory>

// A device on 127.0.0.1 that records every byte the panel sends it and answers nothing.
class PeerDevice
{
public:
    PeerDevice();

    LinkSettings Settings() const;

    bool WaitForConnection();

    // The next whole command frame the panel sent, or an empty array after a generous wait.
    QByteArray NextFrame();

    // Closes the device's end of the connection, as a device that goes away does.
    void CloseConnection();

    // True when nothing more arrives for a short while; used only to show that a frame was
    // not sent, never to make a test pass by waiting.
    bool NothingMoreArrives();

private:
    QTcpServer m_Server;
    std::unique_ptr<QTcpSocket> m_Socket;
    QByteArray m_Received;
};
