#pragma once

#include <QString>

// The device's report on stdout, one line at a time and flushed at once, so a test that reads
// the output sees each line as soon as it happened.
class DeviceLog
{
public:
    explicit DeviceLog(bool quiet);

    // Always printed, also when quiet.
    void Listening(const QString &address, quint16 port);
    // Printed unless quiet.
    void Line(const QString &text);

private:
    void Write(const QString &text);

    bool m_Quiet;
};
