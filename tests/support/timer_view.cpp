#include "tests/support/timer_view.h"

TimerView::TimerView(quint16 port) : Link(*this, LinkSettings{QStringLiteral("127.0.0.1"), port})
{
    Link.WskMatrix.SetLocalIP(QString::fromLatin1(MachineAddress));
    TimerLink.setInterval(1000);
    QObject::connect(&TimerLink, &QTimer::timeout, [this] { Link.ReportLinkError(); });
}

void TimerView::SetLinkTimerEnabled(bool enabled)
{
    RecordingView::SetLinkTimerEnabled(enabled);
    if (!enabled)
        TimerLink.stop();
    else if (!TimerLink.isActive())
        TimerLink.start();
}
