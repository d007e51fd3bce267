#pragma once

#include "protocol/state_block.h"

#include <cstdint>

// The parameters of the next command. Elements a command does not set keep what the
// previous command left in them, and go on the wire with that value.
struct CommandRecordType
{
    uint8_t Prefix[4];
    int16_t Payload[61];
};

namespace Module1 {
inline StateBlockType StateBlock{};
inline CommandRecordType CommandRecord{};

// Puts StateBlock and CommandRecord back to their start-up values. They outlive every link, so
// whatever runs one link after another (the tests, the benchmarks) starts each from here.
void ResetLinkState();

// The 16-bit two's-complement pattern of a Level: 65536 added to a negative value.
int32_t ToUnsignedWord(int32_t level);

// The two bytes a Level goes on the wire as, low byte first: U mod 256 and U / 256 rounded
// down, U being ToUnsignedWord(level). Each keeps only its low byte, which for every Level
// that fits into 16 bits is the whole value.
uint8_t LevelLowByte(int32_t level);
uint8_t LevelHighByte(int32_t level);
} // namespace Module1
