#include "forms/timer.h"

Timer::Timer(QObject *parent) : QObject(parent)
{
    connect(&m_Timer, &QTimer::timeout, this, &Timer::Tick);
}

int Timer::Interval() const
{
    return m_Timer.interval();
}

void Timer::SetInterval(int milliseconds)
{
    m_Timer.setInterval(milliseconds);
    // A new interval counts from now.
    if (m_Enabled)
        Restart();
}

bool Timer::Enabled() const
{
    return m_Enabled;
}

void Timer::SetEnabled(bool enabled)
{
    if (enabled == m_Enabled)
        return;
    m_Enabled = enabled;
    Restart();
}

void Timer::Restart()
{
    // An interval of 0 ticks never, as with the timer control.
    if (m_Enabled && m_Timer.interval() > 0)
        m_Timer.start();
    else
        m_Timer.stop();
}
