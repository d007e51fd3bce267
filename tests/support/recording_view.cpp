/*
 * Appends one text to Calls for each call, so a test can check order and count across all kinds.
 */
#include "tests/support/recording_view.h"

#include "link/module1.h"

void RecordingView::SetLinkBadgeVisible(bool visible)
{
    m_BadgeVisible = visible;
    // Stays true after a later hide, so a brief showing is still noticed.
    m_BadgeShown = m_BadgeShown || visible;
    Calls << (visible ? QStringLiteral("badge shown") : QStringLiteral("badge hidden"));
}

void RecordingView::SetLinkTimerEnabled(bool enabled)
{
    m_TimerEnabled = enabled;
    Calls << (enabled ? QStringLiteral("timer enabled") : QStringLiteral("timer disabled"));
}

void RecordingView::ShowMessage(const QString &text)
{
    Messages << text;
    Calls << QStringLiteral("message ") + text;
}

void RecordingView::RefreshCrosspoints()
{
    // Stores a copy, which later changes to the model leave alone.
    AppliedBlocks << Module1::StateBlock;
    Calls << QStringLiteral("crosspoints");
}

void RecordingView::RefreshFaders()
{
    Calls << QStringLiteral("faders");
}
