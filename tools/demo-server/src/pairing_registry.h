#pragma once

#include <chrono>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "clock.h"
#include "key_store.h"

namespace demo {

using Logger = std::function<void(const std::string&)>;

enum class PairingStatus { pending, approved, rejected, expired };
// "PENDING", "APPROVED", "REJECTED", "EXPIRED".
const char* statusText(PairingStatus status);

struct PairingStart {
    std::string sessionId;
    std::string pairingCode;
    std::string claimToken;
    std::chrono::system_clock::time_point expiresAt;
};

struct PairingCredentials {
    std::string employeeId;
    std::string employeeName;
    std::string apiKey;
    std::string appSlug;
    std::string companyId;
};

struct PendingSession {
    std::string code;
    std::chrono::system_clock::time_point createdAt;
    std::chrono::system_clock::time_point expiresAt;
};

// The pairing sessions: a device starts one, an administrator (or the auto-approve delay) decides
// it while the device polls, and the device claims its API key exactly once. Time is read from the
// clock at every call, so expiry and auto-approval need no timer thread.
class PairingRegistry {
public:
    struct Options {
        std::chrono::seconds ttl{300};
        // Approve a pending session this long after it started (0 approves at once).
        std::optional<std::chrono::milliseconds> autoApprove;
        std::string companyId = "pellmore-demo";
    };

    enum class ClaimResult { claimed, unknownSession, wrongToken, notApproved, alreadyClaimed, storeFailed };
    enum class Decision { done, unknownCode, notPending };

    PairingRegistry(Options options, const Clock& clock, KeyStore& keys, Logger log);

    PairingStart start();
    std::optional<PairingStatus> status(const std::string& sessionId);
    ClaimResult claim(const std::string& sessionId, std::string_view claimToken, PairingCredentials& out);
    Decision approve(std::string_view code);
    Decision reject(std::string_view code);
    std::vector<PendingSession> pending();

    // Codes are shown grouped ("ABC 123") and typed in any case: keep letters and digits, upper-cased.
    static std::string normalizeCode(std::string_view code);

private:
    struct Session {
        std::string code;
        std::string claimToken;
        std::chrono::system_clock::time_point createdAt;
        std::chrono::system_clock::time_point expiresAt;
        PairingStatus status = PairingStatus::pending;
        bool claimed = false;
    };

    void settle(Session& s, std::chrono::system_clock::time_point now);
    void forgetOldSessions(std::chrono::system_clock::time_point now);
    Session* findByCode(const std::string& code);
    Decision decide(std::string_view code, PairingStatus verdict);

    const Options options_;
    const Clock& clock_;
    KeyStore& keys_;
    const Logger log_;
    std::mutex mutex_;
    std::map<std::string, Session> sessions_;  // by session id
    size_t employeeTurn_ = 0;
};

// Random text from the system's entropy source.
std::string randomHex(size_t bytes);

}  // namespace demo
