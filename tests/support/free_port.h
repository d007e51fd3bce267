#pragma once

#include <QtGlobal>

// A port of 127.0.0.1 that nobody listens on: it was free a moment ago and is closed again.
// 0 when the system gave none.
quint16 FreePort();
