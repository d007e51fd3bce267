#include "forms/timer.h"

Timer::Timer(QObject *parent) : QObject(parent)
{
    connect(&m_timer, &QTimer::timeout, this, &Timer::Tick);
}

int Timer::Interval() const
{
    return m_timer.interval();
}

void Timer::SetInterval(int milliseconds)
{
    m_timer.setInterval(milliseconds);
    // A new interval counts from now.
    if (m_enabled)
        Restart();
}

bool Timer::Enabled() const
{
    return m_enabled;
}

void Timer::SetEnabled(bool enabled)
{
    if (enabled == m_enabled)
        return;
    m_enabled = enabled;
    Restart();
}

void Timer::Restart()
{
    // An interval of 0 ticks never, as with the timer control.
    if (m_enabled && m_timer.interval() > 0)
        m_timer.start();
    else
        m_timer.stop();
}
