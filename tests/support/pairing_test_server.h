#pragma once

#include <QString>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace httplib {
class Server;
}

// A pairing server on an ephemeral loopback port, scripted by the test: each start opens a new
// session (codes taken in turn from `codes`), status answers come from a queue and then from a
// default, and every request is remembered. Answers may be delayed to make polls overlap.
class PairingTestServer {
public:
    struct Answer {
        int status = 200;
        std::string body;
        int delayMs = 0;
        // Further headers, in order ("Location" for a redirect).
        std::vector<std::pair<std::string, std::string>> headers{};
    };

    struct Request {
        std::string method;
        std::string path;
        std::multimap<std::string, std::string> headers;
        std::string body;

        std::optional<std::string> header(const std::string& name) const;
    };

    PairingTestServer();
    ~PairingTestServer();
    PairingTestServer(const PairingTestServer&) = delete;
    PairingTestServer& operator=(const PairingTestServer&) = delete;

    // "http://127.0.0.1:<port>"
    QString baseUrl() const;

    // Codes handed out by successive starts (the last one repeats). Default: "ABC123".
    void setCodes(std::vector<std::string> codes);
    // The "expires_at" text of the next starts. Default: five minutes from the start, UTC.
    void setExpiresAt(std::optional<std::string> text);
    // Delays the default start and claim answers, to catch the screens in between.
    void setDelays(int startMs, int claimMs);
    // Replaces the start answer altogether.
    void setStartAnswer(std::optional<Answer> answer);
    // Answered to status polls in turn, before the default.
    void queueStatus(Answer answer);
    void setDefaultStatus(Answer answer);
    // Default: all five texts, api_key "key-<session number>".
    void setClaimAnswer(std::optional<Answer> answer);
    // Makes the status of the current sessions final, as an administrator would.
    void decide(const std::string& status);

    std::vector<Request> requests() const;
    // Requests whose path ends with `suffix` ("/start", "/status", "/claim").
    int count(const std::string& suffix) const;

    static std::string statusBody(const std::string& status);
    static std::string claimBody(const std::string& apiKey, const std::string& employeeName);

private:
    std::unique_ptr<httplib::Server> server_;
    std::thread thread_;
    int port_ = -1;
    mutable std::mutex mutex_;
    std::vector<std::string> codes_{"ABC123"};
    int sessions_ = 0;
    std::optional<std::string> expiresAt_;
    int startDelayMs_ = 0;
    int claimDelayMs_ = 0;
    std::optional<Answer> startAnswer_;
    std::deque<Answer> statusQueue_;
    Answer defaultStatus_{200, statusBody("PENDING"), 0};
    std::optional<Answer> claimAnswer_;
    std::vector<Request> requests_;
};
