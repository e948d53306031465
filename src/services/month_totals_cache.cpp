#include "services/month_totals_cache.h"

#include "services/api_exception.h"
#include "services/api_service.h"

#include <QMetaObject>
#include <QPointer>
#include <utility>

void MonthTotalsCache::WaitList::wakeAll(QObject* context) {
    for (std::coroutine_handle<> waiting : std::exchange(waiting_, {})) {
        QMetaObject::invokeMethod(
            context, [waiting] { waiting.resume(); }, Qt::QueuedConnection);
    }
}

MonthTotalsCache::MonthTotalsCache(ApiService& api, QObject* parent) : QObject(parent), api_(api) {}

QCoro::Task<MonthTotalsCache::Answer> MonthTotalsCache::monthTotals(int year, int month,
                                                                    LoadGuard::Ticket wanted) {
    // A fetch skipped by the caller that started it leaves the month free for the next one: a
    // caller that still wants the month starts its own.
    for (;;) {
        if (!wanted.current()) {
            co_return Answer{};
        }
        std::shared_ptr<Fetch> pending;
        bool starts = false;
        if (const auto found = fetches_.find(key(year, month)); found != fetches_.end()) {
            pending = found->second;
        } else {
            pending = std::make_shared<Fetch>();
            fetches_[key(year, month)] = pending;
            starts = true;
        }
        ++pending->waiting;
        const std::stop_callback leave(wanted.stopToken(),
                                       [cache = QPointer<MonthTotalsCache>(this), pending] {
                                           if (cache) {
                                               cache->left(pending);
                                           }
                                       });
        if (starts) {
            co_await fetch(pending, year, month, wanted);
        }
        while (!pending->done) {
            co_await fetchWaiters_.wait();
        }
        if (pending->answer.kind != Answer::Kind::skipped) {
            // A copy: the fetch is shared with every other caller of the month.
            Answer answer = pending->answer;
            co_return answer;
        }
    }
}

// Decided a turn later: a caller that moves on may ask for the same month again at once (a trend
// moved by a month asks for eleven of its twelve months again), and then joins the request under way.
void MonthTotalsCache::left(const std::shared_ptr<Fetch>& fetch) {
    if (--fetch->waiting > 0 || fetch->done) {
        return;
    }
    QMetaObject::invokeMethod(
        this,
        [fetch] {
            if (fetch->waiting == 0 && !fetch->done) {
                fetch->stop.request_stop();
            }
        },
        Qt::QueuedConnection);
}

QCoro::Task<> MonthTotalsCache::fetch(std::shared_ptr<Fetch> pending, int year, int month,
                                      LoadGuard::Ticket wanted) {
    while (inFlight_ >= kMaxInFlight && wanted.current()) {
        co_await slotWaiters_.wait();
    }
    if (!wanted.current()) {
        settle(*pending, pending, year, month, Answer{});
        co_return;
    }
    ++inFlight_;
    Answer answer;
    try {
        const MonthlyBreakdown breakdown =
            co_await api_.getMonthlyBreakdown(year, month, pending->stop.get_token());
        answer = {Answer::Kind::totals, std::make_shared<const std::vector<ItemTotal>>(breakdown.totals())};
    } catch (const ApiException& error) {
        answer.kind = error.meansNoData() ? Answer::Kind::notFound : Answer::Kind::failed;
    } catch (...) {
        // Aborted for want of callers: one that joined meanwhile asks again.
        answer.kind = pending->stop.stop_requested() ? Answer::Kind::skipped : Answer::Kind::failed;
    }
    --inFlight_;
    settle(*pending, pending, year, month, answer);
    slotWaiters_.wakeAll(this);
}

void MonthTotalsCache::settle(Fetch& fetch, const std::shared_ptr<Fetch>& owner, int year, int month,
                              Answer answer) {
    fetch.done = true;
    fetch.answer = std::move(answer);
    const bool keep =
        fetch.answer.kind == Answer::Kind::totals || fetch.answer.kind == Answer::Kind::notFound;
    // Dropped or cleared meanwhile, or replaced by a view's own figures: the map no longer holds it.
    if (const auto found = fetches_.find(key(year, month));
        found != fetches_.end() && found->second == owner) {
        if (!keep) {
            fetches_.erase(found);
        }
    }
    fetchWaiters_.wakeAll(this);
}

void MonthTotalsCache::store(int year, int month, const std::vector<ItemTotal>& totals) {
    auto stored = std::make_shared<Fetch>();
    stored->done = true;
    stored->answer = {Answer::Kind::totals, std::make_shared<const std::vector<ItemTotal>>(totals)};
    fetches_[key(year, month)] = std::move(stored);
}

void MonthTotalsCache::drop(int year, int month) {
    fetches_.erase(key(year, month));
}

void MonthTotalsCache::clear() {
    fetches_.clear();
}

bool MonthTotalsCache::contains(int year, int month) const {
    const auto found = fetches_.find(key(year, month));
    return found != fetches_.end() && found->second->done;
}
