/*
 * Checks, against a test HTTP server, when MonthTotalsCache keeps, shares, forgets or aborts the
 * request for a month. The tests script the server's answer for March 2025, ask the cache with a
 * ticket from a LoadGuard, and count the requests that arrived. That count matters because a kept
 * answer and a fetched one look the same to the caller. Tests that need a request under way slow
 * the server down and act before they run the task to its end.
 */
#include "services/month_totals_cache.h"

#include "core/config/config_store.h"
#include "services/api_service.h"
#include "support/fake_preferences_store.h"
#include "support/fake_secure_store.h"
#include "support/run_task.h"
#include "support/test_http_server.h"

#include <gtest/gtest.h>

#include <QTest>
#include <optional>

namespace {

using namespace std::chrono_literals;
using Kind = MonthTotalsCache::Answer::Kind;

// Requests are counted by comparing this whole target, so the path and the order of the query's
// parameters must match what ApiService sends.
const std::string kMarch = "/api/results/monthly-breakdown?year=2025&month=3";
const std::string kMarchDocument =
    R"({"year": 2025, "month": 3, "totals": [{"item_name": "Lait", "quantity": 2, "unit": "kg", "visit_count": 4}], "weeks": []})";

class MonthTotalsCacheTest : public ::testing::Test {
protected:
    // The server's address and the key are put in place before api.init() runs, so every test
    // starts with a client that is ready to ask.
    void SetUp() override {
        config.loadFromText(QStringLiteral("PELLMORE_API_URL=") + server.baseUrl() + QStringLiteral("/api"));
        secure.entries.insert(QStringLiteral("api_key"), QStringLiteral("k"));
        runTask(api.init());
    }

    // A delay holds the answer back, which leaves a test time to act while the request is still
    // open.
    void answerMarch(int status, const std::string& body, std::chrono::milliseconds delay = 0ms) {
        server.answer(kMarch, {status, std::string("application/json"), body, {}, delay});
    }
    // Runs the call to its end, so two calls in a row never overlap: the second finds a kept
    // answer or has to ask again.
    MonthTotalsCache::Answer march() { return runTask(cache.monthTotals(2025, 3, guard.begin())); }
    // Counts since the server started, not since the last clear(); tests that loop over cases
    // therefore subtract the count taken before each case.
    std::size_t marchRequests() const {
        std::size_t count = 0;
        for (const TestHttpServer::Request& request : server.requests()) {
            count += request.target == kMarch ? 1 : 0;
        }
        return count;
    }

    // The order of these members matters: api is built from config, preferences and secure, and
    // cache from api, so each comes after what it is given and is destroyed before it.
    TestHttpServer server;
    ConfigStore config;
    FakePreferencesStore preferences;
    FakeSecureStore secure;
    ApiService api{config, preferences, secure};
    MonthTotalsCache cache{api};
    LoadGuard guard;
};

TEST_F(MonthTotalsCacheTest, AnswersAreKeptFailuresAreAskedAgain) {
    struct Case {
        const char* name;
        int status;
        std::string body;
        Kind kind;
        // 1 when the first answer was kept, 2 when the second call had to go to the server again.
        std::size_t requestsForTwoCalls;
    };
    const std::vector<Case> cases = {
        {"totals are kept", 200, kMarchDocument, Kind::totals, 1},
        {"a month without data is kept", 404, R"({"error": "No data"})", Kind::notFound, 1},
        {"a server failure is asked again", 500, R"({"error": "Boom"})", Kind::failed, 2},
        {"a body that does not read is asked again", 200, R"({"totals": 3})", Kind::failed, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one cache. Without this, the 404 case would be served the totals kept by
        // the case before it.
        cache.clear();
        const std::size_t before = marchRequests();
        answerMarch(c.status, c.body);
        EXPECT_EQ(march().kind, c.kind);
        EXPECT_EQ(march().kind, c.kind);
        EXPECT_EQ(marchRequests() - before, c.requestsForTwoCalls);
    }
}

TEST_F(MonthTotalsCacheTest, CallersOfAMonthUnderWayShareItsRequest) {
    answerMarch(200, kMarchDocument, 200ms);
    const LoadGuard::Ticket ticket = guard.begin();
    // A QCoro::Task starts running when it is created, so both calls are made before either is
    // waited for, and the 200 ms delay keeps the first request open for the second to join.
    QCoro::Task<MonthTotalsCache::Answer> first = cache.monthTotals(2025, 3, ticket);
    QCoro::Task<MonthTotalsCache::Answer> second = cache.monthTotals(2025, 3, ticket);
    const MonthTotalsCache::Answer a = runTask(std::move(first));
    const MonthTotalsCache::Answer b = runTask(std::move(second));
    EXPECT_EQ(a.kind, Kind::totals);
    ASSERT_EQ(b.kind, Kind::totals);
    EXPECT_EQ(b.totals->front().quantity(), 2.0);
    EXPECT_EQ(marchRequests(), 1u);
}

TEST_F(MonthTotalsCacheTest, DropAndClearForgetEvenAnAnswerStillOnItsWay) {
    answerMarch(200, kMarchDocument);
    march();
    cache.drop(2025, 3);
    EXPECT_FALSE(cache.contains(2025, 3));
    march();
    // One request from before the drop and one after it: the dropped month was really fetched
    // again.
    EXPECT_EQ(marchRequests(), 2u);

    // Empties what the last march() kept; otherwise the next call would be answered from the cache
    // and no request would be under way to forget.
    cache.clear();
    answerMarch(200, kMarchDocument, 200ms);
    QCoro::Task<MonthTotalsCache::Answer> underWay = cache.monthTotals(2025, 3, guard.begin());
    cache.clear();  // the session ends before the answer comes
    EXPECT_EQ(runTask(std::move(underWay)).kind, Kind::totals) << "its caller still gets it";
    EXPECT_FALSE(cache.contains(2025, 3)) << "but it is not kept for the next session";
}

// March comes slowly. Its request goes on while any caller still waits for it, a caller that moves on
// and asks for March again at once included (a trend moved by a month asks for most months again).
TEST_F(MonthTotalsCacheTest, ARequestIsAbortedOnlyOnceNoCallerWaitsForIt) {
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
    for (std::size_t index = 0; index < std::size(cases); ++index) {
        const Case& c = cases[index];
        SCOPED_TRACE(c.name);
        cache.clear();
        // The spaces are valid JSON padding, so the document still reads. About 2,000,000 bytes in
        // pieces of 16,384 make some 123 chunks, and with 5 ms between them the answer takes over
        // half a second, long enough to be cut off midway.
        TestHttpServer::Answer slow{200, std::string("application/json"),
                                    kMarchDocument + std::string(2'000'000, ' ')};
        slow.chunked = true;
        slow.chunkSize = 16 * 1024;
        slow.chunkPause = 5ms;
        server.answer(kMarch, slow);
        const std::size_t before = marchRequests();
        QCoro::Task<MonthTotalsCache::Answer> first = cache.monthTotals(2025, 3, guard.begin());
        // Waits until the server has the request. If the caller moved on earlier, there might be
        // no answer to cut short and nothing to measure.
        ASSERT_TRUE(QTest::qWaitFor([&] { return marchRequests() > before; }));

        // A separate guard, so that invalidating the first caller's ticket leaves the other
        // caller's valid.
        LoadGuard otherGuard;
        std::optional<QCoro::Task<MonthTotalsCache::Answer>> still;
        switch (c.then) {
            case Then::movesOn:
                guard.invalidate();
                break;
            case Then::anotherWaits:
                // The second caller joins before the first one leaves; in the other order the
                // request would be without a caller for a moment and be aborted.
                still = cache.monthTotals(2025, 3, otherGuard.begin());
                guard.invalidate();
                break;
            case Then::asksAgainAtOnce:
                still = cache.monthTotals(2025, 3, guard.begin());
                break;
        }
        const Kind firstGot = runTask(std::move(first)).kind;
        if (c.aborted) {
            EXPECT_EQ(firstGot, Kind::skipped) << "an aborted request is no failure";
        }
        if (still) {
            EXPECT_EQ(runTask(std::move(*still)).kind, Kind::totals);
        }
        // The server notes one sent answer per case, whole or cut short, so more than `index`
        // entries means that this case's is there and back() is the right one.
        ASSERT_TRUE(QTest::qWaitFor([&] { return server.sent(kMarch).size() > index; }, 10000));
        const TestHttpServer::Sent sent = server.sent(kMarch).back();
        EXPECT_EQ(sent.cutShort(), c.aborted) << sent.bytes << " of " << sent.size << " bytes went out";
        EXPECT_EQ(marchRequests() - before, 1u) << "one request, shared or aborted";
    }
}

TEST_F(MonthTotalsCacheTest, AViewsOwnFiguresAreServedWithoutARequest) {
    // No answer is scripted for March here, and the fixture is new, so a count of 0 shows that the
    // stored totals alone served the call.
    cache.store(2025, 3, MonthlyBreakdown::fromJson(kMarchDocument).totals());
    const MonthTotalsCache::Answer answer = march();
    ASSERT_EQ(answer.kind, Kind::totals);
    EXPECT_EQ(answer.totals->front().item_name(), QStringLiteral("Lait"));
    EXPECT_EQ(marchRequests(), 0u);
}

}  // namespace
