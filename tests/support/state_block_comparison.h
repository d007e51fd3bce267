#pragma once

#include "protocol/state_block.h"

#include <QMetaType>

// For QCOMPARE and test tables: two blocks are equal when every byte is, and a block prints
// as its bytes in hex.
bool operator==(const StateBlockType &a, const StateBlockType &b);
char *toString(const StateBlockType &block);

Q_DECLARE_METATYPE(StateBlockType)
