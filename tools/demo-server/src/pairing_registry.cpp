/*
 * Runs the pairing of a device from a short typed code to an issued API key. start opens a session
 * and hands out its id, code and claim token; an administrator decides by code, while the device
 * polls status by id and finally calls claim with the token. The sessions live in one map guarded
 * by a mutex that the public operations on it lock. No timer runs: automatic approval and expiry
 * take effect when settle next looks at a session, so the methods call it before relying on a
 * status.
 */
#include "pairing_registry.h"

#include <algorithm>
#include <cctype>
#include <random>

#include "civil_date.h"

namespace demo {

const char* statusText(PairingStatus status) {
    switch (status) {
        case PairingStatus::pending:
            return "PENDING";
        case PairingStatus::approved:
            return "APPROVED";
        case PairingStatus::rejected:
            return "REJECTED";
        case PairingStatus::expired:
            return "EXPIRED";
    }
    return "PENDING";
}

// Returns two hex digits per byte. One 32-bit word feeds four bytes, lowest byte first, and the
// inner bound cuts the last word short: 6 bytes use two words and give 12 digits.
std::string randomHex(size_t bytes) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::random_device device;
    std::string out;
    out.reserve(bytes * 2);
    for (size_t i = 0; i < bytes; i += 4) {
        uint32_t word = device();
        for (size_t b = 0; b < 4 && i + b < bytes; ++b) {
            out.push_back(kHex[(word >> 4) & 0xF]);
            out.push_back(kHex[word & 0xF]);
            word >>= 8;
        }
    }
    return out;
}

namespace {

// No 0/O or 1/I: the code is read off a screen and typed.
constexpr std::string_view kCodeAlphabet = "ABCDEFGHJKLMNPQRSTUVWXYZ23456789";
constexpr size_t kCodeLength = 6;
// Decided sessions are kept this long after expiry, so a late poll still gets its verdict.
constexpr std::chrono::hours kKeepDecided{1};

struct Employee {
    const char* id;
    const char* name;
};
constexpr Employee kEmployees[] = {
    {"EMP-0007", "Camille Rousseau"},
    {"EMP-0012", "Élodie Marchetti"},
    {"EMP-0023", "Théo Nguyen"},
    {"EMP-0031", "Margaux Leroy-Dubois"},
};

std::string randomCode() {
    std::random_device device;
    std::string code;
    for (size_t i = 0; i < kCodeLength; ++i) {
        // The alphabet has 32 characters, which divides the range of a 32-bit word evenly, so the
        // remainder favours none of them. Changing its length to something other than a power of
        // two would end that.
        code.push_back(kCodeAlphabet[device() % kCodeAlphabet.size()]);
    }
    return code;
}

// Groups 32 random hex digits as 8-4-4-4-12, the layout of a UUID, but sets no version or variant
// bits.
std::string sessionIdText() {
    const std::string h = randomHex(16);
    return h.substr(0, 8) + "-" + h.substr(8, 4) + "-" + h.substr(12, 4) + "-" + h.substr(16, 4) + "-" +
           h.substr(20);
}

bool sameSecret(std::string_view a, std::string_view b) {
    // Compare without an early exit, so timing does not reveal the matching prefix.
    unsigned char diff = a.size() == b.size() ? 0 : 1;
    // The loop covers only the length of a, so the size test above is needed: with a "ab" and b
    // "abc" it finds no difference, and diff is 1 only because the sizes differ.
    for (size_t i = 0; i < a.size(); ++i) {
        diff |= static_cast<unsigned char>(a[i] ^ (i < b.size() ? b[i] : 0));
    }
    return diff == 0;
}

}  // namespace

PairingRegistry::PairingRegistry(Options options, const Clock& clock, KeyStore& keys, Logger log)
    : options_(std::move(options)), clock_(clock), keys_(keys), log_(std::move(log)) {}

// Drops everything but letters and digits and raises the case, so "abc-d2 3" becomes "ABCD23". The
// length is not checked; a code of the wrong length simply matches no session.
std::string PairingRegistry::normalizeCode(std::string_view code) {
    std::string out;
    for (const char c : code) {
        if (std::isalnum(static_cast<unsigned char>(c))) {
            out.push_back(static_cast<char>(std::toupper(static_cast<unsigned char>(c))));
        }
    }
    return out;
}

// Brings a pending session up to date; a decided one never changes here. The caller must hold the
// mutex.
void PairingRegistry::settle(Session& s, std::chrono::system_clock::time_point now) {
    if (s.status != PairingStatus::pending) {
        return;
    }
    if (options_.autoApprove) {
        const auto approveAt = s.createdAt + *options_.autoApprove;
        // Approval is tested before expiry and against its own due time, so a late look gives the
        // same verdict as a timely one. With approval due after 5 seconds and expiry after 60, a
        // session first looked at after 90 becomes approved, not expired.
        if (approveAt < s.expiresAt && now >= approveAt) {
            s.status = PairingStatus::approved;
            log_("[pairing] code " + s.code + " approved automatically");
            return;
        }
    }
    if (now >= s.expiresAt) {
        s.status = PairingStatus::expired;
        log_("[pairing] code " + s.code + " expired");
    }
}

void PairingRegistry::forgetOldSessions(std::chrono::system_clock::time_point now) {
    for (auto it = sessions_.begin(); it != sessions_.end();) {
        // Settled even when about to be erased, so its outcome still reaches the log.
        settle(it->second, now);
        if (now >= it->second.expiresAt + kKeepDecided) {
            it = sessions_.erase(it);
        } else {
            ++it;
        }
    }
}

// Searches decided sessions too, until they are forgotten. The caller must hold the mutex for as
// long as it uses the pointer.
PairingRegistry::Session* PairingRegistry::findByCode(const std::string& code) {
    for (auto& [id, s] : sessions_) {
        if (s.code == code) {
            return &s;
        }
    }
    return nullptr;
}

PairingStart PairingRegistry::start() {
    std::lock_guard lock(mutex_);
    const auto now = clock_.now();
    forgetOldSessions(now);
    Session s;
    // Codes must be unique among all kept sessions, because decide finds its session by code
    // alone. Forgetting old sessions first frees their codes.
    do {
        s.code = randomCode();
    } while (findByCode(s.code));
    s.claimToken = randomHex(32);
    s.createdAt = now;
    // The start is cut to whole seconds, so a session may live up to a second less than the
    // configured time: begun at 12:00:00.7 with 60 seconds, it ends at 12:01:00.
    s.expiresAt = std::chrono::time_point_cast<std::chrono::seconds>(now) + options_.ttl;
    std::string id;
    do {
        id = sessionIdText();
    } while (sessions_.count(id));
    // Copied out before the session is moved into the map, which may leave its strings empty.
    PairingStart result{id, s.code, s.claimToken, s.expiresAt};
    log_("[pairing] session started: code " + s.code + ", expires " + formatUtc(s.expiresAt));
    sessions_.emplace(id, std::move(s));
    return result;
}

// An empty result means the id is unknown or its session has already been forgotten; an expired
// session still reports its status until then.
std::optional<PairingStatus> PairingRegistry::status(const std::string& sessionId) {
    std::lock_guard lock(mutex_);
    auto it = sessions_.find(sessionId);
    if (it == sessions_.end()) {
        return std::nullopt;
    }
    settle(it->second, clock_.now());
    return it->second.status;
}

PairingRegistry::ClaimResult PairingRegistry::claim(const std::string& sessionId, std::string_view claimToken,
                                                    PairingCredentials& out) {
    std::lock_guard lock(mutex_);
    auto it = sessions_.find(sessionId);
    if (it == sessions_.end()) {
        return ClaimResult::unknownSession;
    }
    Session& s = it->second;
    // Checked before the state, so a caller with the wrong token gets the same answer whatever the
    // session's status.
    if (!sameSecret(claimToken, s.claimToken)) {
        log_("[pairing] claim refused for code " + s.code + ": wrong claim token");
        return ClaimResult::wrongToken;
    }
    settle(s, clock_.now());
    // A claimed session keeps the approved status, so without this flag a repeated claim would
    // issue a second key.
    if (s.claimed) {
        log_("[pairing] claim refused for code " + s.code + ": already claimed");
        return ClaimResult::alreadyClaimed;
    }
    if (s.status != PairingStatus::approved) {
        log_("[pairing] claim refused for code " + s.code + ": " + statusText(s.status));
        return ClaimResult::notApproved;
    }
    // Employees are handed out in turn, starting over after the last one in the table.
    const Employee& employee = kEmployees[employeeTurn_ % std::size(kEmployees)];
    IssuedKey key{"pmk_demo_" + randomHex(24), employee.id, employee.name, formatUtc(clock_.now())};
    std::string error;
    if (!keys_.add(key, error)) {
        log_("[pairing] could not store the issued key: " + error);
        return ClaimResult::storeFailed;
    }
    // The turn and the flag move only once the key is stored. After a failed store the session
    // stays approved and unclaimed, so the device can try again, with a freshly generated key.
    ++employeeTurn_;
    s.claimed = true;
    out = {employee.id, employee.name, key.apiKey, "pellmore", options_.companyId};
    log_("[pairing] code " + s.code + " claimed: API key issued for " + employee.name);
    return ClaimResult::claimed;
}

PairingRegistry::Decision PairingRegistry::decide(std::string_view code, PairingStatus verdict) {
    std::lock_guard lock(mutex_);
    Session* s = findByCode(normalizeCode(code));
    if (!s) {
        return Decision::unknownCode;
    }
    // Settling first keeps a late verdict from reviving an expired code or overturning an
    // automatic approval already due; both give notPending.
    settle(*s, clock_.now());
    if (s->status != PairingStatus::pending) {
        return Decision::notPending;
    }
    s->status = verdict;
    log_("[pairing] code " + s->code + (verdict == PairingStatus::approved ? " approved" : " rejected") +
         " by the administrator");
    return Decision::done;
}

PairingRegistry::Decision PairingRegistry::approve(std::string_view code) {
    return decide(code, PairingStatus::approved);
}

PairingRegistry::Decision PairingRegistry::reject(std::string_view code) {
    return decide(code, PairingStatus::rejected);
}

std::vector<PendingSession> PairingRegistry::pending() {
    std::lock_guard lock(mutex_);
    std::vector<PendingSession> result;
    const auto now = clock_.now();
    for (auto& [id, s] : sessions_) {
        settle(s, now);
        if (s.status == PairingStatus::pending) {
            result.push_back({s.code, s.createdAt, s.expiresAt});
        }
    }
    // The map is keyed by random ids, so its order says nothing about age; sorting puts the oldest
    // request first.
    std::sort(result.begin(), result.end(),
              [](const PendingSession& a, const PendingSession& b) { return a.createdAt < b.createdAt; });
    return result;
}

}  // namespace demo
