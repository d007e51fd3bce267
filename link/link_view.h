#pragma once

class QString;

// What the link asks of the window: the link badge, the link timer, a message box and the two
// redraws after a state frame. The window implements it; tests implement it to record calls.
class LinkView
{
public:
    virtual void SetLinkBadgeVisible(bool visible) = 0; // ImgSolo
    virtual void SetLinkTimerEnabled(bool enabled) = 0; // TimerLink
    virtual void ShowMessage(const QString &text) = 0;  // message box, OK button only
    virtual void RefreshCrosspoints() = 0;
    virtual void RefreshFaders() = 0;

protected:
    ~LinkView() = default;
};
