#pragma once

#include <chrono>
#include <mutex>
#include <optional>

#include "civil_date.h"

namespace demo {

// The server's notion of time: the instant for pairing expiry, and "today" for the end of the data
// history. Tests substitute a clock they can move.
class Clock {
public:
    virtual ~Clock() = default;
    virtual std::chrono::system_clock::time_point now() const = 0;
    // The local calendar date, as the application's month selector sees it.
    virtual Date today() const = 0;
};

class SystemClock : public Clock {
public:
    // A fixed "today" keeps demos and screenshots stable while expiry still follows the real time.
    explicit SystemClock(std::optional<Date> fixedToday = std::nullopt) : fixedToday_(fixedToday) {}
    std::chrono::system_clock::time_point now() const override;
    Date today() const override;

private:
    std::optional<Date> fixedToday_;
};

class ManualClock : public Clock {
public:
    ManualClock(std::chrono::system_clock::time_point now, Date today) : now_(now), today_(today) {}
    std::chrono::system_clock::time_point now() const override;
    Date today() const override;
    void advance(std::chrono::system_clock::duration by);
    void setToday(Date today);

private:
    mutable std::mutex mutex_;
    std::chrono::system_clock::time_point now_;
    Date today_;
};

}  // namespace demo
