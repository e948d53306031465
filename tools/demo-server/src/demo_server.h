#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "back_office_data.h"
#include "clock.h"
#include "company.h"
#include "fault_injector.h"
#include "key_store.h"
#include "pairing_registry.h"

namespace httplib {
class Server;
struct Request;
struct Response;
}  // namespace httplib

namespace demo {

struct ServerConfig {
    // Empty: loopback, on 127.0.0.1 and ::1 both, so that "localhost" reaches the back office
    // whichever address the client resolves it to.
    std::string bind;
    int apiPort = 7005;
    int pairingPort = 7001;
    uint64_t seed = 1;
    Scale scale = Scale::small;
    std::optional<std::chrono::milliseconds> autoApprove;
    std::chrono::seconds pairingTtl{300};
    // Absent: issued keys live in memory only.
    std::optional<std::filesystem::path> stateFile;
    FaultOptions faults;
};

// The two listeners: the back office under "/api" and the pairing server with its admin endpoints.
// Each listener runs its own accept thread and worker pool; start() returns once all accept.
class DemoServer {
public:
    DemoServer(ServerConfig config, const Clock& clock, Logger log);
    ~DemoServer();
    DemoServer(const DemoServer&) = delete;
    DemoServer& operator=(const DemoServer&) = delete;

    bool start(std::string& error);
    void stop();

    int apiPort() const { return apiPort_; }
    int pairingPort() const { return pairingPort_; }
    // The one line printed when both listeners accept connections.
    std::string readyLine() const;

    BackOfficeData& data() { return data_; }
    PairingRegistry& pairing() { return pairing_; }
    KeyStore& keys() { return keys_; }

private:
    struct Listener {
        std::unique_ptr<httplib::Server> server;
        std::string host;
        int port = 0;
        std::thread thread;
    };
    using Route = std::function<void(const httplib::Request&, httplib::Response&)>;

    std::unique_ptr<httplib::Server> makeApiServer();
    std::unique_ptr<httplib::Server> makePairingServer();
    bool bindRole(bool api, const std::vector<std::string>& hosts, int wantedPort, int& actualPort,
                  std::string& error);
    Route withFaults(Route route, int successStatus) const;
    Route withApiKey(Route route) const;
    void monthlyBreakdown(Breakdown kind, const httplib::Request& req, httplib::Response& res);

    const ServerConfig config_;
    const Clock& clock_;
    const Logger log_;
    const FaultInjector faults_;
    KeyStore keys_;
    BackOfficeData data_;
    PairingRegistry pairing_;
    std::vector<Listener> listeners_;
    std::vector<std::string> apiHosts_;
    std::vector<std::string> pairingHosts_;
    int apiPort_ = 0;
    int pairingPort_ = 0;
    bool running_ = false;
};

// Admin requests are accepted from this machine only: a loopback peer that names a loopback host
// (the latter keeps a DNS-rebinding page away from the admin endpoints).
bool isLoopbackPeer(std::string_view remoteAddress);
bool isLoopbackHost(std::string_view hostHeader);

// Sends an approve or reject for a code to the admin endpoint of a running server on this machine.
// Returns the process exit status and prints the outcome.
int runAdminCommand(const std::string& action, const std::string& code, int pairingPort, std::string& output);

}  // namespace demo
