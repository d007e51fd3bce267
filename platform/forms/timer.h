#pragma once

#include <QObject>
#include <QTimer>

// A timer control: Tick runs every Interval milliseconds while Enabled.
class Timer : public QObject
{
    Q_OBJECT

public:
    explicit Timer(QObject *parent = nullptr);
    int Interval() const;
    void SetInterval(int milliseconds);
    bool Enabled() const;
    void SetEnabled(bool enabled);

signals:
    void Tick();

private:
    void Restart();
    QTimer m_Timer;
    bool m_Enabled = false;
};
