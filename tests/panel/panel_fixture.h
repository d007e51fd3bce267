#pragma once

#include "forms/msg_box.h"
#include "link/module1.h"
#include "panel/frm_matrix.h"
#include "panel/module1_panel.h"
#include "protocol/wire.h"
#include "tests/support/bytes_of.h"
#include "tests/support/peer_device.h"
#include "tests/support/state_block_comparison.h"
#include "tests/support/state_frames.h"

#include <QByteArray>
#include <QStringList>
#include <QTest>

#include <memory>

// Bytes written as blank-separated hexadecimal pairs, as the frame tables write them.
inline QByteArray Hex(const char *text)
{
    return QByteArray::fromHex(QByteArray(text).replace(' ', ""));
}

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

// What each test of the window on a peer starts from: the module data as at start-up, message
// boxes recorded, a fresh recording peer on 127.0.0.1 and a new window that links to it once
// shown. The test ends the window before the peer.
inline void NewWindowOnPeer(std::unique_ptr<PeerDevice> &peer, std::unique_ptr<FrmMatrix> &window)
{
    Module1::ResetPanelState();
    RecordMessageBoxes();
    peer = std::make_unique<PeerDevice>();
    window = std::make_unique<FrmMatrix>(peer->Settings());
}
