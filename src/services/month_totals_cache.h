#pragma once

#include "core/async/load_guard.h"
#include "services/documents/tally.h"

#include <QCoroTask>
#include <QObject>
#include <coroutine>
#include <map>
#include <memory>
#include <stop_token>
#include <vector>

class ApiService;

// The month totals of the monthly breakdown (the same figures in every analysis view), fetched once
// per session and shared by the views' trends. A month being fetched is not asked for twice, and no
// more than kMaxInFlight requests are under way at once: the rest wait their turn. A request that no
// caller waits for any more (their tickets went stale) is aborted.
//
// Only answers are kept: a month that failed is asked again by the next caller.
class MonthTotalsCache : public QObject {
    Q_OBJECT

public:
    static constexpr int kMaxInFlight = 4;

    using Totals = std::shared_ptr<const std::vector<ItemTotal>>;

    struct Answer {
        enum class Kind {
            totals,
            // The back office has no such month (404).
            notFound,
            // Any other failure: another status, no answer, a body that does not read.
            failed,
            // The caller stopped wanting it before its request could start.
            skipped,
        };
        Kind kind = Kind::skipped;
        Totals totals;  // set for `totals` only
    };

    explicit MonthTotalsCache(ApiService& api, QObject* parent = nullptr);

    // The month's totals, from memory, from the request already under way, or from a new one.
    // `wanted` is asked again whenever the request waits for its turn: a caller whose ticket went
    // stale gets `skipped`, and no request goes out for it.
    QCoro::Task<Answer> monthTotals(int year, int month, LoadGuard::Ticket wanted);
    // A month a view fetched itself: the trends take it from here.
    void store(int year, int month, const std::vector<ItemTotal>& totals);
    // The month is asked again next time; a request under way for it is not kept.
    void drop(int year, int month);
    // Forgets every month (the session ended); requests under way are not kept.
    void clear();
    bool contains(int year, int month) const;
    int inFlight() const { return inFlight_; }

private:
    // Coroutines waiting for something to change: a free slot, or the end of a fetch. Each is resumed
    // once, on the event loop's next turn after the change, and checks again what it waits for.
    // (QCoro 0.8's signal awaiter resumes from a queued call per emission: two emissions before the
    // first is delivered resume a finished coroutine.)
    class WaitList {
    public:
        struct Awaiter {
            WaitList& list;
            bool await_ready() const noexcept { return false; }
            void await_suspend(std::coroutine_handle<> waiting) { list.waiting_.push_back(waiting); }
            void await_resume() const noexcept {}
        };
        Awaiter wait() { return {*this}; }
        void wakeAll(QObject* context);

    private:
        std::vector<std::coroutine_handle<>> waiting_;
    };

    struct Fetch {
        bool done = false;
        Answer answer;
        // The callers waiting for it whose tickets are still current.
        int waiting = 0;
        // Requested once none is left: the request is aborted and the fetch ends `skipped`.
        std::stop_source stop;
    };

    static int key(int year, int month) { return year * 12 + (month - 1); }
    QCoro::Task<> fetch(std::shared_ptr<Fetch> fetch, int year, int month, LoadGuard::Ticket wanted);
    void settle(Fetch& fetch, const std::shared_ptr<Fetch>& owner, int year, int month, Answer answer);
    // A caller's ticket went stale while it waited for `fetch`.
    void left(const std::shared_ptr<Fetch>& fetch);

    ApiService& api_;
    std::map<int, std::shared_ptr<Fetch>> fetches_;
    int inFlight_ = 0;
    WaitList slotWaiters_;
    WaitList fetchWaiters_;
};
