/*
 * Answers questions about a month's documents and the reference lists, letting callers who ask for
 * the same thing share one request. A public method builds a Job that knows how to fetch a
 * document and how to read its kept copy. ask() finds or creates the Request under the job's name,
 * year and month, run() carries it out, and settle() records the answer and wakes the waiting
 * callers. Parsing goes to the reading thread, while the request map and counters stay with the
 * source. Ending the session advances a generation counter, so that work begun earlier is neither
 * kept nor remembered.
 */
#include "services/month_source.h"

#include "core/errors/connection_error_classification.h"
#include "services/api_exception.h"
#include "services/store/settled_month.h"

#include <QDir>
#include <QMetaObject>
#include <QPointer>
#include <QStandardPaths>
#include <utility>

namespace {

// A document's reader: its text into its records.
template <typename Document>
Document readDocument(QByteArray json) {
    return Document::fromJson(std::move(json));
}
// A vector has no fromJson of its own, so the two list documents go through their element type's
// listFromJson instead.
template <>
std::vector<Category> readDocument<std::vector<Category>>(QByteArray json) {
    return Category::listFromJson(json);
}
template <>
std::vector<ItemWithCategory> readDocument<std::vector<ItemWithCategory>>(QByteArray json) {
    return ItemWithCategory::listFromJson(json);
}

// A small document kept whole: read from disk, then through the document's reader.
template <typename Document>
QCoro::Task<std::shared_ptr<const void>> readKeptDocument(std::shared_ptr<MonthStore> store,
                                                          MonthStore::Kind kind, int year, int month,
                                                          std::stop_token stop) {
    // The closure owns the store and the token because it runs on the reading thread, where
    // endSession() may already have reset the source's own store_.
    auto read = [store = std::move(store), kind, year, month,
                 stop = std::move(stop)]() -> std::shared_ptr<const void> {
        if (stop.stop_requested()) {
            return nullptr;
        }
        // Null stands for "no usable copy" all the way up: run() then drops the kept entry and
        // goes on to the back office.
        std::optional<QByteArray> body = store->readAll(kind, year, month);
        if (!body) {
            return nullptr;
        }
        try {
            return std::make_shared<const Document>(readDocument<Document>(std::move(*body)));
        } catch (...) {
            // A copy its reader rejects would fail again at the next ask, so it is forgotten, and
            // the failure is reported as a missing copy rather than as an error.
            store->forget(kind, year, month);
            return nullptr;
        }
    };
    return ReadingThread::run(std::move(read));
}

// A small document from the back office: read, then kept as it was read.
template <typename Document>
QCoro::Task<std::shared_ptr<const void>> readFetchedDocument(QByteArray json, std::function<bool()> keepsIt,
                                                             MonthStore* store, MonthStore::Kind kind,
                                                             int year, int month, QDateTime fetchedAt,
                                                             std::stop_token stop) {
    // The raw store pointer stays valid because keepsIt carries a copy of the Keeping, which holds
    // the store for as long as this closure lives.
    auto read = [json = std::move(json), keepsIt = std::move(keepsIt), store, kind, year, month, fetchedAt,
                 stop = std::move(stop)]() mutable -> std::shared_ptr<const void> {
        if (stop.stop_requested()) {
            // Thrown, not returned as null: run() would take a null from a fetch for a value,
            // whereas a failure with the stop requested becomes a skipped answer.
            throw TransportError::cancelled();
        }
        // The text is moved into the reader next, so a second handle is taken first; QByteArray
        // shares its bytes, so this copies no text. put() comes after the parse, so a body whose
        // reader throws is not stored.
        const QByteArray kept = json;
        auto document = std::make_shared<const Document>(readDocument<Document>(std::move(json)));
        if (keepsIt()) {
            store->put(kind, year, month, kept, fetchedAt);
        }
        return document;
    };
    return ReadingThread::run(std::move(read));
}

}  // namespace

void MonthSource::WaitList::wakeAll(QObject* context) {
    // The list is emptied before anyone resumes, so a coroutine that waits again joins a fresh
    // list. Resuming is queued, so no waiter runs inside the caller of wakeAll(). Everyone is
    // woken whatever they wait for, hence waiters test their condition in a loop.
    for (std::coroutine_handle<> waiting : std::exchange(waiting_, {})) {
        QMetaObject::invokeMethod(
            context, [waiting] { waiting.resume(); }, Qt::QueuedConnection);
    }
}

MonthSource::MonthSource(ApiService& api, QObject* parent) : QObject(parent), api_(api) {}

MonthSource::~MonthSource() {
    // Readings still under way keep nothing for a source that is gone.
    ++*generation_;
}

void MonthSource::setStore(std::shared_ptr<MonthStore> store) {
    store_ = std::move(store);
}

void MonthSource::openStore(const QString& folder, qint64 budget) {
    // Without a key no store is opened; the source still works, since run() treats a null store as
    // having nothing kept.
    if (!api_.hasApiKey()) {
        return;
    }
    setStore(std::make_shared<MonthStore>(folder, api_.baseUrl(), *api_.apiKey(), budget));
}

void MonthSource::openKeptMonths(const PreferencesStore& preferences) {
    const QString folder = keptMonthsFolder();
    if (folder.isEmpty()) {
        return;
    }
    openStore(
        folder,
        preferences.getInt(QString::fromLatin1(kBudgetPreference)).value_or(MonthStore::kDefaultBudget));
}

QString MonthSource::keptMonthsFolder() {
    // Started with an empty environment (a service, a cron line), a process has no home: its cache
    // would be a folder made at the root. It keeps nothing instead.
    const QString cache = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
    // On Unix, Qt reports the root as the home when HOME is unset. An XDG_CACHE_HOME that is set
    // gives a cache folder without a home, so the root test counts only when it is empty.
    // openKeptMonths() reads the empty result as "open no store".
    if (cache.isEmpty() ||
        (qEnvironmentVariableIsEmpty("XDG_CACHE_HOME") && QDir::homePath() == QDir::rootPath())) {
        return {};
    }
    return cache + QStringLiteral("/months");
}

// The generation moves first, so a reading that finishes later finds itself outdated. Clearing the
// map does not cancel requests under way: their callers hold them and still get an answer. The
// account is forgotten before the store is released.
void MonthSource::endSession(bool forgetKept) {
    ++*generation_;
    requests_.clear();
    if (forgetKept && store_) {
        store_->forgetAccount();
    }
    store_.reset();
}

// The last member tells whether the session that asked is still the current one. It captures the
// shared counter and not the source, so the reading thread can call it after the source is gone.
// Asked at generation 3, it turns false once endSession() makes it 4.
MonthSource::Keeping MonthSource::keeping(Kind kind, int year, int month) const {
    return {store_,
            kind,
            year,
            month,
            QDateTime::currentDateTimeUtc(),
            [generation = generation_, asked = generation_->load()] { return generation->load() == asked; }};
}

// An exception_ptr shows its type only when rethrown. The failure must not be null, which
// rethrow_exception does not accept.
bool MonthSource::meansNoData(const std::exception_ptr& failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const ApiException& error) {
        return error.meansNoData();
    } catch (...) {
    }
    return false;
}

bool MonthSource::isOutage(const std::exception_ptr& failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const ApiException& error) {
        // An answer with a status is judged by that status alone: 503 is an outage, 401 is not,
        // and isConnectionError() is consulted only for other exceptions.
        return error.statusCode() >= 500;
    } catch (...) {
    }
    return isConnectionError(failure);
}

// Gives the two callbacks that copy a streamed body into the store, one per piece and one for the
// end, or empty ones when nothing is to be kept. Both share one writer, hence the shared pointer.
ApiService::BodyCopy MonthSource::keptCopy(const Keeping& keeping) {
    if (!keeping.keeps()) {
        return {};
    }
    // Used on the reading thread only, one piece after the other.
    auto writer = std::make_shared<MonthStore::Writer>(
        keeping.store->writer(keeping.kind, keeping.year, keeping.month, keeping.fetchedAt));
    // The second callback holds the store without using it, to keep it alive as long as the
    // writer. Whether the session is still current is tested at the end, since it may have ended
    // while the body was arriving.
    return {[writer](QByteArrayView piece) { writer->append(piece); },
            [writer, current = keeping.current, store = keeping.store] {
                if (current()) {
                    writer->commit();
                }
            }};
}

// Both ways of getting the document yield the same Document behind a shared_ptr<const void>, so
// whoever reads the answer must cast back to that type.
template <typename Document>
MonthSource::Job MonthSource::wholeDocumentJob(Kind kind, int year, int month, TextAsk askText) {
    Job job;
    job.kind = kind;
    job.name = MonthStore::kindName(kind);
    job.year = year;
    job.month = month;
    // A coroutine lambda reads its captures from the function object that holds it, even after a
    // suspension. The Job must therefore outlive the task it starts; run() keeps it in its own
    // frame.
    job.fetch = [askText = std::move(askText), kind, year, month](std::stop_token stop,
                                                                  Keeping keeping) -> QCoro::Task<Value> {
        QByteArray json = co_await askText(stop);
        QCoro::Task<Value> reading = readFetchedDocument<Document>(
            std::move(json), [keeping] { return keeping.keeps(); }, keeping.store.get(), kind, year, month,
            keeping.fetchedAt, std::move(stop));
        co_return co_await std::move(reading);
    };
    job.readKept = [kind, year, month](std::stop_token stop, std::shared_ptr<MonthStore> store) {
        return readKeptDocument<Document>(std::move(store), kind, year, month, std::move(stop));
    };
    return job;
}

MonthSource::Job MonthSource::monthlyJob(int year, int month) {
    return wholeDocumentJob<MonthlyBreakdown>(Kind::monthly, year, month,
                                              [this, year, month](std::stop_token stop) {
                                                  return api_.getMonthlyBreakdownText(year, month, stop);
                                              });
}

MonthSource::Job MonthSource::machineTypeJob(int year, int month) {
    return wholeDocumentJob<MonthlyMachineBreakdown>(
        Kind::machineType, year, month, [this, year, month](std::stop_token stop) {
            return api_.getMonthlyBreakdownByMachineTypeText(year, month, stop);
        });
}

// With an empty token and no early callback, this caller cannot leave the request, so it stays
// counted until the answer comes.
template <typename List>
QCoro::Task<MonthSource::Answer<List>> MonthSource::referenceList(Kind kind, TextAsk askText) {
    // The lists have no month: kept as the month 0 of the year 0.
    QCoro::Task<Raw> asking = ask(wholeDocumentJob<List>(kind, 0, 0, std::move(askText)), {}, {});
    co_return typed<List>(co_await std::move(asking));
}

QCoro::Task<MonthSource::Answer<std::vector<Category>>> MonthSource::categories() {
    // getCategoriesText() takes no token, so a stop does not abort the transfer; it is noticed
    // before the parse.
    return referenceList<std::vector<Category>>(Kind::categories,
                                                [this](std::stop_token) { return api_.getCategoriesText(); });
}

QCoro::Task<MonthSource::Answer<std::vector<ItemWithCategory>>> MonthSource::items() {
    return referenceList<std::vector<ItemWithCategory>>(
        Kind::items, [this](std::stop_token) { return api_.getItemsText(); });
}

namespace {

// The month by operator as it is read, whole.
struct CollectedOperatorMonth {
    std::vector<ItemOperatorBreakdown> items;

    // The stream calls this each time the "items" key starts, and only the last occurrence counts.
    void restart() { items.clear(); }
    void add(ItemOperatorBreakdown&& item) { items.push_back(std::move(item)); }
    // Moves the records out, so it serves once per collected month.
    MonthlyOperatorBreakdown take() { return MonthlyOperatorBreakdown(std::move(items)); }
};

}  // namespace

MonthSource::Job MonthSource::operatorJob(int year, int month) {
    Job job;
    job.kind = Kind::operators;
    job.name = MonthStore::kindName(Kind::operators);
    job.year = year;
    job.month = month;
    // This document is streamed, so its text is not held for put(): keptCopy() receives it piece
    // by piece and commits at the end.
    job.fetch = [this, year, month](std::stop_token stop, Keeping keeping) -> QCoro::Task<Value> {
        QCoro::Task<MonthlyOperatorBreakdown> reading =
            api_.getMonthlyBreakdownByOperator(year, month, std::move(stop), keptCopy(keeping));
        co_return std::make_shared<const MonthlyOperatorBreakdown>(co_await std::move(reading));
    };
    job.readKept = [year, month](std::stop_token stop, std::shared_ptr<MonthStore> store) {
        // Machines are kept so that the stored copy gives the same record as a fetch; run() may
        // answer with either.
        return readKeptOperatorMonth(std::move(store), year, month, CollectedOperatorMonth{},
                                     OperatorMonthStream::Machines::Kept, std::move(stop));
    };
    return job;
}

QCoro::Task<MonthSource::Answer<MonthlyBreakdown>> MonthSource::monthlyBreakdown(
    int year, int month, std::stop_token wanted, Early<MonthlyBreakdown> early, bool refresh) {
    return askDocument<MonthlyBreakdown>(monthlyJob(year, month), std::move(wanted), std::move(early),
                                         refresh);
}

QCoro::Task<MonthSource::Answer<MonthlyMachineBreakdown>> MonthSource::machineTypeBreakdown(
    int year, int month, std::stop_token wanted, Early<MonthlyMachineBreakdown> early, bool refresh) {
    return askDocument<MonthlyMachineBreakdown>(machineTypeJob(year, month), std::move(wanted),
                                                std::move(early), refresh);
}

QCoro::Task<MonthSource::Answer<MonthlyOperatorBreakdown>> MonthSource::operatorBreakdown(
    int year, int month, std::stop_token wanted, Early<MonthlyOperatorBreakdown> early, bool refresh) {
    return askDocument<MonthlyOperatorBreakdown>(operatorJob(year, month), std::move(wanted),
                                                 std::move(early), refresh);
}

// The new name gives the reduction its own entry in requests_, while the kind stays monthly, so it
// shares the stored copy with the full month. `reduce` runs on the reading thread and must not
// touch the source.
MonthSource::Job MonthSource::reducedMonthlyJob(const QString& name, int year, int month,
                                                std::function<Value(const MonthlyBreakdown&)> reduce) {
    Job job = monthlyJob(year, month);
    job.name = name;
    job.remember = true;
    // Only the reduction is remembered for the session, not the month's weeks.
    auto reduced = [reduce](Value document) -> QCoro::Task<Value> {
        // A missing kept copy passes through as null, so that run() still falls back to the fetch.
        if (!document) {
            co_return Value();
        }
        // The closure holds the document until the reduction is made. The cast is right because
        // monthlyJob() produces a MonthlyBreakdown.
        auto reducing = [reduce, document = std::move(document)] {
            return reduce(*static_cast<const MonthlyBreakdown*>(document.get()));
        };
        QCoro::Task<Value> reading = ReadingThread::run(std::move(reducing));
        co_return co_await std::move(reading);
    };
    // The capture copies the original fetch before the assignment replaces it; the wrapper thus
    // calls the monthly fetch and not itself.
    job.fetch = [fetch = job.fetch, reduced](std::stop_token stop, Keeping keeping) -> QCoro::Task<Value> {
        QCoro::Task<Value> reading = fetch(std::move(stop), std::move(keeping));
        Value document = co_await std::move(reading);
        co_return co_await reduced(std::move(document));
    };
    job.readKept = [readKept = job.readKept, reduced](
                       std::stop_token stop, std::shared_ptr<MonthStore> store) -> QCoro::Task<Value> {
        QCoro::Task<Value> reading = readKept(std::move(stop), std::move(store));
        Value document = co_await std::move(reading);
        co_return co_await reduced(std::move(document));
    };
    return job;
}

QCoro::Task<MonthSource::Answer<MonthSource::Totals>> MonthSource::monthTotals(int year, int month,
                                                                               LoadGuard::Ticket wanted) {
    // The lambda returns by value, so the totals are copied out and do not depend on the month's
    // document.
    return reducedMonth<Totals>(
        totalsName(), year, month, [](const MonthlyBreakdown& document) { return document.totals(); },
        wanted.stopToken(), true, false);
}

// Plants a request that is already done, so ask() answers from it without calling run(). If it
// replaces one under way, that one's callers keep their own pointer, and settle() leaves this
// entry alone because it checks the owner.
void MonthSource::rememberTotals(int year, int month, const Totals& totals) {
    auto stored = std::make_shared<Request>();
    stored->done = true;
    stored->answer.outcome = Outcome::value;
    stored->answer.value = std::make_shared<const Totals>(totals);
    requests_[{totalsName(), year, month}] = std::move(stored);
}

// Forgets the month under every name, in memory only: the stored copies stay. A request under way
// still answers its callers, but the next ask starts a new one.
void MonthSource::drop(int year, int month) {
    for (auto it = requests_.begin(); it != requests_.end();) {
        if (std::get<1>(it->first) == year && std::get<2>(it->first) == month) {
            it = requests_.erase(it);
        } else {
            ++it;
        }
    }
}

void MonthSource::dropAll(const QString& name) {
    for (auto it = requests_.begin(); it != requests_.end();) {
        if (std::get<0>(it->first) == name) {
            it = requests_.erase(it);
        } else {
            ++it;
        }
    }
}

bool MonthSource::remembers(const QString& name, int year, int month) const {
    const auto found = requests_.find({name, year, month});
    // A request under way does not count, but a remembered absence does.
    return found != requests_.end() && found->second->done;
}

// Only the caller that starts a request has its job run. One that joins shares the result, and its
// own job's `history` and `early` settings have no effect on it.
QCoro::Task<MonthSource::Raw> MonthSource::ask(Job job, std::stop_token wanted,
                                               std::function<void(Value, QDateTime)> early) {
    const Key key{job.name, job.year, job.month};
    if (job.refresh) {
        // Asked again: what is remembered does not serve; a request under way is fresh enough.
        if (const auto found = requests_.find(key); found != requests_.end() && found->second->done) {
            requests_.erase(found);
        }
    }
    // A request skipped by the caller that started it leaves the month free for the next one: a caller
    // that still wants the month starts its own.
    for (;;) {
        if (wanted.stop_requested()) {
            co_return Raw{};
        }
        std::shared_ptr<Request> pending;
        bool starts = false;
        if (const auto found = requests_.find(key); found != requests_.end()) {
            pending = found->second;
        } else {
            pending = std::make_shared<Request>();
            // Entered before run() starts, so that a caller asking while it is suspended joins it.
            requests_[key] = pending;
            starts = true;
        }
        // Counted before the callback is registered: on a token already stopped, the callback runs
        // inside its constructor, and left() must find this caller in the count. The count has no
        // lock, so a stop has to be requested on the source's thread.
        ++pending->waiting;
        const std::stop_callback leave(wanted, [source = QPointer<MonthSource>(this), pending] {
            if (source) {
                source->left(pending);
            }
        });
        if (starts) {
            // Not awaited: a QCoro task starts at once and goes on by itself, so the request does
            // not depend on the caller that started it. It may even be done before the loop below.
            run(pending, job);
        }
        bool shownEarly = false;
        while (!pending->done) {
            // Each caller shows the kept copy at most once per request, and not after leaving. If
            // the answer arrives first, the loop ends without showing it.
            if (early && pending->early && !shownEarly && !wanted.stop_requested()) {
                shownEarly = true;
                early(pending->early, pending->earlyAt);
            }
            co_await requestWaiters_.wait();
        }
        // settle() has taken a skipped request out of the map, so the next lap either returns
        // because this caller has left, or joins or starts another.
        if (pending->answer.outcome != Outcome::skipped) {
            // A copy: the request is shared with every other caller of the month.
            Raw answer = pending->answer;
            co_return answer;
        }
    }
}

// Decided a turn later: a caller that moves on may ask for the same month again at once (a trend
// moved by a month asks for eleven of its twelve months again), and then joins the request under way.
void MonthSource::left(const std::shared_ptr<Request>& request) {
    if (--request->waiting > 0 || request->done) {
        return;
    }
    // With two callers, the first to leave brings the count to 1 and nothing happens; the second
    // brings it to 0 and queues this check. A caller that joined in between makes it 1 again, and
    // the request goes on.
    QMetaObject::invokeMethod(
        this,
        [request] {
            if (request->waiting == 0 && !request->done) {
                request->stop.request_stop();
            }
        },
        Qt::QueuedConnection);
}

QCoro::Task<> MonthSource::run(std::shared_ptr<Request> request, Job job) {
    // Generation and store are taken before the first suspension, since endSession() may change
    // both while this coroutine waits. The saved generation later tells whether the session is
    // still the same.
    const quint64 generation = generation_->load();
    const std::shared_ptr<MonthStore> store = store_;
    std::optional<MonthStore::Kept> kept = store ? store->find(job.kind, job.year, job.month) : std::nullopt;
    const std::stop_token stop = request->stop.get_token();

    const bool settledHistory =
        kept && job.history && !job.refresh && isSettled(job.year, job.month, kept->fetchedAt);
    // A settled month is answered from its copy alone, without the back office. Otherwise the copy
    // is read now only when the job wants it shown early, and the fetch follows.
    if (kept && (settledHistory || (job.early && !job.refresh))) {
        QCoro::Task<Value> reading = job.readKept(stop, store);
        Value value = co_await std::move(reading);
        if (!value) {
            // An unreadable copy must not count later as the fallback for an outage.
            kept.reset();
        } else if (settledHistory) {
            settle(*request, request, job, generation,
                   {Outcome::value, std::move(value), {}, kept->fetchedAt});
            co_return;
        } else {
            request->early = std::move(value);
            request->earlyAt = kept->fetchedAt;
            requestWaiters_.wakeAll(this);
        }
    }

    if (keptOnly_) {
        Raw answer;
        Value value = request->early;
        // A job without `early` has not read its copy yet; one with it reuses the value already
        // read.
        if (kept && !value) {
            QCoro::Task<Value> reading = job.readKept(stop, store);
            value = co_await std::move(reading);
        }
        if (value) {
            answer = {Outcome::value, std::move(value), {}, kept->fetchedAt, true};
        } else {
            answer.outcome = Outcome::failed;
            // The month is padded to two digits: year 2024 and month 3 give "2024-03 is not kept
            // on this computer".
            answer.failure =
                std::make_exception_ptr(MonthNotKept(QStringLiteral("%1-%2 is not kept on this computer")
                                                         .arg(job.year, 4, 10, QChar(u'0'))
                                                         .arg(job.month, 2, 10, QChar(u'0'))
                                                         .toStdString()));
            notKept_.insert({job.year, job.month});
        }
        settle(*request, request, job, generation, std::move(answer));
        co_return;
    }

    // A finished fetch wakes all the waiters but frees one slot, so each tests again. Nothing
    // suspends between the test and the increment, which keeps the limit. A stop requested
    // meanwhile is noticed at the next wake.
    while (inFlight_ >= kMaxInFlight && !stop.stop_requested()) {
        co_await slotWaiters_.wait();
    }
    if (stop.stop_requested()) {
        settle(*request, request, job, generation, Raw{});
        co_return;
    }
    ++inFlight_;
    Raw answer;
    try {
        QCoro::Task<Value> fetching = job.fetch(stop, keeping(job.kind, job.year, job.month));
        answer.value = co_await std::move(fetching);
        answer.outcome = Outcome::value;
    } catch (...) {
        // C++ allows no co_await in a handler, and the fallback below may need one, so the failure
        // is stored here. Catching everything also ensures that the slot is given back.
        answer.failure = std::current_exception();
    }
    --inFlight_;
    slotWaiters_.wakeAll(this);
    if (answer.failure) {
        // Tested first, because an aborted fetch also ends in an exception and would otherwise
        // pass for a failure.
        if (stop.stop_requested()) {
            // Aborted for want of callers: one that joined meanwhile asks again.
            answer.outcome = Outcome::skipped;
        } else if (meansNoData(answer.failure)) {
            answer.outcome = Outcome::notFound;
            // The back office no longer serves the month: its kept copy must not show again.
            if (store && generation == generation_->load()) {
                store->forget(job.kind, job.year, job.month);
            }
        } else if (kept && isOutage(answer.failure)) {
            Value keptValue = request->early;
            if (!keptValue) {
                QCoro::Task<Value> reading = job.readKept(stop, store);
                keptValue = co_await std::move(reading);
            }
            // When the copy serves, the failure stays in the answer beside the value, so callers
            // must go by the outcome. `offline` keeps settle() from remembering it.
            answer.outcome = keptValue ? Outcome::value : Outcome::failed;
            if (keptValue) {
                answer.value = std::move(keptValue);
                answer.keptAt = kept->fetchedAt;
                answer.offline = true;
            }
        } else {
            // The failure is not an outage, or there is no copy to show; a kept month does not
            // hide a refusal or an unreadable body.
            answer.outcome = Outcome::failed;
        }
    }
    settle(*request, request, job, generation, std::move(answer));
}

// Nothing suspends in here, so waiters see the flag, the answer and the map change together. The
// early copy is released because the answer replaces it.
void MonthSource::settle(Request& request, const std::shared_ptr<Request>& owner, const Job& job,
                         quint64 generation, Raw answer) {
    request.done = true;
    request.answer = std::move(answer);
    request.early.reset();
    // Remembered for the session: a month's figures or its absence, never a failure, nor a kept copy
    // that stood in for an unreachable back office (the month is asked again next time).
    const bool keep =
        job.remember && generation == generation_->load() && !request.answer.offline &&
        (request.answer.outcome == Outcome::value || request.answer.outcome == Outcome::notFound);
    // Dropped, or the session ended meanwhile: the map no longer holds it.
    if (const auto found = requests_.find({job.name, job.year, job.month});
        found != requests_.end() && found->second == owner && !keep) {
        // Only the map lets go of the request; waiting callers hold their own pointer and still
        // read the answer. Comparing owners spares a newer request under the same key.
        requests_.erase(found);
    }
    requestWaiters_.wakeAll(this);
}
