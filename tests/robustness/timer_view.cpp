/*
 * Passes each timer switch to the recording base, then starts or stops a real QTimer to match.
 */
#include "timer_view.h"

TimerView::TimerView()
{
    TimerLink.setInterval(1000);
    QObject::connect(&TimerLink, &QTimer::timeout, [this] {
        if (Link)
            Link->ReportLinkError();
    });
}

void TimerView::SetLinkTimerEnabled(bool enabled)
{
    RecordingView::SetLinkTimerEnabled(enabled);
    // A repeated enable keeps the running countdown, which start() would begin again.
    if (!enabled)
        TimerLink.stop();
    else if (!TimerLink.isActive())
        TimerLink.start();
}
