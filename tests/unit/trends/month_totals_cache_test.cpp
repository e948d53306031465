#include "services/month_totals_cache.h"

#include "core/config/config_store.h"
#include "services/api_service.h"
#include "support/fake_preferences_store.h"
#include "support/fake_secure_store.h"
#include "support/run_task.h"
#include "support/test_http_server.h"

#include <gtest/gtest.h>

#include <QTest>

namespace {

using namespace std::chrono_literals;
using Kind = MonthTotalsCache::Answer::Kind;

const std::string kMarch = "/api/results/monthly-breakdown?year=2025&month=3";
const std::string kMarchDocument =
    R"({"year": 2025, "month": 3, "totals": [{"item_name": "Lait", "quantity": 2, "unit": "kg", "visit_count": 4}], "weeks": []})";

class MonthTotalsCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        config.loadFromText(QStringLiteral("PELLMORE_API_URL=") + server.baseUrl() + QStringLiteral("/api"));
        secure.entries.insert(QStringLiteral("api_key"), QStringLiteral("k"));
        runTask(api.init());
    }

    void answerMarch(int status, const std::string& body, std::chrono::milliseconds delay = 0ms) {
        server.answer(kMarch, {status, std::string("application/json"), body, {}, delay});
    }
    MonthTotalsCache::Answer march() { return runTask(cache.monthTotals(2025, 3, guard.begin())); }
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
    MonthTotalsCache cache{api};
    LoadGuard guard;
};

TEST_F(MonthTotalsCacheTest, AnswersAreKeptFailuresAreAskedAgain) {
    struct Case {
        const char* name;
        int status;
        std::string body;
        Kind kind;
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
    EXPECT_EQ(marchRequests(), 2u);

    cache.clear();
    answerMarch(200, kMarchDocument, 200ms);
    QCoro::Task<MonthTotalsCache::Answer> underWay = cache.monthTotals(2025, 3, guard.begin());
    cache.clear();  // the session ends before the answer comes
    EXPECT_EQ(runTask(std::move(underWay)).kind, Kind::totals) << "its caller still gets it";
    EXPECT_FALSE(cache.contains(2025, 3)) << "but it is not kept for the next session";
}

TEST_F(MonthTotalsCacheTest, AViewsOwnFiguresAreServedWithoutARequest) {
    cache.store(2025, 3, MonthlyBreakdown::fromJson(kMarchDocument).totals());
    const MonthTotalsCache::Answer answer = march();
    ASSERT_EQ(answer.kind, Kind::totals);
    EXPECT_EQ(answer.totals->front().item_name(), QStringLiteral("Lait"));
    EXPECT_EQ(marchRequests(), 0u);
}

}  // namespace
