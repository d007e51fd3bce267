#pragma once

#include "forms/msg_box.h"
#include "link/module1.h"
#include "panel/frm_matrix.h"
#include "panel/module1_panel.h"
#include "protocol/wire.h"
#include "tests/support/bytes_of.h"
#include "tests/support/peer_device.h"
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
