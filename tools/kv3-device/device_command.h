#pragma once

#include "tools/kv3-device/command_frame_parser.h"

#include <QString>

#include <cstdint>

// What one command frame asks of the device.
struct DeviceCommand
{
    enum class Kind {
        Greeting,
        StateRequest,
        Crosspoint,
        InMute,
        OutMute,
        InLevel,
        OutLevel,
        Unknown
    };

    Kind What = Kind::Unknown;
    int Channel = 0; // the output of a crosspoint
    int Input = 0;   // crosspoints only
    int16_t Level = 0;
    bool Muted = false;
};

// Reads a frame by its header, Prefix and the command codes in P0 and P2. A channel or input
// outside 0..7, or a mute state other than 0 or 1, makes it Unknown. Bytes a command does not
// use are not looked at.
DeviceCommand DecodeCommand(const CommandFrameBytes &frame);

// The meaning as the device prints it, e.g. "crosspoint out=1 in=2 level=-8000".
QString DescribeCommand(const DeviceCommand &command);
