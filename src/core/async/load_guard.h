#pragma once

#include <cstdint>
#include <memory>

// "Only the latest load of a still-living owner may write what it brought back." A load takes a
// ticket when it starts and asks it after every suspension. A ticket goes stale when a newer load
// begins, when the owner invalidates the guard (it is closing), or when the guard is destroyed with
// its owner; a stale load must touch nothing of the owner, not even to say it is done.
class LoadGuard {
public:
    class Ticket {
    public:
        bool current() const;

    private:
        friend class LoadGuard;
        Ticket(std::weak_ptr<const std::uint64_t> generation, std::uint64_t value)
            : generation_(std::move(generation)), value_(value) {}

        std::weak_ptr<const std::uint64_t> generation_;
        std::uint64_t value_;
    };

    LoadGuard() = default;
    LoadGuard(const LoadGuard&) = delete;
    LoadGuard& operator=(const LoadGuard&) = delete;

    // Supersedes every ticket given before.
    Ticket begin();
    // Makes every ticket given so far stale, for an owner that closes while it still exists.
    void invalidate();

private:
    std::shared_ptr<std::uint64_t> generation_ = std::make_shared<std::uint64_t>(0);
};
