/*
 * Keeps the mixing values in the same layout the wire uses, so Apply only has to store into one
 * field and StateFrame can copy the whole block as raw bytes behind a short head.
 */
#include "tools/kv3-device/device_state.h"

#include "protocol/wire.h"

#include <cstring>

DeviceState::DeviceState()
{
    for (int row = 0; row < 8; ++row) {
        // Row 3, column 3 is index 27 and gets 0; its neighbour 28 gets OffLevel.
        for (int column = 0; column < 8; ++column)
            m_Values.CrosspointLevels[row * 8 + column] = row == column ? 0 : OffLevel;
    }
}

void DeviceState::Apply(const DeviceCommand &command)
{
    using Kind = DeviceCommand::Kind;
    switch (command.What) {
    case Kind::Crosspoint:
        // Eight inputs per channel: channel 2, input 5 lands at index 21.
        m_Values.CrosspointLevels[command.Channel * 8 + command.Input] = command.Level;
        break;
    case Kind::InMute:
        m_Values.InMutes[command.Channel] = command.Muted ? 1 : 0;
        break;
    case Kind::OutMute:
        m_Values.OutMutes[command.Channel] = command.Muted ? 1 : 0;
        break;
    case Kind::InLevel:
        m_Values.InLevels[command.Channel] = command.Level;
        break;
    case Kind::OutLevel:
        m_Values.OutLevels[command.Channel] = command.Level;
        break;
    case Kind::Greeting:
    case Kind::StateRequest:
    case Kind::Unknown:
        break;
    }
}

QByteArray DeviceState::StateFrame() const
{
    QByteArray frame;
    // The head is 6 bytes: two of header, one word count and three zeros.
    frame.reserve(qsizetype(StateFrameHeadSize) + qsizetype(StateBlockSize));
    frame.append(char(StateHeader[0]));
    frame.append(char(StateHeader[1]));
    frame.append(char(StateBlockWordCount));
    frame.append(3, '\0'); // two unused bytes, then page 0
    // The block is little-endian in memory as on the wire.
    frame.append(reinterpret_cast<const char *>(&m_Values), qsizetype(sizeof m_Values));
    return frame;
}
