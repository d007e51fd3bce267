#pragma once

#include "device_link.h"
#include "recording_view.h"

#include <QTimer>

// A recording view whose TimerLink is a real 1000 ms timer that reports through the link, as
// the window's does.
class TimerView : public RecordingView
{
public:
    TimerView();

    void SetLinkTimerEnabled(bool enabled) override;

    QTimer TimerLink;
    DeviceLink *Link = nullptr;
};
