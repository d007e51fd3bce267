/*
 * Turns each kind of command into a prefix and payload elements of the caller's record, for
 * BuildCommandFrame to lay out as bytes. Panel commands share FillPanelHead, and the input and
 * output variants differ only in the code they pass down. A filler writes just its own elements,
 * so a reused record keeps the rest from earlier commands.
 */
#include "link/command_kinds.h"

#include "protocol/wire.h"

#include <algorithm>
#include <array>

namespace {

using PrefixBytes = std::array<uint8_t, 4>;
constexpr PrefixBytes GreetingPrefix = {0x00, 0x00, 0x01, 0x00};
constexpr PrefixBytes StateRequestPrefix = {0x04, 0x11, 0x01, 0x00};
constexpr PrefixBytes PanelPrefix = {0x08, 0x11, 0x01, 0x00};

void SetPrefix(CommandRecordType &record, const PrefixBytes &prefix)
{
    std::copy(prefix.begin(), prefix.end(), record.Prefix);
}

// The elements every panel command shares: its codes in 0 and 2, its channel in 4.
void FillPanelHead(CommandRecordType &record, uint8_t code, uint8_t kind, int16_t channel)
{
    SetPrefix(record, PanelPrefix);
    record.Payload[0] = code;
    record.Payload[2] = kind;
    record.Payload[4] = channel;
}

void FillMute(CommandRecordType &record, uint8_t code, int16_t channel, int16_t muted)
{
    FillPanelHead(record, code, KindMute, channel);
    // Any nonzero value counts as muted, so -1 goes out as 1. Element 7 is cleared because
    // FillLevel leaves a level's high byte there.
    record.Payload[6] = muted ? 1 : 0;
    record.Payload[7] = 0;
}

void FillLevel(CommandRecordType &record, uint8_t code, int16_t channel, int32_t level)
{
    FillPanelHead(record, code, KindLevel, channel);
    record.Payload[6] = Module1::LevelLowByte(level);
    record.Payload[7] = Module1::LevelHighByte(level);
}

} // namespace

void FillGreeting(CommandRecordType &record)
{
    SetPrefix(record, GreetingPrefix);
    // Element 9 is left as it is: the greeting carries whatever the last crosspoint left there.
    std::fill(record.Payload, record.Payload + 9, int16_t{0});
    // Set after the fill, which would clear it.
    record.Payload[0] = CodeGreeting;
}

void FillStateRequest(CommandRecordType &record)
{
    SetPrefix(record, StateRequestPrefix);
    record.Payload[0] = CodeStateRequest;
    record.Payload[2] = 0;
    record.Payload[4] = 0;
    record.Payload[6] = 0;
}

void FillCrosspoint(CommandRecordType &record, int16_t row, int16_t column, int32_t level)
{
    FillPanelHead(record, CodeCrosspoint, KindMute, row);
    // The column takes element 6, so the level goes in 8 and 9 instead of 6 and 7.
    record.Payload[6] = column;
    record.Payload[8] = Module1::LevelLowByte(level);
    record.Payload[9] = Module1::LevelHighByte(level);
}

void FillInMute(CommandRecordType &record, int16_t channel, int16_t muted)
{
    FillMute(record, CodeInMute, channel, muted);
}

// Shares CodeOutput with FillOutLevel; the kind in element 2 tells them apart.
void FillOutMute(CommandRecordType &record, int16_t channel, int16_t muted)
{
    FillMute(record, CodeOutput, channel, muted);
}

void FillInLevel(CommandRecordType &record, int16_t channel, int32_t level)
{
    FillLevel(record, CodeInLevel, channel, level);
}

void FillOutLevel(CommandRecordType &record, int16_t channel, int32_t level)
{
    FillLevel(record, CodeOutput, channel, level);
}
