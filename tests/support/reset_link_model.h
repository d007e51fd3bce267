#pragma once

#include "link/module1.h"

// The module-wide model outlives every link and window; each test starts from the state at
// start-up.
inline void ResetLinkModel()
{
    Module1::StateBlock = {};
    Module1::CommandRecord = {};
}
