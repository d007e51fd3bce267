#pragma once

#include "link/device_link.h"
#include "tests/support/machine_address.h"
#include "tests/support/recording_view.h"

#include <QTimer>

// A recording view whose TimerLink is a real 1000 ms timer that reports through the link, as
// the window's does, and the link to 127.0.0.1 that reports to it. The link's LocalIP is
// MachineAddress, so that the peer on 127.0.0.1 is a device also on a machine with loopback
// only; a test of the machine talking to itself sets LocalIP to the peer's address.
class TimerView : public RecordingView
{
public:
    explicit TimerView(quint16 port);

    void SetLinkTimerEnabled(bool enabled) override;

    // Lets pass, by a timer's own event, as long as a tick of TimerLink started now could take
    // to come; false when that event did not come within a generous bound. Once TimerLink has
    // stopped, whatever was going to follow the last tick has then shown.
    bool LetOneTickPass();

    QTimer TimerLink;
    DeviceLink Link;
};
