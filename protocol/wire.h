#pragma once

#include <array>
#include <cstdint>

// The bytes of the wire that both ends must agree on.

// Command frames: 19 bytes, two header bytes first.
inline constexpr std::size_t CommandFrameSize = 19;
inline constexpr uint8_t LinkHeader[2] = {0x5C, 0xBF};  // greeting and state request
inline constexpr uint8_t ParamHeader[2] = {0x5C, 0xBE}; // crosspoint, level and mute changes

// State frames from the device: 5D BE, WordCount, two bytes, Page, then WordCount words.
inline constexpr uint8_t StateHeader[2] = {0x5D, 0xBE};
inline constexpr std::size_t StateFrameHeadSize = 6;
inline constexpr std::size_t StateBlockSize = 192;
inline constexpr uint8_t StateBlockWordCount = 96;
inline constexpr uint8_t MaxStatePage = 3;

// The device's answer to the greeting. It holds neither 5D nor BE, so no part of it can be
// taken for a state header, also where it meets the bytes around it.
inline constexpr std::array<uint8_t, 4> HandshakeReply = {0x4B, 0x56, 0x33, 0x06};

// Command codes in Payload element 0 and element 2.
inline constexpr uint8_t CodeGreeting = 0x01;
inline constexpr uint8_t CodeStateRequest = 0x03;
inline constexpr uint8_t CodeCrosspoint = 0x09;
inline constexpr uint8_t CodeInMute = 0x02;
inline constexpr uint8_t CodeInLevel = 0x08;
inline constexpr uint8_t CodeOutput = 0x11; // output mute and output level
inline constexpr uint8_t KindMute = 0x02;   // element 2 of a mute or crosspoint command
inline constexpr uint8_t KindLevel = 0x01;  // element 2 of a level command
