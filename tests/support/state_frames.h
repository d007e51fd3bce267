#pragma once

#include "protocol/state_block.h"
#include "tests/support/bytes_of.h"

#include <QByteArray>
#include <QList>

#include <cstring>

// State frames and blocks as the device sends them.

// A block whose every value differs, so that a copy from the wrong offset shows.
inline StateBlockType PatternBlock(int seed)
{
    StateBlockType block;
    auto *values = reinterpret_cast<int16_t *>(&block);
    for (int k = 0; k < 96; ++k)
        values[k] = int16_t(seed * 1000 + k * 37 - 4000);
    return block;
}

inline StateBlockType BlockFromBytes(const QByteArray &bytes)
{
    StateBlockType block;
    std::memcpy(&block, bytes.constData(), sizeof block);
    return block;
}

// 5D BE, WordCount, two bytes nobody reads, Page, then WordCount words: the block's bytes
// first, then words that follow it (or the block cut short when WordCount is below 96).
inline QByteArray StateFrame(const StateBlockType &block, uint8_t page = 0, uint8_t wordCount = 96,
                             const QByteArray &unread = QByteArray(2, '\0'))
{
    QByteArray words = BytesOf(block);
    for (int n = 96; n < wordCount; ++n) {
        words += char(0xA0 + n % 16);
        words += char(n);
    }
    words.truncate(2 * wordCount);
    return QByteArray("\x5D\xBE") + char(wordCount) + unread + char(page) + words;
}

// Cuts the bytes into receive events at the given offsets.
inline QList<QByteArray> CutAt(const QByteArray &bytes, const QList<int> &offsets)
{
    QList<QByteArray> events;
    int from = 0;
    for (int at : offsets) {
        events << bytes.mid(from, at - from);
        from = at;
    }
    events << bytes.mid(from);
    return events;
}

inline QList<QByteArray> CutEvery(const QByteArray &bytes, int size)
{
    QList<QByteArray> events;
    for (int from = 0; from < bytes.size(); from += size)
        events << bytes.mid(from, size);
    return events;
}
