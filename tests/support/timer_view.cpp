/*
 * Joins a DeviceLink to a real timer: the link switches TimerLink through SetLinkTimerEnabled, and
 * each tick calls back into ReportLinkError.
 */
#include "tests/support/timer_view.h"

#include <QSignalSpy>

TimerView::TimerView(quint16 port) : Link(*this, LinkSettings{QStringLiteral("127.0.0.1"), port})
{
    Link.WskMatrix.SetLocalIP(QString::fromLatin1(MachineAddress));
    TimerLink.setInterval(1000);
    QObject::connect(&TimerLink, &QTimer::timeout, [this] { Link.ReportLinkError(); });
}

void TimerView::SetLinkTimerEnabled(bool enabled)
{
    RecordingView::SetLinkTimerEnabled(enabled);
    // A running timer is left alone, since start() would put its tick off by a whole interval.
    if (!enabled)
        TimerLink.stop();
    else if (!TimerLink.isActive())
        TimerLink.start();
}

bool TimerView::LetOneTickPass()
{
    // A coarse timer, as TimerLink is, may come up to a twentieth of its interval late.
    const int longestTick = TimerLink.interval() + TimerLink.interval() / 20 + 1;
    QTimer probe;
    probe.setSingleShot(true);
    probe.setTimerType(Qt::PreciseTimer);
    QSignalSpy passed(&probe, &QTimer::timeout);
    probe.start(longestTick);
    // With a 1000 ms interval the probe takes 1051 ms and the bound is 21020 ms.
    return passed.wait(20 * longestTick);
}
