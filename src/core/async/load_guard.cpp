#include "core/async/load_guard.h"

bool LoadGuard::Ticket::current() const {
    const auto generation = generation_.lock();
    return generation && *generation == value_;
}

LoadGuard::Ticket LoadGuard::begin() {
    return Ticket(generation_, ++*generation_);
}

void LoadGuard::invalidate() {
    ++*generation_;
}
