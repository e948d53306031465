#pragma once

// The demo back office in a child process, so that its own copies of the documents (generation,
// cache, the reply being sent) stay out of a benchmark's memory figures; and the figures themselves.

#include "civil_date.h"
#include "clock.h"
#include "demo_server.h"

#include <httplib.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <optional>
#include <string>

namespace bench {

// What a benchmark on a large company is asked: [large|huge] [RUNS].
struct Arguments {
    std::string scaleName;
    demo::Scale scale = demo::Scale::large;
    int runs = 1;
};

// The arguments, or none after saying the usage of `name` on standard error (a small company is no
// benchmark).
inline std::optional<Arguments> arguments(int argc, char** argv, const char* name, int defaultRuns) {
    Arguments parsed;
    parsed.scaleName = argc > 1 ? argv[1] : "large";
    parsed.runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : defaultRuns;
    const std::optional<demo::Scale> scale = demo::parseScale(parsed.scaleName);
    if (!scale || *scale == demo::Scale::small) {
        std::fprintf(stderr, "usage: %s [large|huge] [RUNS]\n", name);
        return std::nullopt;
    }
    parsed.scale = *scale;
    return parsed;
}

struct Ports {
    int api = 0;
    int pairing = 0;
};

// How the back office behaves beyond its company: how late it answers, and where its log of requests
// goes (nowhere when empty).
struct BackOfficeOptions {
    std::chrono::milliseconds latency{0};
    std::string logPath;
    // Megabits a second the answers are sent at (0: the loopback's own speed).
    int64_t bandwidthMbit = 0;
};

// Starts the back office in a child process; it ends when the parent closes `lifeline` (or exits).
inline std::optional<Ports> startBackOffice(demo::Scale scale, demo::Date today, pid_t& child,
                                            const BackOfficeOptions& options = {}) {
    int portsPipe[2];
    int lifeline[2];
    if (pipe(portsPipe) != 0 || pipe(lifeline) != 0) {
        return std::nullopt;
    }
    child = fork();
    if (child < 0) {
        return std::nullopt;
    }
    if (child == 0) {
        close(portsPipe[0]);
        close(lifeline[1]);
        demo::ServerConfig config;
        config.bind = "127.0.0.1";
        config.apiPort = 0;
        config.pairingPort = 0;
        config.scale = scale;
        config.faults.latency = options.latency;
        config.faults.bandwidthMbit = options.bandwidthMbit;
        demo::ManualClock clock(
            std::chrono::system_clock::time_point(std::chrono::seconds(
                demo::daysFromCivil(today.year, today.month, today.day) * 86400 + 12 * 3600)),
            today);
        FILE* log = options.logPath.empty() ? nullptr : std::fopen(options.logPath.c_str(), "a");
        demo::DemoServer server(config, clock, [log](const std::string& line) {
            if (log != nullptr) {
                std::fprintf(log, "%s\n", line.c_str());
                std::fflush(log);
            }
        });
        std::string error;
        Ports ports;
        if (server.start(error)) {
            ports = {server.apiPort(), server.pairingPort()};
        } else {
            std::fprintf(stderr, "demo server: %s\n", error.c_str());
        }
        if (write(portsPipe[1], &ports, sizeof ports) != sizeof ports) {
            _exit(1);
        }
        char byte;
        while (read(lifeline[0], &byte, 1) > 0) {
        }
        server.stop();
        _exit(0);
    }
    close(portsPipe[1]);
    close(lifeline[0]);  // the write end stays open in this process for its whole life
    Ports ports;
    if (read(portsPipe[0], &ports, sizeof ports) != sizeof ports || ports.api == 0) {
        return std::nullopt;
    }
    close(portsPipe[0]);
    return ports;
}

// The size of a month's operator document, counted as it streams past (nothing is kept). Also has the
// back office generate and cache the month before anything is measured.
inline std::size_t documentBytes(int apiPort, const std::string& key, int year, int month) {
    httplib::Client client("127.0.0.1", apiPort);
    client.set_read_timeout(600);
    std::size_t bytes = 0;
    const std::string path = "/api/results/monthly-breakdown-by-operator?year=" + std::to_string(year) +
                             "&month=" + std::to_string(month);
    auto result = client.Get(path, httplib::Headers{{"Authorization", "Bearer " + key}},
                             [&](const char*, std::size_t length) {
                                 bytes += length;
                                 return true;
                             });
    return result && result->status == 200 ? bytes : 0;
}

// One field of /proc/self/status, in kB.
inline long statusKb(const char* field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    const std::size_t length = std::strlen(field);
    while (std::getline(status, line)) {
        if (line.compare(0, length, field) == 0 && line.size() > length && line[length] == ':') {
            return std::stol(line.substr(length + 1));
        }
    }
    return -1;
}

// Starts a new peak (VmHWM) from the current resident size; false where the kernel does not allow it.
inline bool resetPeak() {
    std::ofstream clearRefs("/proc/self/clear_refs");
    clearRefs << "5";
    clearRefs.flush();
    return static_cast<bool>(clearRefs);
}

}  // namespace bench
