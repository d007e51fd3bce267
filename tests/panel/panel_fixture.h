#pragma once

#include "frm_matrix.h"
#include "module1.h"
#include "module1_panel.h"
#include "msg_box.h"
#include "peer_device.h"
#include "protocol.h"
#include "reset_link_model.h"
#include "state_frames.h"

#include <QByteArray>
#include <QStringList>
#include <QTest>

#include <memory>

// Bytes written as blank-separated hexadecimal pairs, as the frame tables write them.
inline QByteArray Hex(const char *text)
{
    return QByteArray::fromHex(QByteArray(text).replace(' ', ""));
}

// The link's model and the window's fader selection, as at start-up.
inline void ResetModel()
{
    ResetLinkModel();
    Module1::SelectedFader = 0;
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
