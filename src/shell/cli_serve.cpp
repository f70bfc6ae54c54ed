/*
 * Parses the options of the serve command and runs the render service until SIGTERM or SIGINT
 * arrives. RunServe turns the parsed options into ServeOptions, reads the optional token file, and
 * routes both signals through a pipe into the Qt event loop. The first signal makes the service
 * drain, and its drained signal quits the loop, so the process exits with 0 only after that.
 */
#include "shell/cli_serve.h"

#include <unistd.h>
#include <QGuiApplication>
#include <QSocketNotifier>
#include <QThread>
#include <charconv>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>

#include "base/file_reading.h"
#include "serve/render_service.h"
#include "shell/cli_application.h"
#include "shell/cli_numbers.h"
#include "shell/cli_usage.h"

namespace qc {
namespace {

constexpr int kExitOk = 0;
constexpr int kExitFailed = 1;
constexpr int kExitUsage = 2;
constexpr int kMaxWorkers = 256;
// Largest token file that is read, passed as the limit to ReadWholeFile.
constexpr std::size_t kMaxTokenBytes = 4096;

// The signal handler only writes a byte; the event loop reads it and drains.
int g_signalPipe[2] = {-1, -1};

// Does nothing but write one byte to the pipe; the byte count written is ignored.
void OnStopSignal(int) {
    const char byte = 1;
    [[maybe_unused]] const auto written = ::write(g_signalPipe[1], &byte, 1);
}

int Failure(const std::string& reason) {
    std::fprintf(stderr, "quipcanvas-cli serve: %s\n", reason.c_str());
    return kExitFailed;
}

}  // namespace

// Every option except --help takes the next argument as its value, and a repeated option keeps its
// last value. --help returns at once, so anything after it goes unchecked.
Result<ServeCommandOptions> ParseServeOptions(const std::vector<std::string>& args) {
    ServeCommandOptions o;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& option = args[i];
        if (option == "--help" || option == "-h") {
            o.help = true;
            return o;
        }
        if (option != "--listen" && option != "--token-file" && option != "--workers" &&
            option != "--templates")
            return Fail("unknown option '" + option + "'");
        if (i + 1 >= args.size()) return Fail(option + ": needs a value");
        const std::string& value = args[++i];
        if (option == "--listen") {
            // The last colon splits host from port, so "[::1]:2233" gives host "[::1]" and port
            // 2233. ":2233" is refused because colon is 0, and a value with no colon fails because
            // port is empty.
            const auto colon = value.rfind(':');
            const auto port = colon == std::string::npos
                                  ? std::nullopt
                                  : WholeNumber(std::string_view(value).substr(colon + 1));
            // Port 0 passes this range check.
            if (!port || *port < 0 || *port > 65535 || colon == 0)
                return Fail("--listen: must be ADDRESS:PORT, such as 127.0.0.1:2233");
            o.host = value.substr(0, colon);
            // "[::1]:2233" names an IPv6 address.
            if (o.host.size() > 2 && o.host.front() == '[' && o.host.back() == ']')
                o.host = o.host.substr(1, o.host.size() - 2);
            o.port = *port;
        } else if (option == "--token-file") {
            if (value.empty()) return Fail("--token-file: needs a file");
            o.tokenFile = value;
        } else if (option == "--workers") {
            o.workers = WholeNumber(value);
            if (!o.workers || *o.workers < 1 || *o.workers > kMaxWorkers)
                return Fail("--workers: must be 1..256");
        } else {
            if (value.empty()) return Fail("--templates: needs a folder");
            o.templates = value;
        }
    }
    return o;
}

int RunServe(int argc, char** argv) {
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
    auto parsed = ParseServeOptions(args);
    // Wrong arguments exit with 2 and print the usage on stderr; --help prints it on stdout and
    // exits with 0.
    if (!parsed) {
        std::fprintf(stderr, "quipcanvas-cli serve: %s\n", parsed.error().c_str());
        std::fputs(CommandUsage(*FindCliCommand("serve")).c_str(), stderr);
        return kExitUsage;
    }
    if (parsed->help) {
        std::fputs(CommandUsage(*FindCliCommand("serve")).c_str(), stdout);
        return kExitOk;
    }
    ServeOptions options;
    // Only a numeric address is accepted here; a host name fails setAddress.
    if (!options.address.setAddress(QString::fromStdString(parsed->host)))
        return Failure("--listen: '" + parsed->host + "' is no IP address");
    options.port = quint16(parsed->port);
    if (parsed->tokenFile) {
        auto token = ReadWholeFile(*parsed->tokenFile, kMaxTokenBytes);
        if (!token) return Failure(*parsed->tokenFile + ": " + token.error());
        // Surrounding whitespace is trimmed, so a trailing newline in the file is not part of the
        // token. A file holding only whitespace is refused.
        options.token =
            QByteArray(reinterpret_cast<const char*>(token->data()), qsizetype(token->size()))
                .trimmed();
        if (options.token.isEmpty()) return Failure(*parsed->tokenFile + ": the token is empty");
    }
    // std::max keeps the default at one worker or more.
    options.workers = parsed->workers.value_or(std::max(1, QThread::idealThreadCount()));
    // Tests only: makes every render slow enough to fill the queue or outlast a signal.
    if (const char* hold = std::getenv("QUIPCANVAS_SERVE_TEST_HOLD_MS"))
        options.holdEachJobMs = WholeNumber(hold).value_or(0);

    if (parsed->templates) options.templateFolder = QString::fromStdString(*parsed->templates);
    // Tests only: a short wait for a request's bytes, so a trickling client is cut off quickly.
    if (const char* wait = std::getenv("QUIPCANVAS_SERVE_TEST_REQUEST_MS"))
        options.times.request = std::chrono::milliseconds(WholeNumber(wait).value_or(20'000));

    // Fonts are measured and drawn as on the screen, where no display is needed; no window.
    CliApplication application(argv[0]);

    // The pipe must exist before the handlers are installed, or the handler would write to
    // descriptor -1.
    if (::pipe(g_signalPipe) != 0) return Failure("cannot make a pipe for signals");
    QSocketNotifier stopNotifier(g_signalPipe[0], QSocketNotifier::Read);
    struct sigaction action = {};
    action.sa_handler = OnStopSignal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
    // A client that hangs up while its answer is written must not end the program.
    std::signal(SIGPIPE, SIG_IGN);

    RenderService service(
        ServedTemplates::Load(parsed->templates ? QString::fromStdString(*parsed->templates)
                                                : QString()),
        options);
    auto port = service.listen();
    if (!port)
        return Failure("cannot listen on " + parsed->host + ":" + std::to_string(parsed->port) +
                       ": " + port.error());
    // Reading the byte empties the pipe, and disabling the notifier makes a second signal start no
    // second drain.
    QObject::connect(&stopNotifier, &QSocketNotifier::activated, &service, [&] {
        char byte = 0;
        [[maybe_unused]] const auto read = ::read(g_signalPipe[0], &byte, 1);
        stopNotifier.setEnabled(false);
        service.drain();
    });
    // Queued, so quit runs from the event loop after the drained emission has returned.
    QObject::connect(&service, &RenderService::drained, &application.app(), &QCoreApplication::quit,
                     Qt::QueuedConnection);
    // Prints the port that listen returned.
    std::fprintf(stderr, "quipcanvas-cli serve: listening on %s:%u with %d workers\n",
                 parsed->host.c_str(), unsigned(*port), options.workers);
    QGuiApplication::exec();
    return kExitOk;
}

}  // namespace qc
