#pragma once

#include <stop_token>

// "Only the latest load of a still-living owner may write what it brought back." A load takes a
// ticket when it starts and asks it after every suspension. A ticket goes stale when a newer load
// begins, when the owner invalidates the guard (it is closing), or when the guard is destroyed with
// its owner; a stale load must touch nothing of the owner, not even to say it is done.
//
// A stale ticket is also a stop request: nobody waits for what its load asked any more, so the
// requests and readings given its stopToken() give up (a reply is aborted, a reading drops the
// pieces still to come). Stop callbacks run inside begin(), invalidate() or the destructor, on the
// owner's thread: they only note the request or post what it takes, and never resume a load there.
class LoadGuard {
public:
    class Ticket {
    public:
        bool current() const { return !stop_.stop_requested(); }
        // Stop is requested when the ticket goes stale.
        const std::stop_token& stopToken() const { return stop_; }

    private:
        friend class LoadGuard;
        explicit Ticket(std::stop_token stop) : stop_(std::move(stop)) {}

        std::stop_token stop_;
    };

    LoadGuard() = default;
    ~LoadGuard();
    LoadGuard(const LoadGuard&) = delete;
    LoadGuard& operator=(const LoadGuard&) = delete;

    // Supersedes every ticket given before.
    Ticket begin();
    // Makes every ticket given so far stale, for an owner that closes while it still exists.
    void invalidate();

private:
    // Shared by the tickets of the latest load; a fresh one for each load.
    std::stop_source latest_;
};
