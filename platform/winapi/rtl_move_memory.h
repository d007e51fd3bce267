#pragma once

#include <cstddef>
#include <cstring>

// Copies length bytes from source to destination; the two may overlap.
inline void RtlMoveMemory(void *destination, const void *source, std::size_t length)
{
    std::memmove(destination, source, length);
}
