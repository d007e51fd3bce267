/*
 * Turns a raw command frame into a DeviceCommand and a command into a line of text. DecodeCommand
 * tells the commands apart by header and prefix first and passes panel frames on to
 * DecodePanelCommand, which goes by code and kind. Whatever does not match comes back as a default
 * DeviceCommand, whose kind is Unknown, so callers need no separate error path.
 */
#include "tools/kv3-device/device_command.h"

#include <algorithm>
#include <iterator>

namespace {
// Frame byte of Payload element n.
constexpr std::size_t P(std::size_t n)
{
    return 8 + n;
}

constexpr uint8_t GreetingPrefix[4] = {0x00, 0x00, 0x01, 0x00};
constexpr uint8_t StateRequestPrefix[4] = {0x04, 0x11, 0x01, 0x00};
constexpr uint8_t PanelPrefix[4] = {0x08, 0x11, 0x01, 0x00};

bool Starts(const CommandFrameBytes &frame, const uint8_t (&header)[2], const uint8_t (&prefix)[4])
{
    // The header fills frame bytes 0 and 1 and the prefix bytes 2 to 5; bytes 6 and 7 are not
    // compared.
    return std::equal(std::begin(header), std::end(header), frame.begin()) &&
           std::equal(std::begin(prefix), std::end(prefix), frame.begin() + 2);
}

int16_t LevelAt(const CommandFrameBytes &frame, std::size_t lowByte)
{
    // Low byte first, as two's complement: C0 E0 gives 0xE0C0 = 57536, which becomes -8000 as an
    // int16_t.
    return static_cast<int16_t>(frame[lowByte] | (frame[lowByte + 1] << 8));
}

bool IsChannel(int value)
{
    return value >= 0 && value < 8;
}

DeviceCommand DecodePanelCommand(const CommandFrameBytes &frame)
{
    using Kind = DeviceCommand::Kind;
    DeviceCommand command;
    command.Channel = frame[P(4)];
    const uint8_t code = frame[P(0)];
    const uint8_t kind = frame[P(2)];
    // The code alone is not enough: CodeOutput serves both output mutes and output levels, and
    // kind decides between them. A crosspoint also carries KindMute, although it sets a level.
    if (code == CodeCrosspoint && kind == KindMute) {
        command.What = Kind::Crosspoint;
        command.Input = frame[P(6)];
        command.Level = LevelAt(frame, P(8));
    } else if ((code == CodeInMute || code == CodeOutput) && kind == KindMute) {
        command.What = code == CodeInMute ? Kind::InMute : Kind::OutMute;
        // Tested before the conversion to bool, which would otherwise turn a value such as 2 into
        // a valid state.
        if (frame[P(6)] > 1)
            return {};
        command.Muted = frame[P(6)] == 1;
    } else if ((code == CodeInLevel || code == CodeOutput) && kind == KindLevel) {
        command.What = code == CodeInLevel ? Kind::InLevel : Kind::OutLevel;
        command.Level = LevelAt(frame, P(6));
    } else {
        return {};
    }
    // Input is still 0 for everything but a crosspoint, so one test serves all kinds.
    if (!IsChannel(command.Channel) || !IsChannel(command.Input))
        return {};
    return command;
}
} // namespace

DeviceCommand DecodeCommand(const CommandFrameBytes &frame)
{
    using Kind = DeviceCommand::Kind;
    DeviceCommand command;
    if (Starts(frame, LinkHeader, GreetingPrefix) && frame[P(0)] == CodeGreeting)
        command.What = Kind::Greeting;
    else if (Starts(frame, LinkHeader, StateRequestPrefix) && frame[P(0)] == CodeStateRequest)
        command.What = Kind::StateRequest;
    else if (Starts(frame, ParamHeader, PanelPrefix))
        command = DecodePanelCommand(frame);
    return command;
}

QString DescribeCommand(const DeviceCommand &command)
{
    using Kind = DeviceCommand::Kind;
    switch (command.What) {
    case Kind::Greeting:
        return QStringLiteral("greeting");
    case Kind::StateRequest:
        return QStringLiteral("state-request");
    case Kind::Crosspoint:
        // Channel and input are printed as they are in the frame, counted from 0.
        return QStringLiteral("crosspoint out=%1 in=%2 level=%3")
            .arg(command.Channel)
            .arg(command.Input)
            .arg(command.Level);
    case Kind::InMute:
    case Kind::OutMute:
        return QStringLiteral("%1 ch=%2 muted=%3")
            .arg(command.What == Kind::InMute ? "in-mute" : "out-mute")
            .arg(command.Channel)
            .arg(command.Muted ? 1 : 0);
    case Kind::InLevel:
    case Kind::OutLevel:
        return QStringLiteral("%1 ch=%2 level=%3")
            .arg(command.What == Kind::InLevel ? "in-level" : "out-level")
            .arg(command.Channel)
            .arg(command.Level);
    // Listed instead of a default label, so that a compiler can warn when a new Kind has no text
    // here.
    case Kind::Unknown:
        break;
    }
    return QStringLiteral("unknown");
}
