#pragma once

#include "frm_matrix.h"
#include "module1.h"
#include "module1_panel.h"
#include "msg_box.h"
#include "protocol.h"

#include <QByteArray>
#include <QStringList>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

#include <cstring>
#include <memory>

// Bytes written as blank-separated hexadecimal pairs, as the frame tables write them.
inline QByteArray Hex(const char *text)
{
    return QByteArray::fromHex(QByteArray(text).replace(' ', ""));
}

// A whole state frame carrying the block, as the device sends it.
inline QByteArray StateFrame(const StateBlockType &block, uint8_t page = 0)
{
    QByteArray frame;
    frame.append(char(StateHeader[0])).append(char(StateHeader[1]));
    frame.append(char(StateBlockWordCount)).append('\0').append('\0').append(char(page));
    frame.append(reinterpret_cast<const char *>(&block), int(sizeof block));
    return frame;
}

// The module-wide model outlives every window; each test starts from the state at start-up.
inline void ResetModel()
{
    Module1::StateBlock = {};
    Module1::CommandRecord = {};
    Module1::SelectedFader = 0;
}

// A device on 127.0.0.1 that records every byte the panel sends it and answers nothing.
class PeerDevice
{
public:
    PeerDevice() { QVERIFY(m_server.listen(QHostAddress::LocalHost, 0)); }

    LinkSettings Settings() const { return {QStringLiteral("127.0.0.1"), m_server.serverPort()}; }

    bool WaitForConnection()
    {
        if (!m_socket && !m_server.waitForNewConnection(10000))
            return false;
        if (!m_socket)
            m_socket.reset(m_server.nextPendingConnection());
        return m_socket != nullptr;
    }

    // The next whole command frame the panel sent, or an empty array after a generous wait.
    QByteArray NextFrame()
    {
        if (!WaitForConnection())
            return {};
        const bool whole = QTest::qWaitFor(
            [this] {
                m_received += m_socket->readAll();
                return m_received.size() >= qsizetype(CommandFrameSize);
            },
            10000);
        if (!whole)
            return {};
        const QByteArray frame = m_received.left(CommandFrameSize);
        m_received.remove(0, frame.size());
        return frame;
    }

    // True when nothing more arrives for a short while; used only to show that a frame was
    // not sent, never to make a test pass by waiting.
    bool NothingMoreArrives()
    {
        QTest::qWait(200);
        m_received += m_socket->readAll();
        return m_received.isEmpty();
    }

private:
    QTcpServer m_server;
    std::unique_ptr<QTcpSocket> m_socket;
    QByteArray m_received;
};

// Message boxes are recorded, never shown.
inline QStringList &RecordedMessages()
{
    static QStringList messages;
    return messages;
}

inline void RecordMessageBoxes()
{
    RecordedMessages().clear();
    SetMsgBoxHandler([](const QString &prompt) { RecordedMessages().append(prompt); });
}
