#pragma once

#include "link/module1.h"

#include <cstdint>

// One fill per command kind. Each writes the Prefix and exactly the Payload elements that its
// kind sets; every other element keeps what an earlier command left in it, and goes on the wire
// with that value. Channels, rows and columns are 0..7; levels are made into their two bytes by
// Module1::LevelLowByte and Module1::LevelHighByte.

// Link commands, sent with the LinkHeader.
void FillGreeting(CommandRecordType &record);
void FillStateRequest(CommandRecordType &record);

// Panel commands, sent with the ParamHeader. row is the output, column the input channel.
void FillCrosspoint(CommandRecordType &record, int16_t row, int16_t column, int32_t level);
void FillInMute(CommandRecordType &record, int16_t channel, int16_t muted);
void FillOutMute(CommandRecordType &record, int16_t channel, int16_t muted);
void FillInLevel(CommandRecordType &record, int16_t channel, int32_t level);
void FillOutLevel(CommandRecordType &record, int16_t channel, int32_t level);
