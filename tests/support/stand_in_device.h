#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

// The stand-in device (KV3_DEVICE_TOOL, else the one this build made) as a child process on a
// free port of 127.0.0.1, for one test. It is killed when the object goes.
class StandInDevice
{
public:
    // The bound of every wait here; generous, nothing is timed.
    static constexpr int PatienceMs = 20000;

    ~StandInDevice();

    // Starts it with the given options; returns the port it listens on, or 0 when it did not
    // start.
    quint16 Start(QStringList arguments);
    quint16 Port() const { return m_Port; }

    // Waits for a line that starts with prefix among those no earlier wait has passed over,
    // and passes over it and every line before it; the line goes to *line. False when no such
    // line came within PatienceMs.
    bool WaitForLine(const QString &prefix, QString *line = nullptr);
    // Every whole line it has printed so far.
    QStringList Lines();

    // Ends it as SIGTERM does and returns every line it printed.
    QStringList Stop();
    // Whether it ended by itself with exit code 0.
    bool EndedCleanly() const;

private:
    void ReadLines();

    QProcess m_Process;
    quint16 m_Port = 0;
    QStringList m_Lines;
    qsizetype m_PassedOver = 0;
};
