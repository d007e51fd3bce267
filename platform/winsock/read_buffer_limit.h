#pragma once

#include <QtGlobal>

// The most bytes a Winsock holds for its reader. A peer that sends while nobody reads is held
// back by TCP once this much is waiting, so memory stays bounded whatever the peer does.
inline constexpr qint64 WinsockReadBufferLimit = 64 * 1024;
