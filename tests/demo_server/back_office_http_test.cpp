/*
 * Sends HTTP requests to demo servers running in the test process and checks the status, content
 * type and body that come back. The fixture tests first get a key through pairedKey(), because the
 * API answers 401 without one, and then vary the key, the month, the query or the injected fault.
 * The listening tests cover the addresses and ports a server takes. The last two tests call
 * lineTime() and FaultInjector::matches() directly and need no server.
 */
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "test_server.h"

namespace demo {
namespace {

using nlohmann::json;
using test::parse;
using test::TestServer;

// February 2026 lies inside the history the test clock gives; a month outside it would answer 404
// and break the 200 check made with a valid key.
const char* const kEndpoints[] = {
    "/api/enums/categories",
    "/api/enums/items",
    "/api/results/monthly-breakdown?year=2026&month=2",
    "/api/results/monthly-breakdown-by-machine-type?year=2026&month=2",
    "/api/results/monthly-breakdown-by-operator?year=2026&month=2",
};

// The ASSERT ends only this helper, not the calling test, so the caller carries on after a failed
// connection. Parsing without exceptions turns a body that is not JSON into a discarded value,
// which fails the is_object() check and gets the body printed.
void expectErrorBody(const httplib::Result& res, int status, const std::string& what) {
    ASSERT_TRUE(res) << what;
    EXPECT_EQ(res->status, status) << what;
    EXPECT_EQ(res->get_header_value("Content-Type"), "application/json") << what;
    const json body = json::parse(res->body, nullptr, false);
    EXPECT_TRUE(body.is_object() && body.contains("error") && body["error"].is_string())
        << what << ": " << res->body;
}

class BackOfficeTest : public ::testing::Test {
protected:
    TestServer server_;
};

TEST_F(BackOfficeTest, EveryEndpointNeedsAnIssuedKey) {
    const std::string key = server_.pairedKey();
    ASSERT_FALSE(key.empty());
    struct Case {
        const char* what;
        httplib::Headers headers;
    };
    // The last two cases use a key that was really issued: once under the wrong scheme, once with
    // an extra character that a prefix comparison would let through.
    const Case cases[] = {
        {"no Authorization header", {}},
        {"an unknown key", {{"Authorization", "Bearer pmk_demo_0000"}}},
        {"an empty key", {{"Authorization", "Bearer "}}},
        {"another scheme", {{"Authorization", "Basic " + key}}},
        {"the key with a suffix", {{"Authorization", "Bearer " + key + "x"}}},
    };
    for (const char* endpoint : kEndpoints) {
        for (const Case& c : cases) {
            auto client = server_.api();
            expectErrorBody(client.Get(endpoint, c.headers), 401, std::string(endpoint) + " with " + c.what);
        }
        auto ok = server_.getApi(endpoint, key);
        ASSERT_TRUE(ok);
        EXPECT_EQ(ok->status, 200) << endpoint;
        EXPECT_EQ(ok->get_header_value("Content-Type"), "application/json");
        EXPECT_NO_THROW(parse(ok->body)) << endpoint;
    }
}

TEST_F(BackOfficeTest, MonthsOutsideTheHistoryAnswer404) {
    const std::string key = server_.pairedKey();
    struct Case {
        int year;
        int month;
        int status;
    };
    // The test clock says 2026-03-10: the history runs from 2024-04 to 2026-03.
    const Case cases[] = {{2026, 3, 200}, {2024, 4, 200}, {2024, 3, 404},
                          {2026, 4, 404}, {2030, 1, 404}, {1999, 12, 404}};
    // The cases sit on both edges of the history: 2024-04 is its first month and 2024-03 falls
    // just before it, 2026-03 is the last and 2026-04 just after.
    for (const char* path :
         {"/api/results/monthly-breakdown", "/api/results/monthly-breakdown-by-machine-type",
          "/api/results/monthly-breakdown-by-operator"}) {
        for (const Case& c : cases) {
            const std::string target =
                std::string(path) + "?year=" + std::to_string(c.year) + "&month=" + std::to_string(c.month);
            auto res = server_.getApi(target, key);
            if (c.status == 404) {
                expectErrorBody(res, 404, target);
            } else {
                ASSERT_TRUE(res);
                ASSERT_EQ(res->status, 200) << target;
                const json body = parse(res->body);
                // Reading the month back from the body makes a 200 that carries another month's
                // data fail too.
                EXPECT_EQ(body["year"], c.year);
                EXPECT_EQ(body["month"], c.month);
            }
        }
    }
}

TEST_F(BackOfficeTest, MalformedQueriesAnswer400AndUnknownPaths404) {
    const std::string key = server_.pairedKey();
    // These queries lack a part, name a month outside 1 to 12, or write a number as something
    // other than plain digits. The plus in "+2" may reach the server as a space, as is usual in
    // query strings; neither reading is plain digits.
    for (const char* query : {"", "?year=2026", "?month=2", "?year=2026&month=13", "?year=2026&month=0",
                              "?year=abc&month=2", "?year=2026&month=2.0", "?year=2026&month=+2"}) {
        const std::string target = std::string("/api/results/monthly-breakdown") + query;
        expectErrorBody(server_.getApi(target, key), 400, target);
    }
    expectErrorBody(server_.getApi("/api/results/yearly", key), 404, "unknown path");
}

TEST(BackOfficeListenTest, DefaultBindAnswersOnBothLoopbackAddresses) {
    // The probe only finds out whether ::1 can be bound. Its address is zeroed, so the port is 0
    // and the system picks a free one: a busy port cannot pass for missing IPv6.
    const int probe = ::socket(AF_INET6, SOCK_STREAM, 0);
    sockaddr_in6 address{};
    address.sin6_family = AF_INET6;
    address.sin6_addr = in6addr_loopback;
    const bool ipv6 = probe >= 0 && ::bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    if (probe >= 0) {
        ::close(probe);
    }
    if (!ipv6) {
        GTEST_SKIP() << "no IPv6 loopback on this machine";
    }
    ServerConfig config = TestServer::defaultConfig();
    config.bind.clear();
    TestServer server(config);
    for (const char* host : {"127.0.0.1", "::1"}) {
        httplib::Client client(host, server.server().apiPort());
        // No key is sent: a 401 is enough to prove that the server answered on this address.
        auto res = client.Get("/api/enums/items");
        ASSERT_TRUE(res) << host;
        EXPECT_EQ(res->status, 401) << host;
    }
    EXPECT_NE(server.server().readyLine().find(
                  "http://localhost:" + std::to_string(server.server().apiPort()) + "/api"),
              std::string::npos)
        << server.server().readyLine();
}

TEST(BackOfficeListenTest, ASecondServerOnTheSamePortsFailsToStart) {
    TestServer first;
    ServerConfig config = TestServer::defaultConfig();
    // The port is read from the running server, which holds it until the test ends, so start() has
    // to fail and name that port.
    config.apiPort = first.server().apiPort();
    ManualClock clock(test::testNow(), test::testToday());
    DemoServer second(config, clock, [](const std::string&) {});
    std::string error;
    EXPECT_FALSE(second.start(error));
    EXPECT_NE(error.find(std::to_string(config.apiPort)), std::string::npos) << error;
}

class FaultInjectionTest : public ::testing::Test {
protected:
    static ServerConfig config() {
        ServerConfig c = TestServer::defaultConfig();
        c.faults.latency = std::chrono::milliseconds(50);
        // The paths come with and without the "/api" prefix, as both forms have to match.
        // "/results/monthly-breakdown" has no wildcard, so it leaves the two longer breakdown
        // paths alone.
        c.faults.fail = {{"/enums/items", 503}, {"/api/v1/pairing/sessions/*/status", 500}};
        c.faults.malformed = {"/results/monthly-breakdown"};
        c.faults.cut = {"/api/results/monthly-breakdown-by-operator"};
        return c;
    }
    TestServer server_{config()};
};

TEST_F(FaultInjectionTest, EachFaultHitsItsPathOnly) {
    const std::string key = server_.pairedKey();
    ASSERT_FALSE(key.empty()) << "the start and claim paths must stay unharmed";

    const auto started = std::chrono::steady_clock::now();
    auto categories = server_.getApi("/api/enums/categories", key);
    // Only a lower bound is checked: a busy machine may take longer than 50 ms, but the answer
    // must not come sooner.
    EXPECT_GE(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(50));
    ASSERT_TRUE(categories);
    EXPECT_EQ(categories->status, 200);

    expectErrorBody(server_.getApi("/api/enums/items", key), 503, "forced status");

    auto malformed = server_.getApi("/api/results/monthly-breakdown?year=2026&month=2", key);
    ASSERT_TRUE(malformed);
    EXPECT_EQ(malformed->status, 200);
    EXPECT_TRUE(json::parse(malformed->body, nullptr, false).is_discarded()) << malformed->body;

    // The machine-type document is untouched; the operator one is cut halfway through.
    auto whole = server_.getApi("/api/results/monthly-breakdown-by-machine-type?year=2026&month=2", key);
    ASSERT_TRUE(whole);
    EXPECT_NO_THROW(parse(whole->body));
    // A body that ends before its announced length is a transport error to the client, so the
    // result is empty and has no status to check.
    auto cut = server_.getApi("/api/results/monthly-breakdown-by-operator?year=2026&month=2", key);
    EXPECT_FALSE(cut) << "the client should see the connection end before the announced length";

    auto pairing = server_.pairing();
    // No session with this id was started: the forced 500 must come for whatever id stands in the
    // wildcard's place.
    auto status = pairing.Get("/api/v1/pairing/sessions/any-session/status");
    expectErrorBody(status, 500, "forced pairing status");
}

// A line's speed changes when the bytes come, never which: the month arrives as an unpaced server
// sends it.
TEST(LineSpeedTest, APacedAnswerIsTheSameBytes) {
    ServerConfig paced = TestServer::defaultConfig();
    // 8000 Mbit/s is 1,000 bytes per microsecond, so pacing is on yet adds only about a
    // millisecond per megabyte.
    paced.faults.bandwidthMbit = 8000;
    TestServer slow(paced);
    TestServer fast(TestServer::defaultConfig());
    const std::string path = "/api/results/monthly-breakdown-by-machine-type?year=2026&month=2";
    auto slowAnswer = slow.getApi(path, slow.pairedKey());
    auto fastAnswer = fast.getApi(path, fast.pairedKey());
    ASSERT_TRUE(slowAnswer && fastAnswer);
    EXPECT_EQ(slowAnswer->status, 200);
    EXPECT_EQ(slowAnswer->get_header_value("Content-Type"), fastAnswer->get_header_value("Content-Type"));
    EXPECT_EQ(slowAnswer->body, fastAnswer->body);
}

TEST(LineSpeedTest, TheTimeALineTakesToCarryBytes) {
    struct Case {
        size_t bytes;
        int64_t mbit;
        int64_t microseconds;
    };
    // Bits divided by megabits per second give microseconds: 51,300,000 bytes are 410,400,000
    // bits, and dividing by 100 gives 4,104,000.
    const Case cases[] = {
        {0, 100, 0},
        {125'000, 1000, 1'000},        // a megabit over a gigabit line
        {51'300'000, 100, 4'104'000},  // a large operator month over a 100 Mbit/s office line
        {1, 8, 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(lineTime(c.bytes, c.mbit), std::chrono::microseconds(c.microseconds))
            << c.bytes << " at " << c.mbit;
    }
}

TEST(FaultMatchTest, PathPatterns) {
    struct Case {
        const char* pattern;
        const char* path;
        bool matches;
    };
    // A pattern may leave out the leading "/api" and must cover the whole path unless "*" stands
    // for a part of it. A query in the pattern does not count: "?year=2026" still matches the bare
    // path.
    const Case cases[] = {
        {"/enums/items", "/api/enums/items", true},
        {"/api/enums/items", "/api/enums/items", true},
        {"/enums/items", "/api/enums/categories", false},
        {"/results/monthly-breakdown", "/api/results/monthly-breakdown-by-operator", false},
        {"/results/monthly-breakdown*", "/api/results/monthly-breakdown-by-operator", true},
        {"/results/monthly-breakdown?year=2026", "/api/results/monthly-breakdown", true},
        {"/api/v1/pairing/sessions/*/status", "/api/v1/pairing/sessions/abc-def/status", true},
        {"/api/v1/pairing/sessions/*/status", "/api/v1/pairing/sessions/abc/claim", false},
        {"/v1/pairing/sessions/start", "/api/v1/pairing/sessions/start", true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FaultInjector::matches(c.pattern, c.path), c.matches) << c.pattern << " ~ " << c.path;
    }
}

}  // namespace
}  // namespace demo
