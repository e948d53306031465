#pragma once

#include "core/async/load_guard.h"
#include "core/async/reading_thread.h"
#include "core/http/transport_error.h"
#include "core/platform/preferences_store.h"
#include "services/api_service.h"
#include "services/store/month_store.h"

#include <QCoroTask>
#include <QDateTime>
#include <QObject>
#include <QString>
#include <atomic>
#include <coroutine>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <stdexcept>
#include <stop_token>
#include <tuple>
#include <vector>

// A month asked for while only the kept months are read (MonthSource::setKeptOnly) that this computer
// does not keep.
class MonthNotKept : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Where every month comes from: the views' documents, the trends' totals, the unusual refills'
// figures, the forecast's months and the command line's files, and the lists that group a month's
// ingredients. It is the one place that
// - keeps at most kMaxInFlight requests under way (the rest wait their turn) and lets callers of the
//   same month share one request;
// - aborts a request that no caller waits for any more (their stop tokens were requested);
// - decides that a 404 means the month has no data (ApiException::meansNoData);
// - keeps each month read whole and well on disk (MonthStore), and reads a kept month through the same
//   readers as an answer, so that what shows from it is what the answer gave;
// - forgets everything of a session when it ends: an answer that comes back for an older session is
//   neither remembered nor written to disk.
//
// Two kinds of callers. A view asks for its month's document: a kept copy is handed over at once
// (`early`) while the back office is asked again, and when the back office cannot be reached (no
// answer, a time-out, a 5xx) the kept copy is the answer, marked offline. A history reader (the
// trend, the unusual refills' past months) asks for a reduction of the month, remembered for the
// session: a settled kept month (see isSettled) is read from disk without asking the back office.
//
// GUI thread only; the documents are read on the reading thread.
class MonthSource : public QObject {
    Q_OBJECT

public:
    static constexpr int kMaxInFlight = 4;

    using Kind = MonthStore::Kind;

    enum class Outcome {
        value,
        // The back office has no such month (404).
        notFound,
        // Any other failure: another status, no answer, a body that does not read.
        failed,
        // The caller stopped wanting it before it came.
        skipped,
    };

    template <typename T>
    struct Answer {
        Outcome outcome = Outcome::skipped;
        std::shared_ptr<const T> value;  // for `value`
        // Why the month is not there (notFound and failed).
        std::exception_ptr failure;
        // When the value is a kept copy: when the back office gave it.
        std::optional<QDateTime> keptAt;
        // The back office could not be reached: the value is the kept copy.
        bool offline = false;
    };

    // A kept copy handed to a view before the back office answers, and when it was fetched.
    template <typename T>
    using Early = std::function<void(std::shared_ptr<const T> kept, QDateTime fetchedAt)>;

    explicit MonthSource(ApiService& api, QObject* parent = nullptr);
    ~MonthSource() override;

    // --- the session's disk store

    // The preference that bounds the kept months' size on disk, in bytes.
    static constexpr auto kBudgetPreference = "kept_months_budget";

    // The months of the account kept in `store` from now on (a session started); none keeps nothing.
    void setStore(std::shared_ptr<MonthStore> store);
    // The same, for the client's account of the moment, in `folder`.
    void openStore(const QString& folder, qint64 budget);
    MonthStore* store() const { return store_.get(); }
    // Ends the session: every month remembered is forgotten, answers still on their way are neither
    // remembered nor kept, and the store is closed. With `forgetKept`, the account's kept months are
    // deleted first (logout).
    void endSession(bool forgetKept);
    quint64 generation() const { return generation_->load(); }

    // The months kept in the user's cache folder for the client's account, within the size the
    // preferences allow (kBudgetPreference). Nothing is kept without a user's cache folder.
    void openKeptMonths(const PreferencesStore& preferences);
    // The folder, or nothing when the process has no home.
    static QString keptMonthsFolder();

    // Reads the kept months only, never asking the back office (an export without the network): a
    // kept month is the answer, marked offline; a month not kept fails with MonthNotKept.
    void setKeptOnly(bool keptOnly) { keptOnly_ = keptOnly; }
    // Whether a month was asked for and found not kept, while only kept months were read.
    bool wasNotKept(int year, int month) const { return notKept_.contains({year, month}); }
    int inFlight() const { return inFlight_; }

    // --- views

    // The month's document for a view: `early` is given a kept copy first (unless `refresh`), then
    // the answer comes; a kept copy is also the answer when the back office cannot be reached.
    QCoro::Task<Answer<MonthlyBreakdown>> monthlyBreakdown(int year, int month, std::stop_token wanted,
                                                           Early<MonthlyBreakdown> early, bool refresh);
    QCoro::Task<Answer<MonthlyMachineBreakdown>> machineTypeBreakdown(int year, int month,
                                                                      std::stop_token wanted,
                                                                      Early<MonthlyMachineBreakdown> early,
                                                                      bool refresh);
    QCoro::Task<Answer<MonthlyOperatorBreakdown>> operatorBreakdown(int year, int month,
                                                                    std::stop_token wanted,
                                                                    Early<MonthlyOperatorBreakdown> early,
                                                                    bool refresh);

    // --- the lists that group a month's ingredients

    // Asked of the back office every time; the copy kept on this computer is the answer (offline) when
    // the back office cannot be reached.
    QCoro::Task<Answer<std::vector<Category>>> categories();
    QCoro::Task<Answer<std::vector<ItemWithCategory>>> items();

    // --- history, remembered for the session

    using Totals = std::vector<ItemTotal>;
    // The month's totals (the trends' figures). `wanted` going stale before the request starts gives
    // `skipped`, and no request goes out for it.
    QCoro::Task<Answer<Totals>> monthTotals(int year, int month, LoadGuard::Ticket wanted);
    // A month a view fetched itself: the trends take it from here.
    void rememberTotals(int year, int month, const Totals& totals);

    // The month's document reduced by `reduce` on the reading thread, remembered under `name` (the
    // reductions of one name must be alike). A `history` month kept on disk once settled is read from
    // there; with `refresh`, the back office is asked whatever is remembered or kept.
    template <typename Reduced>
    QCoro::Task<Answer<Reduced>> reducedMonth(const QString& name, int year, int month,
                                              std::function<Reduced(const MonthlyBreakdown&)> reduce,
                                              std::stop_token wanted, bool history, bool refresh) {
        Job job =
            reducedMonthlyJob(name, year, month, [reduce = std::move(reduce)](const MonthlyBreakdown& read) {
                return Value(std::make_shared<const Reduced>(reduce(read)));
            });
        job.history = history;
        job.refresh = refresh;
        QCoro::Task<Raw> asking = ask(std::move(job), std::move(wanted), {});
        co_return typed<Reduced>(co_await std::move(asking));
    }

    // The month by operator reduced by `reduction` (see ApiService::reduceMonthlyBreakdownByOperator),
    // remembered under `name`: the reductions of one name must be alike. A `history` month kept on
    // disk once settled is read from there; any other is asked for. With `refresh`, neither what is
    // remembered nor a settled kept month serves: the back office is asked.
    template <typename Reduction>
    auto reducedOperatorMonth(const QString& name, int year, int month, Reduction reduction,
                              std::stop_token wanted, bool history, bool refresh)
        -> QCoro::Task<Answer<decltype(reduction.take())>>;

    // What is remembered of the month (every reduction of it) is asked again next time; a request under
    // way for it is not remembered.
    void drop(int year, int month);
    // Every reduction of `name`, the same way.
    void dropAll(const QString& name);
    bool remembers(const QString& name, int year, int month) const;
    static QString totalsName() { return QStringLiteral("totals"); }

private:
    using Value = std::shared_ptr<const void>;
    using Key = std::tuple<QString, int, int>;

    // What a month's reading keeps on disk, given to the network read.
    struct Keeping {
        std::shared_ptr<MonthStore> store;
        Kind kind = Kind::monthly;
        int year = 0;
        int month = 0;
        QDateTime fetchedAt;
        // Whether the session it was asked for is still the current one (any thread).
        std::function<bool()> current;

        bool keeps() const { return store && current(); }
    };

    // How one kind of request reads its month.
    struct Job {
        Kind kind = Kind::monthly;
        QString name;
        int year = 0;
        int month = 0;
        bool history = false;
        bool refresh = false;
        bool remember = false;
        bool early = false;
        // From the back office, keeping the month on disk once it read well.
        std::function<QCoro::Task<Value>(std::stop_token, Keeping)> fetch;
        // From disk: nothing when the month is not kept, or its kept copy does not read.
        std::function<QCoro::Task<Value>(std::stop_token, std::shared_ptr<MonthStore>)> readKept;
    };

    struct Raw {
        Outcome outcome = Outcome::skipped;
        Value value;
        std::exception_ptr failure;
        std::optional<QDateTime> keptAt;
        bool offline = false;
    };

    // Coroutines waiting for something to change: a free slot, or the end of a request. Each is
    // resumed once, on the event loop's next turn after the change, and checks again what it waits for.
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

    struct Request {
        bool done = false;
        Raw answer;
        // A kept copy read before the answer, for the callers that show it meanwhile.
        Value early;
        QDateTime earlyAt;
        // The callers waiting for it whose stop tokens are not requested.
        int waiting = 0;
        // Requested once none is left: the request is aborted and ends `skipped`.
        std::stop_source stop;
    };

    template <typename T>
    static Answer<T> typed(Raw raw) {
        return {raw.outcome, std::static_pointer_cast<const T>(raw.value), raw.failure, raw.keptAt,
                raw.offline};
    }
    template <typename T>
    static std::function<void(Value, QDateTime)> untyped(Early<T> early) {
        if (!early) {
            return {};
        }
        return [early = std::move(early)](Value value, QDateTime at) {
            early(std::static_pointer_cast<const T>(value), at);
        };
    }
    // A whole document of type T: the kept copy first unless `refresh`, then the back office's.
    template <typename T>
    QCoro::Task<Answer<T>> askDocument(Job job, std::stop_token wanted, Early<T> early, bool refresh) {
        job.early = !refresh;
        job.refresh = refresh;
        QCoro::Task<Raw> asking = ask(std::move(job), std::move(wanted), untyped(std::move(early)));
        co_return typed<T>(co_await std::move(asking));
    }

    QCoro::Task<Raw> ask(Job job, std::stop_token wanted, std::function<void(Value, QDateTime)> early);
    QCoro::Task<> run(std::shared_ptr<Request> request, Job job);
    void settle(Request& request, const std::shared_ptr<Request>& owner, const Job& job, quint64 generation,
                Raw answer);
    void left(const std::shared_ptr<Request>& request);
    Keeping keeping(Kind kind, int year, int month) const;
    // Whether the failure means the back office could not be reached or could not serve (a kept copy
    // stands in for it).
    static bool isOutage(const std::exception_ptr& failure);
    static bool meansNoData(const std::exception_ptr& failure);

    // Asks the back office for a document's text.
    using TextAsk = std::function<QCoro::Task<QByteArray>(std::stop_token)>;
    // A document small enough to be read whole, of type Document: asked with `askText`, kept as read.
    template <typename Document>
    Job wholeDocumentJob(Kind kind, int year, int month, TextAsk askText);
    template <typename List>
    QCoro::Task<Answer<List>> referenceList(Kind kind, TextAsk askText);
    Job monthlyJob(int year, int month);
    Job machineTypeJob(int year, int month);
    Job operatorJob(int year, int month);
    // The month's document reduced on the reading thread, remembered for the session.
    Job reducedMonthlyJob(const QString& name, int year, int month,
                          std::function<Value(const MonthlyBreakdown&)> reduce);
    // Reads a month by operator kept on disk through `reduction`, on the reading thread.
    template <typename Reduction>
    static QCoro::Task<Value> readKeptOperatorMonth(std::shared_ptr<MonthStore> store, int year, int month,
                                                    Reduction reduction,
                                                    OperatorMonthStream::Machines machines,
                                                    std::stop_token stop);
    // A network read's copy of the body, into the store, committed once the month read well.
    static ApiService::BodyCopy keptCopy(const Keeping& keeping);

    ApiService& api_;
    std::shared_ptr<MonthStore> store_;
    // Shared with the readings on the reading thread, which ask it before they keep a month.
    std::shared_ptr<std::atomic<quint64>> generation_ = std::make_shared<std::atomic<quint64>>(0);
    std::map<Key, std::shared_ptr<Request>> requests_;
    int inFlight_ = 0;
    bool keptOnly_ = false;
    std::set<std::pair<int, int>> notKept_;
    WaitList slotWaiters_;
    WaitList requestWaiters_;
};

template <typename Reduction>
auto MonthSource::readKeptOperatorMonth(std::shared_ptr<MonthStore> store, int year, int month,
                                        Reduction reduction, OperatorMonthStream::Machines machines,
                                        std::stop_token stop) -> QCoro::Task<Value> {
    auto read = [store = std::move(store), year, month, reduction = std::move(reduction), machines,
                 stop = std::move(stop)]() mutable -> Value {
        auto reduced = std::make_shared<Reduction>(std::move(reduction));
        OperatorMonthReading reading(OperatorMonthStream::Consumer{[reduced] { reduced->restart(); },
                                                                   [reduced](ItemOperatorBreakdown&& item) {
                                                                       reduced->add(std::move(item));
                                                                   }},
                                     machines, stop);
        const bool whole =
            store->read(Kind::operators, year, month, [&](QByteArrayView bytes) { reading.append(bytes); });
        if (!whole || stop.stop_requested()) {
            return nullptr;
        }
        try {
            reading.finish();
        } catch (...) {
            // Kept by an older reader that took what this one refuses: the back office is asked.
            store->forget(Kind::operators, year, month);
            return nullptr;
        }
        return std::make_shared<const decltype(reduced->take())>(reduced->take());
    };
    return ReadingThread::run(std::move(read));
}

template <typename Reduction>
auto MonthSource::reducedOperatorMonth(const QString& name, int year, int month, Reduction reduction,
                                       std::stop_token wanted, bool history, bool refresh)
    -> QCoro::Task<Answer<decltype(reduction.take())>> {
    using Reduced = decltype(reduction.take());
    Job job;
    job.kind = Kind::operators;
    job.name = name;
    job.year = year;
    job.month = month;
    job.history = history;
    job.refresh = refresh;
    job.remember = true;
    job.fetch = [this, year, month, reduction](std::stop_token stop, Keeping keeping) -> QCoro::Task<Value> {
        QCoro::Task<Reduced> reading =
            api_.reduceMonthlyBreakdownByOperator(year, month, reduction, std::move(stop), keptCopy(keeping));
        co_return std::make_shared<const Reduced>(co_await std::move(reading));
    };
    job.readKept = [year, month, reduction](std::stop_token stop, std::shared_ptr<MonthStore> store) {
        return readKeptOperatorMonth(std::move(store), year, month, reduction,
                                     OperatorMonthStream::Machines::Dropped, std::move(stop));
    };
    QCoro::Task<Raw> asking = ask(std::move(job), std::move(wanted), {});
    co_return typed<Reduced>(co_await std::move(asking));
}
