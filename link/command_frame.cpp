/*
 * Copies a command record into its places in the caller's frame, leaving the remaining bytes as
 * they were.
 */
#include "link/command_frame.h"

namespace {
constexpr std::size_t PrefixOffset = 2;
constexpr std::size_t PayloadOffset = 8;
constexpr std::size_t SentPayloadElements = 10;
} // namespace

void BuildCommandFrame(CommandFrame &frame, const uint8_t (&header)[2],
                       const CommandRecordType &record)
{
    frame[0] = header[0];
    frame[1] = header[1];
    for (std::size_t n = 0; n < 4; ++n)
        frame[PrefixOffset + n] = record.Prefix[n];
    // The cast keeps the low 8 bits, so 258 goes out as 2.
    for (std::size_t n = 0; n < SentPayloadElements; ++n)
        frame[PayloadOffset + n] = static_cast<uint8_t>(record.Payload[n]);
}
