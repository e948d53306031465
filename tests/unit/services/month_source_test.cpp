/*
 * Exercises MonthSource, which stands between the views and ApiService and decides whether a month
 * comes from memory, from disk or from the back office. The first fixture has memory alone: it
 * checks what is remembered, how callers share one request and when that request is aborted. The
 * second adds a store in a temporary folder, where bodies outlast an outage but not a logout.
 * Counting the requests that reached a real local server is the main proof, since an answer looks
 * the same wherever it came from. Ending the session must also cut off answers that are still on
 * their way.
 */
#include "services/month_source.h"

#include "core/config/config_store.h"
#include "services/api_service.h"
#include "support/fake_preferences_store.h"
#include "support/fake_secure_store.h"
#include "support/run_task.h"
#include "support/test_http_server.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>
#include <QTest>
#include <optional>

namespace {

using namespace std::chrono_literals;
using Kind = MonthSource::Outcome;

// The target with its query, so the answer serves this month alone and the count of requests can
// compare whole targets.
const std::string kMarch = "/api/results/monthly-breakdown?year=2025&month=3";
const std::string kMarchDocument =
    R"({"year": 2025, "month": 3, "totals": [{"item_name": "Lait", "quantity": 2, "unit": "kg", "visit_count": 4}], "weeks": []})";

// The order of the members matters: the service is built from the three above it and the source
// from the service. The configuration gets its text only in SetUp(), after the service was built
// but before init() runs.
class MonthSourceTest : public ::testing::Test {
protected:
    void SetUp() override {
        config.loadFromText(QStringLiteral("PELLMORE_API_URL=") + server.baseUrl() + QStringLiteral("/api"));
        secure.entries.insert(QStringLiteral("api_key"), QStringLiteral("k"));
        runTask(api.init());
    }

    // The delay holds the answer back on the server, which gives a test time to act while the
    // request is under way.
    void answerMarch(int status, const std::string& body, std::chrono::milliseconds delay = 0ms) {
        server.answer(kMarch, {status, std::string("application/json"), body, {}, delay});
    }
    // Each call begins a new load on the shared guard, as a view does that asks again. Tests with
    // two callers at once take their tickets themselves instead.
    MonthSource::Answer<MonthSource::Totals> march() {
        return runTask(cache.monthTotals(2025, 3, guard.begin()));
    }
    // Counts over the server's whole log, so a test with several cases notes the number before a
    // case and compares the difference.
    std::size_t marchRequests() const {
        std::size_t count = 0;
        for (const TestHttpServer::Request& request : server.requests()) {
            count += request.target == kMarch ? 1 : 0;
        }
        return count;
    }

    TestHttpServer server;
    ConfigStore config;
    FakePreferencesStore preferences;
    FakeSecureStore secure;
    ApiService api{config, preferences, secure};
    MonthSource cache{api};
    LoadGuard guard;
};

TEST_F(MonthSourceTest, AnswersAreKeptFailuresAreAskedAgain) {
    struct Case {
        const char* name;
        int status;
        std::string body;
        Kind outcome;
        // Two calls are made in a row: 1 means that the second was served from memory, 2 that the
        // first left nothing behind.
        std::size_t requestsForTwoCalls;
    };
    const std::vector<Case> cases = {
        {"totals are kept", 200, kMarchDocument, Kind::value, 1},
        {"a month without data is kept", 404, R"({"error": "No data"})", Kind::notFound, 1},
        {"a server failure is asked again", 500, R"({"error": "Boom"})", Kind::failed, 2},
        {"a body that does not read is asked again", 200, R"({"totals": 3})", Kind::failed, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Forgets what the case before left in memory, otherwise a kept March would answer for
        // this case too. The argument is true in the logout tests, where the account's files have
        // to go as well.
        cache.endSession(false);
        const std::size_t before = marchRequests();
        answerMarch(c.status, c.body);
        EXPECT_EQ(march().outcome, c.outcome);
        EXPECT_EQ(march().outcome, c.outcome);
        EXPECT_EQ(marchRequests() - before, c.requestsForTwoCalls);
    }
}

TEST_F(MonthSourceTest, CallersOfAMonthUnderWayShareItsRequest) {
    // With the answer held back for 200 ms, the second call is sure to find the first request
    // still open. Both callers use one ticket, since a second begin() on the guard would mean that
    // the first has moved on.
    answerMarch(200, kMarchDocument, 200ms);
    const LoadGuard::Ticket ticket = guard.begin();
    QCoro::Task<MonthSource::Answer<MonthSource::Totals>> first = cache.monthTotals(2025, 3, ticket);
    QCoro::Task<MonthSource::Answer<MonthSource::Totals>> second = cache.monthTotals(2025, 3, ticket);
    const MonthSource::Answer<MonthSource::Totals> a = runTask(std::move(first));
    const MonthSource::Answer<MonthSource::Totals> b = runTask(std::move(second));
    EXPECT_EQ(a.outcome, Kind::value);
    ASSERT_EQ(b.outcome, Kind::value);
    EXPECT_EQ(b.value->front().quantity(), 2.0);
    EXPECT_EQ(marchRequests(), 1u);
}

TEST_F(MonthSourceTest, DropAndClearForgetEvenAnAnswerStillOnItsWay) {
    answerMarch(200, kMarchDocument);
    march();
    // Forgets this one month, so the next call goes to the server again and the count rises to 2.
    cache.drop(2025, 3);
    EXPECT_FALSE(cache.remembers(MonthSource::totalsName(), 2025, 3));
    march();
    EXPECT_EQ(marchRequests(), 2u);

    cache.endSession(false);
    answerMarch(200, kMarchDocument, 200ms);
    // The call sends its request but the answer is delayed, so the end of the session falls in
    // between. Its caller isn't cancelled, only the remembering is.
    QCoro::Task<MonthSource::Answer<MonthSource::Totals>> underWay =
        cache.monthTotals(2025, 3, guard.begin());
    cache.endSession(false);  // the session ends before the answer comes
    EXPECT_EQ(runTask(std::move(underWay)).outcome, Kind::value) << "its caller still gets it";
    EXPECT_FALSE(cache.remembers(MonthSource::totalsName(), 2025, 3))
        << "but it is not kept for the next session";
}

// March comes slowly. Its request goes on while any caller still waits for it, a caller that moves on
// and asks for March again at once included (a trend moved by a month asks for most months again).
TEST_F(MonthSourceTest, ARequestIsAbortedOnlyOnceNoCallerWaitsForIt) {
    // What happens while the first caller's answer is still coming in.
    enum class Then { movesOn, anotherWaits, asksAgainAtOnce };
    struct Case {
        const char* name;
        Then then;
        bool aborted;
    };
    const Case cases[] = {
        {"its only caller moves on", Then::movesOn, true},
        {"another caller still waits", Then::anotherWaits, false},
        {"its caller asks again at once", Then::asksAgainAtOnce, false},
    };
    // The index doubles as a count: each case leaves one finished or cut sending on the server, so
    // case 2 has to wait until a third one is listed.
    for (std::size_t index = 0; index < std::size(cases); ++index) {
        const Case& c = cases[index];
        SCOPED_TRACE(c.name);
        cache.endSession(false);
        // Spaces after a JSON document are allowed, so it reads as before but takes long to
        // arrive: about 122 pieces of 16 KiB with 5 ms between them, over half a second in all.
        // That leaves time to abort in the middle.
        TestHttpServer::Answer slow{200, std::string("application/json"),
                                    kMarchDocument + std::string(2'000'000, ' ')};
        slow.chunked = true;
        slow.chunkSize = 16 * 1024;
        slow.chunkPause = 5ms;
        server.answer(kMarch, slow);
        const std::size_t before = marchRequests();
        QCoro::Task<MonthSource::Answer<MonthSource::Totals>> first =
            cache.monthTotals(2025, 3, guard.begin());
        // The server must have the request before anyone moves on. A call given up earlier might
        // send nothing, and there would be no sending to judge.
        ASSERT_TRUE(QTest::qWaitFor([&] { return marchRequests() > before; }));

        // A guard of its own, so invalidating the first one leaves this caller waiting.
        LoadGuard otherGuard;
        std::optional<QCoro::Task<MonthSource::Answer<MonthSource::Totals>>> still;
        switch (c.then) {
            case Then::movesOn:
                guard.invalidate();
                break;
            case Then::anotherWaits:
                // The second caller joins before the first one leaves, so the request has a
                // waiting caller at every moment.
                still = cache.monthTotals(2025, 3, otherGuard.begin());
                guard.invalidate();
                break;
            case Then::asksAgainAtOnce:
                // The argument is evaluated first: the guard's new load begins before
                // monthTotals() is entered. The request has to outlast the moment in which its old
                // caller has moved on and the new one hasn't joined yet.
                still = cache.monthTotals(2025, 3, guard.begin());
                break;
        }
        // The task is run to its end in every case, but its outcome is checked only for the abort,
        // where giving up must come back as skipped and not as failed.
        const Kind firstGot = runTask(std::move(first)).outcome;
        if (c.aborted) {
            EXPECT_EQ(firstGot, Kind::skipped) << "an aborted request is no failure";
        }
        if (still) {
            EXPECT_EQ(runTask(std::move(*still)).outcome, Kind::value);
        }
        // The server lists a sending once it is over, whether complete or cut, so this waits for
        // the entry that belongs to this case, for up to 10 seconds.
        ASSERT_TRUE(QTest::qWaitFor([&] { return server.sent(kMarch).size() > index; }, 10000));
        const TestHttpServer::Sent sent = server.sent(kMarch).back();
        EXPECT_EQ(sent.cutShort(), c.aborted) << sent.bytes << " of " << sent.size << " bytes went out";
        // Rules out the other way to serve a caller who asks again, which is to abort and send a
        // second request.
        EXPECT_EQ(marchRequests() - before, 1u) << "one request, shared or aborted";
    }
}

TEST_F(MonthSourceTest, AViewsOwnFiguresAreServedWithoutARequest) {
    // Hands over totals that a view has already loaded. No answer is registered for March in this
    // test, so the value can only come from here.
    cache.rememberTotals(2025, 3, MonthlyBreakdown::fromJson(kMarchDocument).totals());
    const MonthSource::Answer<MonthSource::Totals> answer = march();
    ASSERT_EQ(answer.outcome, Kind::value);
    EXPECT_EQ(answer.value->front().item_name(), QStringLiteral("Lait"));
    EXPECT_EQ(marchRequests(), 0u);
}

// ---- Months kept on this computer

const std::string kFebruaryOperators = "/api/results/monthly-breakdown-by-operator?year=2025&month=2";
const std::string kFebruaryOperatorDocument =
    R"({"year": 2025, "month": 2, "items": [{"item_name": "Café", "quantity": 1, "unit": "g", "weeks": []}]})";

// Adds a store on disk in a folder that each test gets anew. The base SetUp() has to run first: it
// starts the service, and a store belongs to an account, that is to a base URL and a key.
class KeptMonthSourceTest : public MonthSourceTest {
protected:
    void SetUp() override {
        MonthSourceTest::SetUp();
        cache.openStore(folder.path(), MonthStore::kDefaultBudget);
    }

    // Needs an open store: after a logout store() is null, and a test has to look at the folder
    // through a MonthStore of its own.
    std::optional<MonthStore::Kept> keptMarch() {
        return cache.store()->find(MonthStore::Kind::monthly, 2025, 3);
    }
    // Asks for March as a view does. The callback notes the fetch time of a kept copy shown ahead
    // of the answer, and with no vector given it does nothing. It holds only the pointer, which
    // stays good because runTask() finishes before this returns.
    MonthSource::Answer<MonthlyBreakdown> viewOfMarch(std::vector<QDateTime>* early = nullptr) {
        MonthSource::Early<MonthlyBreakdown> shown = [early](std::shared_ptr<const MonthlyBreakdown>,
                                                             QDateTime at) {
            if (early) {
                early->push_back(at);
            }
        };
        return runTask(cache.monthlyBreakdown(2025, 3, guard.begin().stopToken(), shown, false));
    }

    QTemporaryDir folder;
};

TEST_F(KeptMonthSourceTest, AMonthReadWellIsKeptAndShownFirstNextTime) {
    answerMarch(200, kMarchDocument);
    ASSERT_EQ(viewOfMarch().outcome, Kind::value);
    const std::optional<MonthStore::Kept> kept = keptMarch();
    ASSERT_TRUE(kept.has_value());
    // Reads the stored body itself and not the records made from it, so a copy that was parsed and
    // written out again would be noticed.
    const std::optional<QByteArray> body = cache.store()->readAll(MonthStore::Kind::monthly, 2025, 3);
    ASSERT_TRUE(body.has_value());
    EXPECT_EQ(body->toStdString(), kMarchDocument) << "kept byte for byte as the back office gave it";

    std::vector<QDateTime> early;
    // A view asks the back office even when a copy is kept. The copy arrives once through the
    // callback with its fetch time, and the final answer has no keptAt because it is fresh.
    const MonthSource::Answer<MonthlyBreakdown> again = viewOfMarch(&early);
    ASSERT_EQ(early.size(), 1u) << "the kept copy shows before the answer";
    EXPECT_EQ(early.front(), kept->fetchedAt);
    EXPECT_EQ(again.outcome, Kind::value);
    EXPECT_FALSE(again.keptAt.has_value()) << "then the fresh answer";
    EXPECT_EQ(marchRequests(), 2u) << "asked again";
}

TEST_F(KeptMonthSourceTest, AFailureOfTheBackOfficeDecidesWhatTheKeptCopyBecomes) {
    struct Case {
        const char* name;
        int status;
        Kind outcome;
        bool offline;
        // Whether the file survives is a separate question from whether it is shown. A refused key
        // hides the copy but leaves it on disk, while a 404 says that the month has no data and so
        // removes it.
        bool stillKept;
    };
    const Case cases[] = {
        {"5xx: the kept copy, offline", 503, Kind::value, true, true},
        {"a refused key: no kept copy", 401, Kind::failed, false, true},
        {"no data: the kept copy goes", 404, Kind::notFound, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case first loads a good copy, so it doesn't depend on what the case before did to
        // the file.
        answerMarch(200, kMarchDocument);
        ASSERT_EQ(viewOfMarch().outcome, Kind::value);
        ASSERT_TRUE(keptMarch().has_value());
        answerMarch(c.status, R"({"error": "no"})");
        const MonthSource::Answer<MonthlyBreakdown> answer = viewOfMarch();
        EXPECT_EQ(answer.outcome, c.outcome);
        EXPECT_EQ(answer.offline, c.offline);
        // The pointer is set exactly when the outcome is a value, so callers have to check the
        // outcome before they use it.
        EXPECT_EQ(answer.value != nullptr, c.outcome == Kind::value);
        EXPECT_EQ(keptMarch().has_value(), c.stillKept);
    }
}

TEST_F(KeptMonthSourceTest, AnUnreachableBackOfficeShowsTheKeptCopyOnlyWhenThereIsOne) {
    answerMarch(200, kMarchDocument);
    ASSERT_EQ(viewOfMarch().outcome, Kind::value);

    // A second service with the same key, whose address is port 1 of this machine, where no server
    // is expected to listen. The connection itself fails and there is no status to judge, unlike
    // the 503 in the test above.
    ConfigStore unreachableConfig;
    unreachableConfig.loadFromText(QStringLiteral("PELLMORE_API_URL=http://127.0.0.1:1/api"));
    ApiService unreachable{unreachableConfig, preferences, secure};
    runTask(unreachable.init());
    MonthSource offline{unreachable};
    // The kept months are the account's (the back office's address as the session knew it).
    offline.setStore(std::make_shared<MonthStore>(folder.path(), api.baseUrl(), *api.apiKey()));
    LoadGuard offlineGuard;
    const auto ask = [&](int month) {
        return runTask(offline.monthlyBreakdown(2025, month, offlineGuard.begin().stopToken(), {}, false));
    };
    // March is in the folder and comes back as a value, marked offline and with the time of its
    // first fetch, so a view can tell its reader how old it is.
    const MonthSource::Answer<MonthlyBreakdown> kept = ask(3);
    ASSERT_EQ(kept.outcome, Kind::value);
    EXPECT_TRUE(kept.offline);
    EXPECT_EQ(kept.keptAt, keptMarch()->fetchedAt);
    EXPECT_EQ(kept.value->totals().front().item_name(), QStringLiteral("Lait"));

    const MonthSource::Answer<MonthlyBreakdown> notKept = ask(4);
    EXPECT_EQ(notKept.outcome, Kind::failed) << "a month never kept fails as before";
}

// The lists that group a month's ingredients come with it through an outage: asked every time,
// kept as the back office gave them, and the kept copy stands in when it cannot be reached.
TEST_F(KeptMonthSourceTest, TheListsThatGroupTheMonthsAreKeptAndStandInThroughAnOutage) {
    const std::string categories =
        R"([{"category_id": "d", "category_name": "Boissons", "category_icon": "☕"}])";
    const std::string items = R"([{"item_id": "1", "name": "Café", "category_id": "d"}])";
    server.answer("/api/enums/categories", {200, std::string("application/json"), categories});
    server.answer("/api/enums/items", {200, std::string("application/json"), items});
    ASSERT_EQ(runTask(cache.categories()).outcome, Kind::value);
    const MonthSource::Answer<std::vector<ItemWithCategory>> fresh = runTask(cache.items());
    ASSERT_EQ(fresh.outcome, Kind::value);
    EXPECT_FALSE(fresh.offline);
    // The lists belong to no month, so they are stored under year 0 and month 0.
    EXPECT_EQ(cache.store()->readAll(MonthStore::Kind::categories, 0, 0)->toStdString(), categories);
    EXPECT_EQ(cache.store()->readAll(MonthStore::Kind::items, 0, 0)->toStdString(), items);

    // From here on both lists fail with a 503. The categories must still come back, now from disk
    // and marked offline.
    server.answer("/api/enums/categories", {503, std::string("application/json"), R"({"error": "no"})"});
    server.answer("/api/enums/items", {503, std::string("application/json"), R"({"error": "no"})"});
    const MonthSource::Answer<std::vector<Category>> kept = runTask(cache.categories());
    ASSERT_EQ(kept.outcome, Kind::value);
    EXPECT_TRUE(kept.offline);
    ASSERT_EQ(kept.value->size(), 1u);
    EXPECT_EQ(kept.value->front().category_name(), QStringLiteral("Boissons"));
    EXPECT_EQ(server.count("/api/enums/categories"), 2) << "asked every time";

    // The server still answers 503, so after the logout the items have neither a fresh answer nor
    // a kept copy, and the same call fails.
    cache.endSession(true);
    const MonthSource::Answer<std::vector<ItemWithCategory>> afterLogout = runTask(cache.items());
    EXPECT_EQ(afterLogout.outcome, Kind::failed) << "nothing of the account is left to stand in";
}

// A process started with an empty environment (a service, a cron line) has no home: it keeps nothing
// rather than make a folder at the root.
TEST(KeptMonthsFolderTest, IsTheUsersCacheAndNoneWithoutAHome) {
    // The environment belongs to the whole process, so both values are noted here and put back at
    // the end for the tests that follow. qgetenv() gives an empty text for an unset variable,
    // which is why the second one is restored only if it had a value.
    const QByteArray home = qgetenv("HOME");
    const QByteArray cache = qgetenv("XDG_CACHE_HOME");
    QTemporaryDir folder;
    // This variable would take precedence over the home folder, so it has to go before HOME can
    // decide the place.
    qunsetenv("XDG_CACHE_HOME");
    qputenv("HOME", folder.path().toUtf8());
    const QString kept = MonthSource::keptMonthsFolder();
    // The slash closes the folder's name: without it, a neighbour whose name merely starts the
    // same would pass too.
    EXPECT_TRUE(kept.startsWith(folder.path() + u'/') && kept.endsWith(QStringLiteral("/months")))
        << kept.toStdString();
    qunsetenv("HOME");
    EXPECT_TRUE(MonthSource::keptMonthsFolder().isEmpty()) << MonthSource::keptMonthsFolder().toStdString();
    qputenv("HOME", home);
    if (!cache.isEmpty()) {
        qputenv("XDG_CACHE_HOME", cache);
    }
}

// The session ends while a month is on its way: its answer is neither remembered nor kept.
TEST_F(KeptMonthSourceTest, ALateAnswerOfAnEndedSessionIsNeverKept) {
    // A gate instead of a delay makes the order certain: the request arrives, the session ends,
    // and only then is the answer let go.
    auto gate = std::make_shared<AnswerGate>();
    server.answer(kFebruaryOperators,
                  {200, std::string("application/json"), kFebruaryOperatorDocument, {}, {}, gate});
    QCoro::Task<MonthSource::Answer<MonthlyOperatorBreakdown>> underWay =
        cache.operatorBreakdown(2025, 2, guard.begin().stopToken(), {}, false);
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return server.count("/api/results/monthly-breakdown-by-operator") > 0; }));
    // A second store on the same folder and account, because the source gives up its own when the
    // session ends. It is the test's window on what is on disk.
    const std::shared_ptr<MonthStore> store =
        std::make_shared<MonthStore>(folder.path(), api.baseUrl(), *api.apiKey());
    cache.endSession(false);
    gate->release();
    EXPECT_EQ(runTask(std::move(underWay)).outcome, Kind::value) << "its caller still gets it";
    EXPECT_FALSE(store->find(MonthStore::Kind::operators, 2025, 2).has_value());

    // The same read in a current session is kept.
    cache.openStore(folder.path(), MonthStore::kDefaultBudget);
    // Replaces the gated answer by one that comes at once.
    server.answer(kFebruaryOperators, {200, std::string("application/json"), kFebruaryOperatorDocument});
    EXPECT_EQ(runTask(cache.operatorBreakdown(2025, 2, guard.begin().stopToken(), {}, false)).outcome,
              Kind::value);
    // Found through the store opened before this write, so the earlier miss was not due to looking
    // in the wrong place or under another account.
    EXPECT_TRUE(store->find(MonthStore::Kind::operators, 2025, 2).has_value());
}

TEST_F(KeptMonthSourceTest, ASettledHistoryMonthIsReadFromDiskAndRefreshAsksAgain) {
    // Fetched long after its end: settled.
    ASSERT_TRUE(cache.store()->put(MonthStore::Kind::monthly, 2025, 3,
                                   QByteArray::fromStdString(kMarchDocument),
                                   QDateTime(QDate(2025, 6, 1), QTime(9, 0), Qt::UTC)));
    // The server would answer if it were asked, so the count of 0 below shows that no request was
    // made and not that one failed.
    answerMarch(200, kMarchDocument);
    const MonthSource::Answer<MonthSource::Totals> answer = march();
    ASSERT_EQ(answer.outcome, Kind::value);
    EXPECT_EQ(answer.value->front().item_name(), QStringLiteral("Lait"));
    EXPECT_EQ(marchRequests(), 0u);

    // Forgets the month held in memory. The call after it passes true as its last argument, where
    // the other tests pass false, and that makes it go to the back office despite the settled
    // copy.
    cache.drop(2025, 3);
    EXPECT_EQ(runTask(cache.monthlyBreakdown(2025, 3, guard.begin().stopToken(), {}, true)).outcome,
              Kind::value);
    EXPECT_EQ(marchRequests(), 1u) << "Refresh asks the back office";
}

TEST_F(KeptMonthSourceTest, LogoutLeavesNoFileOfTheAccount) {
    answerMarch(200, kMarchDocument);
    ASSERT_EQ(viewOfMarch().outcome, Kind::value);
    cache.endSession(true);
    // The source holds no store after a logout, so nothing can be written for the account until
    // one is opened or set again.
    EXPECT_EQ(cache.store(), nullptr);
    // Hidden files are listed too, so a leftover under a dotted name would be noticed. Only files
    // whose names begin with "index" may remain.
    const QStringList bodies = QDir(folder.path()).entryList(QDir::Files | QDir::Hidden);
    for (const QString& file : bodies) {
        EXPECT_TRUE(file.startsWith(QStringLiteral("index"))) << file.toStdString() << " is left behind";
    }
    // What remains in the folder must not lead back to the month either: a new store for the same
    // address and key finds no March. The key can still be read here because ending the source's
    // session doesn't clear the service.
    MonthStore reopened(folder.path(), api.baseUrl(), *api.apiKey());
    EXPECT_FALSE(reopened.find(MonthStore::Kind::monthly, 2025, 3).has_value());
}

}  // namespace
