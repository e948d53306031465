#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace demo {

struct ForcedStatus {
    std::string path;
    int status = 500;
};

struct FaultOptions {
    std::chrono::milliseconds latency{0};
    // Megabits a second that answers are sent at, at the most (0: as fast as the loopback goes).
    int64_t bandwidthMbit = 0;
    std::vector<ForcedStatus> fail;
    std::vector<std::string> malformed;
    std::vector<std::string> cut;

    bool any() const {
        return latency.count() > 0 || bandwidthMbit > 0 || !fail.empty() || !malformed.empty() ||
               !cut.empty();
    }
};

// How long a line of `mbit` megabits a second takes to carry `bytes`.
std::chrono::microseconds lineTime(size_t bytes, int64_t mbit);

// Decides which faults a request meets. A fault's PATH is a request path without its query; "*"
// matches any run of characters (so ".../sessions/*/status" covers every session), and a path given
// without the back office's "/api" prefix matches too ("/enums/items" is "/api/enums/items").
class FaultInjector {
public:
    explicit FaultInjector(FaultOptions options) : options_(std::move(options)) {}

    std::chrono::milliseconds latency() const { return options_.latency; }
    int64_t bandwidthMbit() const { return options_.bandwidthMbit; }
    std::optional<int> forcedStatus(std::string_view path) const;
    bool malformed(std::string_view path) const;
    bool cut(std::string_view path) const;

    static bool matches(std::string_view pattern, std::string_view path);

private:
    FaultOptions options_;
};

}  // namespace demo
