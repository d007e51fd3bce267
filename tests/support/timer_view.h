#pragma once

#include "device_link.h"
#include "recording_view.h"

#include <QTimer>

// A recording view whose TimerLink is a real 1000 ms timer that reports through the link, as
// the window's does, and the link to 127.0.0.1 that reports to it.
class TimerView : public RecordingView
{
public:
    explicit TimerView(quint16 port);

    void SetLinkTimerEnabled(bool enabled) override;

    QTimer TimerLink;
    DeviceLink Link;
};
