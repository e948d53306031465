/*
 * Matches request paths against the configured fault patterns and works out transfer times. Each
 * path query scans its own list through matches(), which relies on glob(); the options are only
 * read, so no query affects a later one.
 */
#include "fault_injector.h"

namespace demo {

// Divides by mbit, so the 0 that means unlimited must not reach it. 1500 bytes at 100 give 12000 /
// 100 = 120 microseconds; fractions are dropped.
std::chrono::microseconds lineTime(size_t bytes, int64_t mbit) {
    // A megabit a second is a bit a microsecond.
    return std::chrono::microseconds(static_cast<int64_t>(bytes) * 8 / mbit);
}

namespace {

bool glob(std::string_view pattern, std::string_view text) {
    size_t p = 0;
    size_t t = 0;
    size_t star = std::string_view::npos;
    size_t resume = 0;
    while (t < text.size()) {
        if (p < pattern.size() && pattern[p] == '*') {
            star = p++;
            resume = t;
        } else if (p < pattern.size() && pattern[p] == text[t]) {
            ++p;
            ++t;
        } else if (star != std::string_view::npos) {
            // Lets the latest star swallow one more character and retries from there: "a*c" on
            // "abc" first tries c against b, then resumes at c.
            p = star + 1;
            t = ++resume;
        } else {
            return false;
        }
    }
    // Trailing stars may match nothing.
    while (p < pattern.size() && pattern[p] == '*') {
        ++p;
    }
    return p == pattern.size();
}

}  // namespace

bool FaultInjector::matches(std::string_view pattern, std::string_view path) {
    if (const size_t q = pattern.find('?'); q != std::string_view::npos) {
        pattern = pattern.substr(0, q);
    }
    if (glob(pattern, path)) {
        return true;
    }
    constexpr std::string_view kApiPrefix = "/api";
    return path.substr(0, kApiPrefix.size()) == kApiPrefix && glob(pattern, path.substr(kApiPrefix.size()));
}

std::optional<int> FaultInjector::forcedStatus(std::string_view path) const {
    // The first matching entry wins, so list order matters.
    for (const ForcedStatus& f : options_.fail) {
        if (matches(f.path, path)) {
            return f.status;
        }
    }
    return std::nullopt;
}

bool FaultInjector::malformed(std::string_view path) const {
    for (const std::string& p : options_.malformed) {
        if (matches(p, path)) {
            return true;
        }
    }
    return false;
}

bool FaultInjector::cut(std::string_view path) const {
    for (const std::string& p : options_.cut) {
        if (matches(p, path)) {
            return true;
        }
    }
    return false;
}

}  // namespace demo
