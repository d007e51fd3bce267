#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

// The stand-in device (KV3_DEVICE_TOOL) as a child process on a free port of 127.0.0.1, for
// one test. It is killed when the object goes.
class StandInDevice
{
public:
    ~StandInDevice();

    // Starts it with the given options; returns the port it listens on, or 0 when it did not
    // start.
    quint16 Start(QStringList arguments);

    // Waits until the device has printed a line that starts with prefix.
    bool WaitForLine(const QString &prefix, int timeoutMs);
    // Every line it has printed so far.
    QStringList Lines();

private:
    QProcess m_Process;
    QString m_Output;
};

// A port of 127.0.0.1 that nobody listens on: it was free a moment ago and is closed again.
quint16 FreePort();
