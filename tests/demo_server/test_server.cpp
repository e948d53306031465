/*
 * Runs a DemoServer inside the test process and talks to it over HTTP on loopback. The constructor
 * starts the server and the destructor stops it. pairedKey() goes through the pairing port to
 * obtain the key that getApi() then sends to the API port as a bearer token. The server's log
 * callback and logLines() share log_ under logMutex_.
 */
#include "test_server.h"

#include <gtest/gtest.h>

namespace demo::test {

std::chrono::system_clock::time_point testNow() {
    return std::chrono::system_clock::time_point(
        std::chrono::seconds(daysFromCivil(2026, 3, 10) * 86400 + 12 * 3600));
}

Date testToday() {
    return {2026, 3, 10};
}

ServerConfig TestServer::defaultConfig() {
    ServerConfig config;
    config.bind = "127.0.0.1";
    // Port 0 lets the system pick a free port; api() and pairing() ask the running server which
    // one it got.
    config.apiPort = 0;
    config.pairingPort = 0;
    config.seed = 7;
    return config;
}

TestServer::TestServer(ServerConfig config) : clock_(testNow(), testToday()) {
    // The callback captures this, so log_ and logMutex_ are declared before server_ and outlive
    // it.
    server_ = std::make_unique<DemoServer>(std::move(config), clock_, [this](const std::string& line) {
        std::lock_guard lock(logMutex_);
        log_.push_back(line);
    });
    std::string error;
    if (!server_->start(error)) {
        // The ASSERT macros cannot be used in a constructor, so the failure is recorded and
        // construction goes on.
        ADD_FAILURE() << "the server did not start: " << error;
    }
}

TestServer::~TestServer() {
    server_->stop();
}

httplib::Client TestServer::api() const {
    return httplib::Client("127.0.0.1", server_->apiPort());
}
httplib::Client TestServer::pairing() const {
    return httplib::Client("127.0.0.1", server_->pairingPort());
}

std::vector<std::string> TestServer::logLines() const {
    std::lock_guard lock(logMutex_);
    return log_;
}

httplib::Headers adminHeaders() {
    return {{"X-Pellmore-Admin", "1"}};
}

nlohmann::json parse(const std::string& body) {
    return nlohmann::json::parse(body);
}

std::string TestServer::pairedKey() {
    auto client = pairing();
    auto start =
        client.Post("/api/v1/pairing/sessions/start", R"({"app_slug":"pellmore"})", "application/json");
    if (!start || start->status != 201) {
        ADD_FAILURE() << "start failed";
        return {};
    }
    const auto s = parse(start->body);
    auto approve = client.Post("/admin/api/approve", adminHeaders(),
                               nlohmann::json{{"code", s["pairing_code"]}}.dump(), "application/json");
    EXPECT_EQ(approve->status, 200);
    // Claiming comes after the approval and uses two values from the start response: the session
    // id in the path and the claim token in the body.
    auto claim = client.Post("/api/v1/pairing/sessions/" + s["session_id"].get<std::string>() + "/claim",
                             nlohmann::json{{"claim_token", s["claim_token"]}}.dump(), "application/json");
    if (!claim || claim->status != 200) {
        ADD_FAILURE() << "claim failed";
        return {};
    }
    return parse(claim->body)["api_key"].get<std::string>();
}

httplib::Result TestServer::getApi(const std::string& path, const std::string& key) const {
    auto client = api();
    return client.Get(path, httplib::Headers{{"Authorization", "Bearer " + key}});
}

}  // namespace demo::test
