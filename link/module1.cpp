/*
 * Splits a Level into its two wire bytes and resets the shared link records.
 */
#include "link/module1.h"

#include <cmath>

namespace Module1 {

void ResetLinkState()
{
    StateBlock = StateBlockType{};
    CommandRecord = CommandRecordType{};
}

int32_t ToUnsignedWord(int32_t level)
{
    return level < 0 ? level + 65536 : level;
}

uint8_t LevelLowByte(int32_t level)
{
    return static_cast<uint8_t>(ToUnsignedWord(level) % 256);
}

uint8_t LevelHighByte(int32_t level)
{
    // Level -1000 becomes 64536, which gives high byte 252 and low byte 24.
    const double high = std::floor(ToUnsignedWord(level) / 256.0);
    return static_cast<uint8_t>(static_cast<int32_t>(high));
}

} // namespace Module1
