/*
 * Runs an HTTP server on its own thread and answers the start, status and claim requests of a
 * pairing from a script. Each handler locks the shared state, records the request, picks its
 * answer, and sends it once the lock is released. The setters and the request log take the same
 * lock, so a test may change the script or read the log while requests are being served. The
 * constructor returns once the server is running, and the destructor ends the thread.
 */
#include "support/pairing_test_server.h"

#include <httplib.h>

#include <strings.h>
#include <QDateTime>
#include <chrono>
#include <stdexcept>

// Returns the value of the first header with that name, or nothing. Names are compared without
// regard to case, as HTTP requires; the plain multimap's own lookup would tell "Authorization"
// from "authorization".
std::optional<std::string> PairingTestServer::Request::header(const std::string& name) const {
    for (const auto& [key, value] : headers) {
        if (strcasecmp(key.c_str(), name.c_str()) == 0) {
            return value;
        }
    }
    return std::nullopt;
}

PairingTestServer::PairingTestServer() : server_(std::make_unique<httplib::Server>()) {
    // Appends to `requests_` without locking, so the caller must hold `mutex_`.
    const auto remember = [this](const httplib::Request& request) {
        requests_.push_back(Request{
            request.method, request.path, {request.headers.begin(), request.headers.end()}, request.body});
    };
    // Called without the lock: a delayed answer then holds up neither the other handlers nor the
    // test's own calls.
    const auto send = [](httplib::Response& response, const Answer& answer) {
        if (answer.delayMs > 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(answer.delayMs));
        }
        response.status = answer.status;
        response.set_content(answer.body, "application/json");
        for (const auto& [name, value] : answer.headers) {
            response.set_header(name, value);
        }
    };

    server_->Post("/api/v1/pairing/sessions/start", [=, this](const httplib::Request& request,
                                                              httplib::Response& response) {
        Answer answer;
        {
            std::lock_guard lock(mutex_);
            remember(request);
            // Counts scripted starts too, so the numbering follows the start requests received.
            const int session = ++sessions_;
            if (startAnswer_) {
                answer = *startAnswer_;
            } else {
                // The index stops at the last code: with two codes, sessions 1, 2 and 3 take
                // indexes 0, 1 and 1. The list must hold at least one code.
                const std::string code = codes_[std::min<size_t>(session - 1, codes_.size() - 1)];
                const std::string expiresAt = expiresAt_.value_or(
                    QDateTime::currentDateTimeUtc().addSecs(300).toString(Qt::ISODateWithMs).toStdString());
                answer = {201,
                          R"({"session_id":"session-)" + std::to_string(session) + R"(","pairing_code":")" +
                              code + R"(","claim_token":"claim-secret-)" + std::to_string(session) +
                              R"(","expires_at":")" + expiresAt + R"("})",
                          startDelayMs_};
            }
        }
        send(response, answer);
    });
    server_->Get(R"(/api/v1/pairing/sessions/([^/]+)/status)",
                 [=, this](const httplib::Request& request, httplib::Response& response) {
                     Answer answer;
                     {
                         std::lock_guard lock(mutex_);
                         remember(request);
                         // Each queued answer serves one poll, whichever session it asks about;
                         // the default is used once the queue is empty.
                         if (!statusQueue_.empty()) {
                             answer = statusQueue_.front();
                             statusQueue_.pop_front();
                         } else {
                             answer = defaultStatus_;
                         }
                     }
                     send(response, answer);
                 });
    server_->Post(R"(/api/v1/pairing/sessions/([^/]+)/claim)",
                  [=, this](const httplib::Request& request, httplib::Response& response) {
                      Answer answer;
                      {
                          std::lock_guard lock(mutex_);
                          remember(request);
                          const std::string session = request.matches[1].str();
                          // The key takes what follows the first dash of the session id, so
                          // "session-3" gets "key-3". The claim delay belongs to this default
                          // answer; a scripted one brings its own.
                          answer = claimAnswer_.value_or(Answer{
                              200, claimBody("key-" + session.substr(session.find('-') + 1), "Ada Lovelace"),
                              claimDelayMs_});
                      }
                      send(response, answer);
                  });

    // Binding comes before the thread starts, so the port is known, or the failure thrown, while
    // there is no thread to clean up.
    port_ = server_->bind_to_any_port("127.0.0.1");
    if (port_ < 0) {
        throw std::runtime_error("pairing test server: cannot bind a loopback port");
    }
    thread_ = std::thread([this] { server_->listen_after_bind(); });
    // Waits until the server runs, so that a test can connect at once and stop() in the destructor
    // finds a running server to end.
    while (!server_->is_running()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

PairingTestServer::~PairingTestServer() {
    // stop() makes the listening call return, which lets join() finish. Both must happen before
    // the members go, since the handlers use them and destroying a joinable thread terminates the
    // program.
    server_->stop();
    thread_.join();
}

QString PairingTestServer::baseUrl() const {
    return QStringLiteral("http://127.0.0.1:%1").arg(port_);
}

void PairingTestServer::setCodes(std::vector<std::string> codes) {
    std::lock_guard lock(mutex_);
    codes_ = std::move(codes);
}

void PairingTestServer::setExpiresAt(std::optional<std::string> text) {
    std::lock_guard lock(mutex_);
    expiresAt_ = std::move(text);
}

void PairingTestServer::setDelays(int startMs, int claimMs) {
    std::lock_guard lock(mutex_);
    startDelayMs_ = startMs;
    claimDelayMs_ = claimMs;
}

void PairingTestServer::setStartAnswer(std::optional<Answer> answer) {
    std::lock_guard lock(mutex_);
    startAnswer_ = std::move(answer);
}

void PairingTestServer::queueStatus(Answer answer) {
    std::lock_guard lock(mutex_);
    statusQueue_.push_back(std::move(answer));
}

void PairingTestServer::setDefaultStatus(Answer answer) {
    std::lock_guard lock(mutex_);
    defaultStatus_ = std::move(answer);
}

void PairingTestServer::setClaimAnswer(std::optional<Answer> answer) {
    std::lock_guard lock(mutex_);
    claimAnswer_ = std::move(answer);
}

void PairingTestServer::decide(const std::string& status) {
    // Replaces the default only: status answers still in the queue go out first.
    setDefaultStatus({200, statusBody(status), 0});
}

std::vector<PairingTestServer::Request> PairingTestServer::requests() const {
    std::lock_guard lock(mutex_);
    // Returns a copy made under the lock, which later requests do not change.
    return requests_;
}

int PairingTestServer::count(const std::string& suffix) const {
    std::lock_guard lock(mutex_);
    int n = 0;
    for (const Request& r : requests_) {
        // The length is checked first because the subtraction below would wrap round for a path
        // shorter than the suffix.
        if (r.path.size() >= suffix.size() &&
            r.path.compare(r.path.size() - suffix.size(), suffix.size(), suffix) == 0) {
            ++n;
        }
    }
    return n;
}

std::string PairingTestServer::statusBody(const std::string& status) {
    // The text goes into the JSON unescaped, so it must hold no quotes or backslashes; the same
    // goes for claimBody().
    return R"({"status":")" + status + R"("})";
}

std::string PairingTestServer::claimBody(const std::string& apiKey, const std::string& employeeName) {
    return R"({"employee_id":"e-7","employee_name":")" + employeeName + R"(","api_key":")" + apiKey +
           R"(","app_slug":"pellmore","company_id":"c-1"})";
}
