/*
 * Compares raw memory, so padding would count too; toString returns an allocated array that QTest
 * frees.
 */
#include "tests/support/state_block_comparison.h"

#include "tests/support/bytes_of.h"

#include <QtTest/qtestcase.h>

#include <cstring>

bool operator==(const StateBlockType &a, const StateBlockType &b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

char *toString(const StateBlockType &block)
{
    return QTest::toString(BytesOf(block).toHex(' '));
}
