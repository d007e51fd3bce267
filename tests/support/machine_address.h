#pragma once

// What a test or benchmark gives the link as the machine's own address, so that a peer on
// 127.0.0.1 counts as a device also on a machine whose only address is loopback. A
// documentation address: only compared as text, never reached.
inline constexpr char MachineAddress[] = "192.0.2.1";
