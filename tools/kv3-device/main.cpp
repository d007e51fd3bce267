/*
 * Turns the command line into a DeviceOptions, then sets up signals, log and server and runs the
 * event loop. The server and its connections hold references to the options and the log, so main
 * declares those first and keeps them alive until exec returns. The exit status is 2 for an option
 * value that ParseOptions rejects and 1 when the address cannot be taken.
 */
#include "tools/kv3-device/device_log.h"
#include "tools/kv3-device/device_options.h"
#include "tools/kv3-device/device_server.h"
#include "tools/kv3-device/quit_on_signal.h"

#include <QCommandLineParser>
#include <QCoreApplication>

#include <cstdio>
#include <limits>
#include <optional>

namespace {
// Reads a decimal number between least and most, both included. Empty text, trailing letters as in
// "12x" and values too large for 64 bits fail in toLongLong and give nullopt, the same as a number
// out of range.
std::optional<qint64> Number(const QString &text, qint64 least, qint64 most)
{
    bool ok = false;
    const qint64 value = text.toLongLong(&ok);
    if (!ok || value < least || value > most)
        return std::nullopt;
    return value;
}

// The options, or nullopt after a message on stderr.
std::optional<DeviceOptions> ParseOptions(const QCoreApplication &app)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("A stand-in KV3 on TCP."));
    parser.addHelpOption();
    const QCommandLineOption address(QStringLiteral("address"),
                                     QStringLiteral("Address to listen on (127.0.0.1)."),
                                     QStringLiteral("A"));
    const QCommandLineOption port(QStringLiteral("port"),
                                  QStringLiteral("Port to listen on, 0 for any free one (9333)."),
                                  QStringLiteral("P"));
    const QCommandLineOption silent(QStringLiteral("silent"), QStringLiteral("Never reply."));
    const QCommandLineOption closeAfterGreeting(
        QStringLiteral("close-after-greeting"),
        QStringLiteral("Close the connection on the greeting instead of replying."));
    const QCommandLineOption closeMidFrame(
        QStringLiteral("close-mid-frame"),
        QStringLiteral("Send only the first 100 bytes of the state frame, then close."));
    const QCommandLineOption closeAfterStateFrame(
        QStringLiteral("close-after-state-frame"),
        QStringLiteral("Send the state frame whole, then close."));
    const QCommandLineOption chunk(QStringLiteral("chunk"),
                                   QStringLiteral("Write replies N bytes at a time, 5 ms apart."),
                                   QStringLiteral("N"));
    const QCommandLineOption junkPrefix(
        QStringLiteral("junk-prefix"),
        QStringLiteral("Send N junk bytes right before every state frame."), QStringLiteral("N"));
    const QCommandLineOption flood(QStringLiteral("flood"),
                                   QStringLiteral("Send BYTES of junk right after accepting."),
                                   QStringLiteral("BYTES"));
    const QCommandLineOption quiet(QStringLiteral("quiet"),
                                   QStringLiteral("Print only the listening line."));
    parser.addOptions({address, port, silent, closeAfterGreeting, closeMidFrame,
                       closeAfterStateFrame, chunk, junkPrefix, flood, quiet});
    // Prints and ends the program by itself for --help or an unknown option, so the checks below
    // only deal with the values of known options.
    parser.process(app);

    DeviceOptions options;
    // Gives back nullopt, so each check can print its message and leave in one return statement.
    const auto fail = [](const char *what) {
        std::fprintf(stderr, "kv3-device: %s\n", what);
        return std::nullopt;
    };
    // Without the option the default address stays. Only a literal IP address is accepted; a host
    // name such as "localhost" is refused.
    if (parser.isSet(address) && !options.Address.setAddress(parser.value(address)))
        return fail("--address needs an IP address");
    if (parser.isSet(port)) {
        const auto value = Number(parser.value(port), 0, 65535);
        if (!value)
            return fail("--port needs a number 0..65535");
        // The range check above makes this cast lossless.
        options.Port = quint16(*value);
    }
    constexpr qint64 Most = std::numeric_limits<qint64>::max();
    // An option that is not given counts as success and leaves its field at the default. A bad
    // value does write 0, but the caller then gives up on the options altogether.
    const auto count = [&](const QCommandLineOption &option, qint64 least, qint64 &into) {
        if (!parser.isSet(option))
            return true;
        const auto value = Number(parser.value(option), least, Most);
        into = value.value_or(0);
        return value.has_value();
    };
    // Starts at 1 because 0 already means whole replies, which is what leaving the option out
    // gives.
    if (!count(chunk, 1, options.Chunk))
        return fail("--chunk needs a number of at least 1");
    if (!count(junkPrefix, 0, options.JunkPrefix))
        return fail("--junk-prefix needs a number of at least 0");
    if (!count(flood, 0, options.Flood))
        return fail("--flood needs a number of at least 0");
    options.Silent = parser.isSet(silent);
    options.CloseAfterGreeting = parser.isSet(closeAfterGreeting);
    options.CloseMidFrame = parser.isSet(closeMidFrame);
    options.CloseAfterStateFrame = parser.isSet(closeAfterStateFrame);
    options.Quiet = parser.isSet(quiet);
    return options;
}
} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("kv3-device"));
    const std::optional<DeviceOptions> options = ParseOptions(app);
    if (!options)
        return 2;
    // Needs the application object, which owns the notifier. With the handlers in place, a signal
    // that comes before exec leaves its byte waiting, and the loop quits once it starts.
    QuitOnSignal();
    DeviceLog log(options->Quiet);
    DeviceServer server(*options, log);
    if (!server.Listen())
        return 1;
    return QCoreApplication::exec();
}
