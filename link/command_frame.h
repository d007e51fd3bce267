#pragma once

#include "link/module1.h"
#include "protocol/wire.h"

#include <array>
#include <cstdint>

// The 19 bytes sent for every command: header, Prefix, two zero bytes, Payload elements 0..9,
// one zero byte.
using CommandFrame = std::array<uint8_t, CommandFrameSize>;

// Writes the header, the Prefix and Payload elements 0..9 (each narrowed to its low byte) into
// frame. Bytes 6, 7 and 18 are never written, so a frame that starts zeroed keeps them 0x00.
void BuildCommandFrame(CommandFrame &frame, const uint8_t (&header)[2],
                       const CommandRecordType &record);
