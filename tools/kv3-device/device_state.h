#pragma once

#include "protocol/state_block.h"
#include "tools/kv3-device/device_command.h"

#include <QByteArray>

// The stand-in's mixing state: the diagonal crosspoints on and all others off, every level
// 0 dB and nothing muted until commands change it.
class DeviceState
{
public:
    DeviceState();

    // Panel commands change one value; the others leave the state alone.
    void Apply(const DeviceCommand &command);

    // The 198-byte state frame of page 0 that carries the block.
    QByteArray StateFrame() const;

    const StateBlockType &Block() const { return m_Values; }

private:
    StateBlockType m_Values{};
};
