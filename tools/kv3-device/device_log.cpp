/*
 * Both reports end in Write, which flushes each line because stdout into a pipe would otherwise
 * hold it back until its buffer fills.
 */
#include "tools/kv3-device/device_log.h"

#include <cstdio>

DeviceLog::DeviceLog(bool quiet) : m_Quiet(quiet) {}

void DeviceLog::Listening(const QString &address, quint16 port)
{
    Write(QStringLiteral("listening %1:%2").arg(address).arg(port));
}

void DeviceLog::Line(const QString &text)
{
    if (!m_Quiet)
        Write(text);
}

void DeviceLog::Write(const QString &text)
{
    const QByteArray line = text.toUtf8() + '\n';
    std::fwrite(line.constData(), 1, std::size_t(line.size()), stdout);
    std::fflush(stdout);
}
