#pragma once

#include <bit>
#include <cstdint>

// Levels are hundredths of a decibel.
inline constexpr int16_t OffLevel = -8000;
inline constexpr int16_t MaxLevel = 2000;

// The device's mixing state: five arrays that follow one another with nothing between them,
// so that one 192-byte copy of a state frame's words fills all of them.
struct StateBlockType
{
    int16_t InMutes[8];
    int16_t InLevels[8];
    int16_t OutMutes[8];
    int16_t OutLevels[8];
    int16_t CrosspointLevels[64];
};
static_assert(sizeof(StateBlockType) == 192, "the state block is 192 bytes on the wire");
// The wire is little-endian and the block is copied byte for byte.
static_assert(std::endian::native == std::endian::little);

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

// The 16-bit two's-complement pattern of a Level: 65536 added to a negative value.
int32_t ToUnsignedWord(int32_t level);

// The two bytes a Level goes on the wire as, low byte first: U mod 256 and U / 256 rounded
// down, U being ToUnsignedWord(level). Each keeps only its low byte, which for every Level
// that fits into 16 bits is the whole value.
uint8_t LevelLowByte(int32_t level);
uint8_t LevelHighByte(int32_t level);
} // namespace Module1
