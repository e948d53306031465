/*
 * Drives device pairing over HTTP against a test server: start a session, poll its status, let an
 * administrator approve or reject it by code, then claim a key once. The fixture owns one server
 * per test and wraps these requests, while a Session carries the id, code and token from the start
 * answer into the later steps. Tests move the server's clock by hand, so expiry and automatic
 * approval are checked at their exact limits without sleeping. The admin endpoints are also tried
 * with foreign headers, and the loopback checks are called directly.
 */
#include <gtest/gtest.h>

#include <regex>

#include "test_server.h"

namespace demo {
namespace {

using nlohmann::json;
using test::adminHeaders;
using test::parse;
using test::TestServer;

constexpr const char* kJson = "application/json";

// The id addresses the session in URLs, the administrator decides by code, and the token goes with
// the claim. All three are empty when start() gets no answer.
struct Session {
    std::string id;
    std::string code;
    std::string token;
};

class PairingTest : public ::testing::Test {
protected:
    explicit PairingTest(ServerConfig config = TestServer::defaultConfig()) : server_(std::move(config)) {}

    // ASSERT macros return void and do not compile in a function with a result, hence EXPECT plus
    // an early return before the empty result would be dereferenced.
    Session start() {
        auto client = server_.pairing();
        auto res = client.Post("/api/v1/pairing/sessions/start", R"({"app_slug":"pellmore"})", kJson);
        EXPECT_TRUE(res);
        if (!res) {
            return {};
        }
        EXPECT_EQ(res->status, 201);
        const json body = parse(res->body);
        return {body["session_id"], body["pairing_code"], body["claim_token"]};
    }

    // Folds errors into the returned string so that callers compare one value: an unknown session
    // gives "HTTP 404".
    std::string status(const Session& s) {
        auto client = server_.pairing();
        auto res = client.Get("/api/v1/pairing/sessions/" + s.id + "/status");
        EXPECT_TRUE(res);
        if (!res || res->status != 200) {
            return "HTTP " + (res ? std::to_string(res->status) : std::string("failure"));
        }
        return parse(res->body)["status"];
    }

    // The token is passed apart from the session so that a test can send a wrong one for a real
    // id. Callers must check the result before dereferencing it.
    httplib::Result claim(const Session& s, const std::string& token) {
        auto client = server_.pairing();
        return client.Post("/api/v1/pairing/sessions/" + s.id + "/claim", json{{"claim_token", token}}.dump(),
                           kJson);
    }

    // The action is the last path segment, "approve" or "reject". No answer gives -1, which
    // matches no expected status.
    int decide(const std::string& action, const std::string& code) {
        auto client = server_.pairing();
        auto res = client.Post("/admin/api/" + action, adminHeaders(), json{{"code", code}}.dump(), kJson);
        return res ? res->status : -1;
    }

    TestServer server_;
};

TEST_F(PairingTest, StartAnswersWithTheFourFields) {
    auto client = server_.pairing();
    auto res = client.Post("/api/v1/pairing/sessions/start", R"({"app_slug":"pellmore"})", kJson);
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 201);
    const json body = parse(res->body);
    for (const char* key : {"session_id", "pairing_code", "claim_token", "expires_at"}) {
        EXPECT_TRUE(body[key].is_string()) << key;
    }
    // regex_match must cover the whole string, so this also fixes the length at six. The alphabet
    // has no I, O, 0 or 1.
    EXPECT_TRUE(std::regex_match(body["pairing_code"].get<std::string>(), std::regex("[A-HJ-NP-Z2-9]{6}")))
        << body["pairing_code"];
    // Five minutes ahead of the test clock, in UTC.
    EXPECT_EQ(body["expires_at"], "2026-03-10T12:05:00Z");
    EXPECT_GE(body["claim_token"].get<std::string>().size(), 32u);
}

TEST_F(PairingTest, ApprovedSessionIsClaimedExactlyOnce) {
    const Session s = start();
    EXPECT_EQ(status(s), "PENDING");
    // The early claim must not use up the session, because the same token has to succeed further
    // down.
    auto early = claim(s, s.token);
    ASSERT_TRUE(early);
    EXPECT_EQ(early->status, 409) << "a pending session must not hand out a key";

    // The approve subcommand's code path, with the code typed as the app shows it.
    std::string output;
    // A code such as ABCDEF is passed as "ABC DEF", so the command has to cope with the space.
    EXPECT_EQ(runAdminCommand("approve", s.code.substr(0, 3) + " " + s.code.substr(3),
                              server_.server().pairingPort(), output),
              0)
        << output;
    EXPECT_EQ(status(s), "APPROVED");

    // A wrong token must leave the approval intact, or the correct claim below would fail.
    auto wrong = claim(s, "not-the-token");
    ASSERT_TRUE(wrong);
    EXPECT_EQ(wrong->status, 403);

    auto first = claim(s, s.token);
    ASSERT_TRUE(first);
    ASSERT_EQ(first->status, 200);
    const json credentials = parse(first->body);
    for (const char* key : {"employee_id", "employee_name", "api_key", "app_slug", "company_id"}) {
        ASSERT_TRUE(credentials[key].is_string()) << key;
        EXPECT_FALSE(credentials[key].get<std::string>().empty()) << key;
    }
    EXPECT_EQ(credentials["app_slug"], "pellmore");

    auto second = claim(s, s.token);
    ASSERT_TRUE(second);
    EXPECT_EQ(second->status, 409);
    EXPECT_TRUE(parse(second->body)["error"].is_string());

    // Shows that the issued key really opens the data API.
    auto data = server_.getApi("/api/enums/categories", credentials["api_key"]);
    ASSERT_TRUE(data);
    EXPECT_EQ(data->status, 200);
    // Approving again is refused: the code is no longer pending.
    EXPECT_EQ(decide("approve", s.code), 409);
}

TEST_F(PairingTest, RejectedSessionCannotBeClaimed) {
    const Session s = start();
    EXPECT_EQ(decide("reject", s.code), 200);
    EXPECT_EQ(status(s), "REJECTED");
    auto res = claim(s, s.token);
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 409);
    EXPECT_EQ(decide("approve", s.code), 409);
    std::string output;
    // The command reports the refusal as exit code 1, where a successful approval gives 0.
    EXPECT_EQ(runAdminCommand("approve", s.code, server_.server().pairingPort(), output), 1);
}

TEST_F(PairingTest, UndecidedSessionExpires) {
    const Session s = start();
    server_.clock().advance(std::chrono::seconds(299));
    EXPECT_EQ(status(s), "PENDING");
    // A session lives 300 seconds: at 299 it is still pending, and reaching 300 exactly already
    // counts as expired.
    server_.clock().advance(std::chrono::seconds(1));
    EXPECT_EQ(status(s), "EXPIRED");
    EXPECT_EQ(decide("approve", s.code), 409);
    auto res = claim(s, s.token);
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 409);
}

TEST_F(PairingTest, RefusesOtherApplicationsAndUnknownSessions) {
    auto client = server_.pairing();
    // In order: another slug, a slug of the wrong type, no slug, invalid JSON, and valid JSON that
    // is not an object.
    for (const char* body : {R"({"app_slug":"other"})", R"({"app_slug":3})", "{}", "not json", "[]"}) {
        auto res = client.Post("/api/v1/pairing/sessions/start", body, kJson);
        ASSERT_TRUE(res);
        EXPECT_EQ(res->status, 400) << body;
        EXPECT_TRUE(parse(res->body)["error"].is_string()) << body;
    }
    const Session unknown{"00000000-0000-0000-0000-000000000000", "", "x"};
    // Unknown sessions and codes answer 404, while known ones in the wrong state answer 409.
    EXPECT_EQ(status(unknown), "HTTP 404");
    auto res = claim(unknown, "x");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 404);
    EXPECT_EQ(decide("approve", "ZZZZZZ"), 404);
}

TEST_F(PairingTest, AdminPageListsPendingCodes) {
    const Session s = start();
    auto client = server_.pairing();
    auto page = client.Get("/admin");
    ASSERT_TRUE(page);
    EXPECT_EQ(page->status, 200);
    EXPECT_NE(page->body.find("Approve"), std::string::npos);
    EXPECT_NE(page->body.find("Reject"), std::string::npos);
    // DENY stops browsers from showing the page in a frame, where another site could trick the
    // administrator into clicking Approve.
    EXPECT_EQ(page->get_header_value("X-Frame-Options"), "DENY");

    auto list = client.Get("/admin/api/sessions", adminHeaders());
    ASSERT_TRUE(list);
    const json sessions = parse(list->body);
    ASSERT_EQ(sessions.size(), 1u);
    EXPECT_EQ(sessions[0]["code"], s.code);
    // Exactly 300, because the test clock has not moved since start().
    EXPECT_EQ(sessions[0]["expires_in_seconds"], 300);
    EXPECT_EQ(decide("approve", s.code), 200);
    EXPECT_TRUE(parse(client.Get("/admin/api/sessions", adminHeaders())->body).empty());
}

// A web page in the administrator's browser must not be able to approve a device.
TEST_F(PairingTest, AdminEndpointsRefuseForeignRequests) {
    const Session s = start();
    const std::string body = json{{"code", s.code}}.dump();
    const std::string port = std::to_string(server_.server().pairingPort());
    struct Case {
        const char* what;
        httplib::Headers headers;
    };
    // The last two cases carry the admin header, so only their Origin or Host can cause the
    // refusal. A plain form cannot set such a header, and a rebound name still appears in Host
    // although it resolves to this machine.
    const Case cases[] = {
        {"no admin header (a plain form post)", {}},
        {"a foreign origin", {{"X-Pellmore-Admin", "1"}, {"Origin", "http://evil.example"}}},
        {"a rebound host name", {{"X-Pellmore-Admin", "1"}, {"Host", "evil.example:" + port}}},
    };
    for (const Case& c : cases) {
        auto client = server_.pairing();
        auto res = client.Post("/admin/api/approve", c.headers, body, kJson);
        ASSERT_TRUE(res) << c.what;
        EXPECT_EQ(res->status, 403) << c.what;
    }
    EXPECT_EQ(status(s), "PENDING");
    // The page's own requests pass.
    auto client = server_.pairing();
    // Same body as the refused requests, so the 403 answers came from the headers and not from the
    // code.
    auto ok = client.Post("/admin/api/approve",
                          {{"X-Pellmore-Admin", "1"}, {"Origin", "http://127.0.0.1:" + port}}, body, kJson);
    ASSERT_TRUE(ok);
    EXPECT_EQ(ok->status, 200);
}

TEST(AdminGuardTest, LoopbackPeersAndHosts) {
    for (const char* peer : {"127.0.0.1", "127.0.0.53", "::1", "::ffff:127.0.0.1"}) {
        EXPECT_TRUE(isLoopbackPeer(peer)) << peer;
    }
    for (const char* peer : {"192.168.1.10", "::ffff:10.0.0.1", "1.127.0.0", "fe80::1", ""}) {
        EXPECT_FALSE(isLoopbackPeer(peer)) << peer;
    }
    for (const char* host : {"127.0.0.1:7001", "localhost:7001", "localhost", "[::1]:7001"}) {
        EXPECT_TRUE(isLoopbackHost(host)) << host;
    }
    // A prefix comparison would accept localhost.evil.example, and the last entry lacks its
    // closing bracket.
    for (const char* host : {"evil.example:7001", "localhost.evil.example", "[::2]:7001", "", "[::1"}) {
        EXPECT_FALSE(isLoopbackHost(host)) << host;
    }
}

class AutoApproveTest : public PairingTest {
protected:
    // Static because it runs before the base class is constructed, when the object cannot be used
    // yet.
    static ServerConfig config() {
        ServerConfig c = TestServer::defaultConfig();
        c.autoApprove = std::chrono::seconds(8);
        return c;
    }
    AutoApproveTest() : PairingTest(config()) {}
};

TEST_F(AutoApproveTest, ApprovesAfterTheDelay) {
    const Session s = start();
    // One millisecond short of the 8 seconds is still pending, so elapsed time must not be rounded
    // up.
    server_.clock().advance(std::chrono::milliseconds(7999));
    EXPECT_EQ(status(s), "PENDING");
    server_.clock().advance(std::chrono::milliseconds(1));
    EXPECT_EQ(status(s), "APPROVED");
    auto res = claim(s, s.token);
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 200);
}

TEST_F(AutoApproveTest, SessionLeftUnpolledPastExpiryWasStillApprovedInTime) {
    const Session s = start();
    // Ten minutes pass both the 8-second approval and the 5-minute expiry before anyone asks. The
    // approval came first and must win; testing expiry first would report EXPIRED.
    server_.clock().advance(std::chrono::minutes(10));
    EXPECT_EQ(status(s), "APPROVED");
}

}  // namespace
}  // namespace demo
