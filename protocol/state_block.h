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
