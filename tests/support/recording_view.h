#pragma once

#include "link/link_view.h"
#include "protocol/state_block.h"
#include "tests/support/state_block_comparison.h"

#include <QList>
#include <QString>
#include <QStringList>

// Records every call the link makes on the window, in order, and the state block each redraw
// of the crosspoints saw.
class RecordingView : public LinkView
{
public:
    void SetLinkBadgeVisible(bool visible) override;
    void SetLinkTimerEnabled(bool enabled) override;
    void ShowMessage(const QString &text) override;
    void RefreshCrosspoints() override;
    void RefreshFaders() override;

    // Whether the badge was ever shown, and the last value the link gave the timer.
    bool BadgeShown() const { return m_BadgeShown; }
    bool BadgeVisible() const { return m_BadgeVisible; }
    bool TimerEnabled() const { return m_TimerEnabled; }

    QStringList Calls;
    QStringList Messages;
    QList<StateBlockType> AppliedBlocks;

private:
    bool m_BadgeShown = false;
    bool m_BadgeVisible = false;
    bool m_TimerEnabled = false;
};
