/*
 * Parses the command line and runs one command: print the help, send an approve or reject to a
 * running server, dump one document, or serve until a stop signal. The documents and the ready
 * line go to stdout, log lines and errors to stderr, so a caller can read stdout alone. Serving
 * starts the listeners and then parks the main thread until SIGINT or SIGTERM.
 */
#include <pthread.h>
#include <signal.h>

#include <cstdio>
#include <iostream>
#include <mutex>

#include "command_line.h"
#include "demo_server.h"
#include "state_file.h"

namespace {

int dump(const demo::CommandLine& cl) {
    const demo::SystemClock clock(cl.today);
    demo::BackOfficeData data(cl.server.seed, cl.server.scale, clock);
    const auto doc = data.document(cl.dumpKind, cl.dumpYear, cl.dumpMonth);
    if (!doc) {
        std::cerr << "pellmore-demo-server: no data for " << cl.dumpYear << "-" << cl.dumpMonth
                  << " (the history covers the last 24 months up to today)\n";
        return 1;
    }
    std::fwrite(doc->data(), 1, doc->size(), stdout);
    std::fputc('\n', stdout);
    // Output is buffered, so a write error may show only at the flush; it then becomes exit status
    // 1.
    return std::fflush(stdout) == 0 ? 0 : 1;
}

std::string secondsText(std::chrono::milliseconds ms) {
    char buf[32];
    // %g drops trailing zeros: 1500 ms reads "1.5 s" and 2000 ms reads "2 s".
    std::snprintf(buf, sizeof buf, "%g s", static_cast<double>(ms.count()) / 1000.0);
    return buf;
}

bool isLoopbackAddress(const std::string& address) {
    // A test on the text alone, without resolving names; rfind at position 0 checks for the
    // prefix. The result only decides whether serve() prints its warning.
    return address == "localhost" || address == "::1" || address.rfind("127.", 0) == 0;
}

int serve(demo::CommandLine cl) {
    // Block the stop signals before any thread starts, so that only sigwait() below receives them.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    std::mutex logMutex;
    // The lambda refers to logMutex, which is declared before the server and so outlives it and
    // its threads.
    const demo::Logger log = [&logMutex](const std::string& line) {
        std::lock_guard lock(logMutex);
        std::cerr << line << '\n';
    };

    // The path has to be settled before the server is built, because the server takes its
    // configuration then. An explicit path wins over the default one.
    if (!cl.inMemory) {
        cl.server.stateFile = cl.stateFile ? cl.stateFile : demo::defaultStateFile();
        if (!cl.server.stateFile) {
            std::cerr << "pellmore-demo-server: no place for the state file (neither XDG_STATE_HOME nor HOME "
                         "is set); "
                         "use --state-file PATH or --in-memory\n";
            return 2;
        }
    }
    if (!cl.server.bind.empty() && !isLoopbackAddress(cl.server.bind)) {
        log("[server] warning: listening on " + cl.server.bind +
            ": other machines can reach the back office and the pairing server");
    }

    const demo::SystemClock clock(cl.today);
    demo::DemoServer server(cl.server, clock, log);
    std::string error;
    if (!server.start(error)) {
        std::cerr << "pellmore-demo-server: " << error << '\n';
        return 1;
    }
    log(std::string("[server] seed ") + std::to_string(cl.server.seed) + ", scale " +
        demo::scaleName(cl.server.scale) + ", " + std::to_string(server.data().company().machines.size()) +
        " machines; issued keys " +
        (cl.server.stateFile ? "kept in " + cl.server.stateFile->string()
                             : std::string("kept in memory only")) +
        (cl.server.autoApprove ? "; pairing codes approved after " + secondsText(*cl.server.autoApprove)
                               : std::string()));
    // std::endl flushes, so a process that reads stdout through a pipe sees the line at once.
    std::cout << server.readyLine() << std::endl;

    int signal = 0;
    // A stop signal that arrived during startup is still pending, since it was blocked, and is
    // picked up here at once.
    sigwait(&stopSignals, &signal);
    log(std::string("[server] ") + (signal == SIGINT ? "SIGINT" : "SIGTERM") + " received, stopping");
    server.stop();
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    const demo::ParsedCommandLine parsed = demo::parseCommandLine(args);
    if (!parsed.commandLine) {
        std::cerr << "pellmore-demo-server: " << parsed.error << "\n\n" << demo::usageText();
        return 2;
    }
    const demo::CommandLine& cl = *parsed.commandLine;
    switch (cl.command) {
        case demo::Command::help:
            std::cout << demo::usageText();
            return 0;
        case demo::Command::approve:
        case demo::Command::reject: {
            std::string output;
            // The outcome text goes to stdout on success and to stderr otherwise, and the status
            // becomes the exit status unchanged.
            const int status =
                demo::runAdminCommand(cl.command == demo::Command::approve ? "approve" : "reject", cl.code,
                                      cl.server.pairingPort, output);
            (status == 0 ? std::cout : std::cerr) << output << '\n';
            return status;
        }
        case demo::Command::dump:
            return dump(cl);
        case demo::Command::serve:
            return serve(cl);
    }
    // Reached only if the command holds none of the values above; the switch has no default.
    return 2;
}
