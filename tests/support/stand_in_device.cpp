/*
 * Runs the device tool as a child process and follows its standard output. Start, WaitForLine and
 * Lines share m_Lines, which only grows, while m_PassedOver marks how far the waits have looked.
 */
#include "tests/support/stand_in_device.h"

#include <QTest>

namespace {

QString DeviceTool()
{
    const QString fromEnvironment = qEnvironmentVariable("KV3_DEVICE_TOOL");
    return fromEnvironment.isEmpty() ? QStringLiteral(KV3_DEVICE_BUILT) : fromEnvironment;
}

} // namespace

StandInDevice::~StandInDevice()
{
    m_Process.kill();
    m_Process.waitForFinished();
}

quint16 StandInDevice::Start(QStringList arguments)
{
    arguments << QStringLiteral("--address") << QStringLiteral("127.0.0.1")
              << QStringLiteral("--port") << QStringLiteral("0");
    // What the device says on stderr shows with the test's output.
    m_Process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_Process.start(DeviceTool(), arguments);
    const QString prefix = QStringLiteral("listening 127.0.0.1:");
    QString line;
    if (!m_Process.waitForStarted(PatienceMs) || !WaitForLine(prefix, &line))
        return 0;
    m_Port = line.mid(prefix.size()).toUShort();
    return m_Port;
}

bool StandInDevice::WaitForLine(const QString &prefix, QString *line)
{
    return QTest::qWaitFor(
        [&] {
            ReadLines();
            while (m_PassedOver < m_Lines.size()) {
                // The index moves on before the comparison, so a line that does not match is not
                // looked at again by a later wait.
                const QString &next = m_Lines[m_PassedOver++];
                if (next.startsWith(prefix)) {
                    if (line)
                        *line = next;
                    return true;
                }
            }
            return false;
        },
        PatienceMs);
}

QStringList StandInDevice::Lines()
{
    ReadLines();
    return m_Lines;
}

QStringList StandInDevice::Stop()
{
    m_Process.terminate();
    m_Process.waitForFinished(PatienceMs);
    return Lines();
}

bool StandInDevice::EndedCleanly() const
{
    return m_Process.state() == QProcess::NotRunning &&
           m_Process.exitStatus() == QProcess::NormalExit && m_Process.exitCode() == 0;
}

void StandInDevice::ReadLines()
{
    // A line whose end has not come yet stays in the process's buffer, so a half-printed port is
    // not parsed.
    while (m_Process.canReadLine())
        m_Lines << QString::fromUtf8(m_Process.readLine()).trimmed();
}
