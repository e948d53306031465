/*
 * Gives each load its own stop source, stopping the previous one whenever it is replaced.
 */
#include "core/async/load_guard.h"

#include <utility>

LoadGuard::~LoadGuard() {
    latest_.request_stop();
}

LoadGuard::Ticket LoadGuard::begin() {
    invalidate();
    return Ticket(latest_.get_token());
}

void LoadGuard::invalidate() {
    // The fresh source is in place before the old one's stop callbacks run.
    std::exchange(latest_, std::stop_source()).request_stop();
}
