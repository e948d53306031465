/*
 * Supplies the current instant and the local date, either from the system or from values set by
 * hand. ManualClock locks each access, so one thread can move it while another reads.
 */
#include "clock.h"

#include <ctime>

namespace demo {

std::chrono::system_clock::time_point SystemClock::now() const {
    return std::chrono::system_clock::now();
}

Date SystemClock::today() const {
    if (fixedToday_) {
        return *fixedToday_;
    }
    const std::time_t t = std::chrono::system_clock::to_time_t(now());
    std::tm local{};
    localtime_r(&t, &local);
    // tm counts years from 1900 and months from 0.
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

std::chrono::system_clock::time_point ManualClock::now() const {
    std::lock_guard lock(mutex_);
    return now_;
}

Date ManualClock::today() const {
    std::lock_guard lock(mutex_);
    return today_;
}

void ManualClock::advance(std::chrono::system_clock::duration by) {
    std::lock_guard lock(mutex_);
    now_ += by;
}

void ManualClock::setToday(Date today) {
    std::lock_guard lock(mutex_);
    today_ = today;
}

}  // namespace demo
