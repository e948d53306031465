#pragma once

#include <httplib.h>

#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "clock.h"
#include "demo_server.h"

namespace demo::test {

// 2026-03-10 12:00:00 UTC, a Tuesday.
std::chrono::system_clock::time_point testNow();
Date testToday();

// A demo server on ephemeral loopback ports with a clock the test moves, and its log kept in memory.
class TestServer {
public:
    explicit TestServer(ServerConfig config = defaultConfig());
    ~TestServer();

    static ServerConfig defaultConfig();

    ManualClock& clock() { return clock_; }
    DemoServer& server() { return *server_; }
    httplib::Client api() const;
    httplib::Client pairing() const;
    std::vector<std::string> logLines() const;

    // Starts a session, approves it through the admin endpoint and claims it: the API key.
    std::string pairedKey();
    httplib::Result getApi(const std::string& path, const std::string& key) const;

private:
    ManualClock clock_;
    mutable std::mutex logMutex_;
    std::vector<std::string> log_;
    std::unique_ptr<DemoServer> server_;
};

nlohmann::json parse(const std::string& body);
httplib::Headers adminHeaders();

}  // namespace demo::test
