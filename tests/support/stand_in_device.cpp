#include "tests/support/stand_in_device.h"

#include <QTcpServer>
#include <QTest>

#include <algorithm>

StandInDevice::~StandInDevice()
{
    m_Process.kill();
    m_Process.waitForFinished();
}

quint16 StandInDevice::Start(QStringList arguments)
{
    const QString tool = qEnvironmentVariable("KV3_DEVICE_TOOL");
    if (tool.isEmpty())
        return 0;
    arguments << QStringLiteral("--address") << QStringLiteral("127.0.0.1")
              << QStringLiteral("--port") << QStringLiteral("0");
    m_Process.start(tool, arguments);
    const QString prefix = QStringLiteral("listening 127.0.0.1:");
    if (!m_Process.waitForStarted(20000) || !WaitForLine(prefix, 20000))
        return 0;
    return Lines().first().mid(prefix.size()).toUShort();
}

bool StandInDevice::WaitForLine(const QString &prefix, int timeoutMs)
{
    return QTest::qWaitFor(
        [&] {
            const QStringList lines = Lines();
            return std::any_of(lines.begin(), lines.end(),
                               [&](const QString &line) { return line.startsWith(prefix); });
        },
        timeoutMs);
}

QStringList StandInDevice::Lines()
{
    m_Output += QString::fromLatin1(m_Process.readAllStandardOutput());
    return m_Output.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

quint16 FreePort()
{
    QTcpServer server;
    server.listen(QHostAddress::LocalHost, 0);
    return server.serverPort();
}
