#pragma once

#include <QtGlobal>

// What this process costs, read from /proc/self.

// The peak resident memory (VmHWM) in bytes, or -1 when it cannot be read.
qint64 PeakResidentBytes();
// Starts a new peak from the memory resident now; false when the system does not allow it.
bool ResetPeakResident();
// The CPU time used so far (user + system), in milliseconds.
qint64 CpuTimeMs();
