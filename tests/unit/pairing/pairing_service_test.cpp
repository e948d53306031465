/*
 * Runs PairingService through whole pairings against an in-process HTTP server and checks the
 * states it passes, the credentials or error it ends with, and the requests the server recorded. A
 * test typically scripts the server's answers, starts the pairing as a coroutine and then turns
 * the Qt event loop until the pairing reports that it is done. The Pairing record joins the two
 * sides: the coroutine and the state callback write to it, the test reads it afterwards.
 * Table-driven tests give every row a server of its own, so queued answers and request counts do
 * not carry over. The last test checks only the parsing of expiry times.
 */
#include "shared/auth/pairing_service.h"

#include "core/http/transport_error.h"
#include "core/json/json_read_error.h"
#include "support/diagnostics_capture.h"
#include "support/pairing_test_server.h"
#include "support/run_task.h"
#include "support/test_http_server.h"

#include <gtest/gtest.h>

#include <QTest>
#include <functional>

namespace {

using namespace std::chrono_literals;
using State = Pairing::State;

// One pairing against the in-process server, with the states it went through.
struct Pairing {
    std::shared_ptr<PairingService> service;
    // Filled only where onStateChanged is hooked up, as make() does. Tests that build the service
    // by hand without the callback leave it empty.
    std::vector<State> states;
    // Once done is true, either result or error is set: the coroutine in launch() stores the value
    // it awaited or the exception that replaced it.
    std::optional<PairingClaimResult> result;
    std::exception_ptr error;
    // Written last by the coroutine, so whoever sees it true can already read result and error.
    bool done = false;

    // Rethrows the stored exception to learn its type. PairingException is caught first so that
    // its toString() form, with the "PairingException: " prefix, is the one returned; any other
    // standard exception gives its bare what(), as in "claim_token: missing". An error must be
    // stored, because rethrowing a null exception_ptr is undefined.
    QString errorText() const {
        try {
            std::rethrow_exception(error);
        } catch (const PairingException& e) {
            return e.toString();
        } catch (const std::exception& e) {
            return QString::fromUtf8(e.what());
        }
    }
};

class PairingServiceTest : public ::testing::Test {
protected:
    // Overwrites the caller's poll period with the fixture's, so a test that wants another period
    // must set the member before calling this.
    std::unique_ptr<Pairing> make(PairingService::Options options = {}) {
        auto pairing = std::make_unique<Pairing>();
        options.pollPeriod = pollPeriod;
        pairing->service =
            std::make_shared<PairingService>(server.baseUrl(), QStringLiteral("pellmore"), options);
        // The callback keeps the address of the heap object, which stays the same when the
        // unique_ptr is returned to the caller. A reference to the local unique_ptr would dangle.
        Pairing* p = pairing.get();
        pairing->service->onStateChanged = [p](State state) { p->states.push_back(state); };
        return pairing;
    }

    // Starts the pairing without waiting for it.
    void launch(Pairing& pairing) {
        // The pairing is passed as a parameter and not captured: parameters are copied into the
        // coroutine frame, while captures live in the lambda object, which is gone at the end of
        // this statement. The Task is dropped, yet the coroutine goes on, since QCoro tasks start
        // at once. The Pairing itself is held by reference and has to outlive the coroutine.
        [](Pairing& p) -> QCoro::Task<> {
            try {
                p.result = co_await p.service->performFullPairing();
            } catch (...) {
                // Nobody awaits the dropped Task, so an exception that is not stored here would be
                // lost to the test.
                p.error = std::current_exception();
            }
            p.done = true;
        }(pairing);
    }

    std::unique_ptr<Pairing> run(PairingService::Options options = {}) {
        auto pairing = make(std::move(options));
        launch(*pairing);
        // Fatal gtest assertions need a function returning void, hence EXPECT. After a timeout the
        // caller still gets the pairing, with done false.
        EXPECT_TRUE(QTest::qWaitFor([&] { return pairing->done; }, 10000));
        return pairing;
    }

    PairingTestServer server;
    // Read by make() on each call. The cancel test also derives its quiet periods from it.
    std::chrono::milliseconds pollPeriod = 20ms;
};

TEST_F(PairingServiceTest, ApprovedPairingClaimsTheCredentialsWithTheExactRequests) {
    // PENDING has to lead to another poll and APPROVED to the claim, which makes four requests:
    // start, two polls, claim.
    server.queueStatus({200, PairingTestServer::statusBody("PENDING")});
    server.queueStatus({200, PairingTestServer::statusBody("APPROVED")});
    // Created before the pairing runs, so that lines written from the start onwards are captured.
    DiagnosticsCapture console;

    const auto pairing = run();

    // The streamed text is evaluated only when the assertion fails, which matters because
    // errorText() needs a stored error.
    ASSERT_TRUE(pairing->result.has_value()) << pairing->errorText().toStdString();
    EXPECT_EQ(pairing->result->api_key, QStringLiteral("key-1"));
    EXPECT_EQ(pairing->result->employee_name, QStringLiteral("Ada Lovelace"));
    EXPECT_EQ(pairing->result->company_id, QStringLiteral("c-1"));
    EXPECT_EQ(pairing->states, (std::vector<State>{State::Starting, State::WaitingApproval, State::Claiming,
                                                   State::Completed}));
    EXPECT_EQ(pairing->service->startResult()->pairing_code, QStringLiteral("ABC123"));

    const auto requests = server.requests();
    // Fatal on purpose: the checks below index up to requests[3].
    ASSERT_EQ(requests.size(), 4u);
    EXPECT_EQ(requests[0].method, "POST");
    EXPECT_EQ(requests[0].path, "/api/v1/pairing/sessions/start");
    EXPECT_EQ(requests[0].header("Content-Type"), "application/json");
    EXPECT_EQ(requests[0].body, R"({"app_slug":"pellmore"})");
    for (int i : {1, 2}) {
        EXPECT_EQ(requests[i].method, "GET");
        EXPECT_EQ(requests[i].path, "/api/v1/pairing/sessions/session-1/status");
    }
    EXPECT_EQ(requests[3].method, "POST");
    EXPECT_EQ(requests[3].path, "/api/v1/pairing/sessions/session-1/claim");
    EXPECT_EQ(requests[3].header("Content-Type"), "application/json");
    EXPECT_EQ(requests[3].body, R"({"claim_token":"claim-secret-1"})");
    // The key is what the pairing obtains, so none of its own requests may carry credentials in
    // this header.
    for (const auto& request : requests) {
        EXPECT_FALSE(request.header("Authorization").has_value()) << request.path;
    }
    // Neither secret of the pairing reaches the console.
    for (const QString& line : console.lines) {
        EXPECT_FALSE(line.contains(QStringLiteral("claim-secret")) || line.contains(QStringLiteral("key-1")))
            << line.toStdString();
    }
}

// The poll loop keeps going through answers that decide nothing.
TEST_F(PairingServiceTest, PollFailuresAreOnlyWrittenToTheConsole) {
    // `before` holds the answers served ahead of the approval, `lines` the complete console output
    // they should cause, in order.
    struct Case {
        const char* name;
        std::vector<PairingTestServer::Answer> before;
        QStringList lines;
    };
    // A failing status is reported as "Poll error" with its code, a 200 with an unusable body as
    // "Poll exception" with the reader's message. Three 503 answers give three equal lines, so
    // repeats are not merged and do not make the service give up. An APPROVED under the wrong
    // member name does not count as approval.
    const std::vector<Case> cases = {
        {"503 three times",
         {{503, "busy"}, {503, "busy"}, {503, "busy"}},
         {"[PairingService] Poll error: 503", "[PairingService] Poll error: 503",
          "[PairingService] Poll error: 503"}},
        {"no status member",
         {{200, R"({"state":"APPROVED"})"}},
         {"[PairingService] Poll exception: status: missing"}},
        {"status not a text",
         {{200, R"({"status":1})"}},
         {"[PairingService] Poll exception: status: expected a text"}},
        {"body not an object",
         {{200, "[]"}},
         {"[PairingService] Poll exception: (top level): expected an object"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PairingTestServer fresh;
        for (const auto& answer : c.before) {
            fresh.queueStatus(answer);
        }
        // Queued last, so the pairing completes only if polling survived the answers before it.
        fresh.queueStatus({200, PairingTestServer::statusBody("APPROVED")});
        DiagnosticsCapture console;
        auto pairing = std::make_unique<Pairing>();
        // Not built with make(), which ties the service to the fixture's server.
        pairing->service = std::make_shared<PairingService>(fresh.baseUrl(), QStringLiteral("pellmore"),
                                                            PairingService::Options{pollPeriod});
        launch(*pairing);
        ASSERT_TRUE(QTest::qWaitFor([&] { return pairing->done; }, 10000));
        EXPECT_TRUE(pairing->result.has_value());
        EXPECT_EQ(pairing->service->state(), State::Completed);
        // Compares the whole list, so an additional line fails the row just as a missing one does.
        EXPECT_EQ(console.lines, c.lines);
        EXPECT_EQ(fresh.count("/claim"), 1);
    }
}

TEST_F(PairingServiceTest, VerdictsOtherThanApprovalEndThePairing) {
    struct Case {
        const char* name;
        std::optional<std::string> expiresAt;
        std::optional<std::string> verdict;
        State state;
        QString message;
        int statusRequests;  // -1: at least one
    };
    // Both rows with a past expiry expect no status request at all: the expiry is noticed before
    // the first poll goes out. The one with an offset, midnight at +02:00, is 22:00 UTC on the day
    // before, and also shows that fractional seconds and an offset are accepted in the start
    // answer.
    const std::vector<Case> cases = {
        {"rejected", {}, "REJECTED", State::Rejected, "Session rejected by admin", -1},
        {"expired by the server", {}, "EXPIRED", State::Expired, "Session expired", -1},
        {"expiry already past, Z", "2020-01-01T00:00:00Z", {}, State::Expired, "Session expired", 0},
        {"expiry already past, offset",
         "2020-01-01T00:00:00.123456+02:00",
         {},
         State::Expired,
         "Session expired",
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PairingTestServer fresh;
        fresh.setExpiresAt(c.expiresAt);
        // Rows without a verdict rely on the expiry alone to end the pairing.
        if (c.verdict) {
            fresh.decide(*c.verdict);
        }
        auto pairing = std::make_unique<Pairing>();
        pairing->service = std::make_shared<PairingService>(fresh.baseUrl(), QStringLiteral("pellmore"),
                                                            PairingService::Options{pollPeriod});
        // The same hook as in make(), needed here because the state sequence is checked.
        Pairing* p = pairing.get();
        pairing->service->onStateChanged = [p](State state) { p->states.push_back(state); };
        launch(*pairing);
        ASSERT_TRUE(QTest::qWaitFor([&] { return pairing->done; }, 10000));
        EXPECT_EQ(pairing->errorText(), QStringLiteral("PairingException: ") + c.message);
        // WaitingApproval is entered even when the expiry has already passed.
        EXPECT_EQ(pairing->states, (std::vector<State>{State::Starting, State::WaitingApproval, c.state}));
        // Polls may overlap, so a second one can leave before the first verdict is handled. Rows
        // decided by the server therefore check only a lower bound.
        if (c.statusRequests < 0) {
            EXPECT_GE(fresh.count("/status"), 1);
        } else {
            EXPECT_EQ(fresh.count("/status"), c.statusRequests);
        }
        EXPECT_EQ(fresh.count("/claim"), 0);
    }
}

// The injected clock decides expiry without asking the server, however the server answers.
TEST_F(PairingServiceTest, TheLocalClockEndsTheWaitAtTheExpiry) {
    // Declared before the pairing, so the clock's reference to it remains valid until the pairing
    // has been destroyed.
    QDateTime now = QDateTime::currentDateTimeUtc();
    server.setDefaultStatus({503, "down"});
    auto pairing = make({pollPeriod, [&now] { return now; }});
    launch(*pairing);
    // Two polls prove that the service is really waiting, and that the 503 answers did not end it,
    // before the clock moves.
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.count("/status") >= 2; }, 5000));
    // Only the injected clock jumps; hardly any real time passes, so expiry must be judged by that
    // clock.
    now = now.addSecs(301);
    ASSERT_TRUE(QTest::qWaitFor([&] { return pairing->done; }, 5000));
    // Counted once the pairing is done. The 100 ms that follow cover five periods of 20 ms, so a
    // timer left running would raise the count.
    const int polls = server.count("/status");
    QTest::qWait(100);
    EXPECT_EQ(pairing->errorText(), QStringLiteral("PairingException: Session expired"));
    EXPECT_EQ(pairing->service->state(), State::Expired);
    EXPECT_EQ(server.count("/status"), polls) << "no poll after the verdict";
}

TEST_F(PairingServiceTest, FailuresOfStartAndClaimEndInError) {
    struct Case {
        const char* name;
        // Prepares the row's own server before the pairing starts.
        std::function<void(PairingTestServer&)> script;
        QString message;  // the error's text form
    };
    // A complete, well-formed start answer. Sent with status 200 it shows that the status alone
    // makes the start fail.
    const std::string startBody =
        R"({"session_id":"s","pairing_code":"ABC123","claim_token":"claim-secret-9","expires_at":"2099-01-01T00:00:00Z"})";
    // Start has to be answered with 201 and claim with 200. Another status gives a
    // PairingException quoting status and body, with claim_token and api_key masked. The right
    // status with an unusable body passes on the reader's error, which has no such prefix. Claim
    // rows approve the session first, since without approval the claim is never sent.
    const std::vector<Case> cases = {
        {"start answered 200 instead of 201",
         [&](PairingTestServer& s) {
             s.setStartAnswer(PairingTestServer::Answer{200, startBody});
         },
         // The body is kept, but not the session's secret.
         R"(PairingException: Failed to start pairing session: 200 {"session_id":"s","pairing_code":"ABC123","claim_token":"[hidden]","expires_at":"2099-01-01T00:00:00Z"})"},
        {"start answered 500",
         [](PairingTestServer& s) {
             s.setStartAnswer(PairingTestServer::Answer{500, R"({"error":"down"})"});
         },
         R"(PairingException: Failed to start pairing session: 500 {"error":"down"})"},
        {"start without claim_token",
         [](PairingTestServer& s) {
             s.setStartAnswer(PairingTestServer::Answer{
                 201, R"({"session_id":"s","pairing_code":"ABC123","expires_at":"2099-01-01T00:00:00Z"})"});
         },
         "claim_token: missing"},
        {"start with an expiry that is no date", [](PairingTestServer& s) { s.setExpiresAt("tomorrow"); },
         "expires_at: expected an ISO 8601 date-time"},
        {"claim answered 403",
         [](PairingTestServer& s) {
             s.decide("APPROVED");
             s.setClaimAnswer(PairingTestServer::Answer{403, R"({"error":"already claimed"})"});
         },
         R"(PairingException: Failed to claim credentials: 403 {"error":"already claimed"})"},
        {"claim answered 201 with the key",
         [](PairingTestServer& s) {
             s.decide("APPROVED");
             // The credentials are complete, but 201 is not the status a claim expects, so the
             // pairing fails and the key must not show up in the message.
             s.setClaimAnswer(
                 PairingTestServer::Answer{201, PairingTestServer::claimBody("key-secret", "Ada")});
         },
         R"(PairingException: Failed to claim credentials: 201 {"employee_id":"e-7","employee_name":"Ada","api_key":"[hidden]","app_slug":"pellmore","company_id":"c-1"})"},
        // A body that cannot be read must not hide the status.
        {"start answered 502 with a body that is not UTF-8",
         [](PairingTestServer& s) {
             // The byte 0xFF occurs nowhere in valid UTF-8.
             s.setStartAnswer(PairingTestServer::Answer{502, "{\"error\":\"\xFF\"}"});
         },
         "PairingException: Failed to start pairing session: 502 Response body is not valid UTF-8"},
        {"claim answered 500 with a body that is not UTF-8",
         [](PairingTestServer& s) {
             s.decide("APPROVED");
             // 0xC3 opens a two-byte sequence, but 0x28 lies outside the continuation range 0x80
             // to 0xBF, so the text is invalid in its middle.
             s.setClaimAnswer(PairingTestServer::Answer{500, "Cr\xC3\x28me"});
         },
         "PairingException: Failed to claim credentials: 500 Response body is not valid UTF-8"},
        {"claim without company_id",
         [](PairingTestServer& s) {
             s.decide("APPROVED");
             s.setClaimAnswer(PairingTestServer::Answer{
                 200, R"({"employee_id":"e","employee_name":"Ada","api_key":"k","app_slug":"pellmore"})"});
         },
         "company_id: missing"},
        {"claim with a number for a text",
         [](PairingTestServer& s) {
             s.decide("APPROVED");
             // The number 7 is refused, not converted to the text "7".
             s.setClaimAnswer(PairingTestServer::Answer{
                 200,
                 R"({"employee_id":7,"employee_name":"Ada","api_key":"k","app_slug":"p","company_id":"c"})"});
         },
         "employee_id: expected a text"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PairingTestServer fresh;
        c.script(fresh);
        auto pairing = std::make_unique<Pairing>();
        pairing->service = std::make_shared<PairingService>(fresh.baseUrl(), QStringLiteral("pellmore"),
                                                            PairingService::Options{pollPeriod});
        launch(*pairing);
        ASSERT_TRUE(QTest::qWaitFor([&] { return pairing->done; }, 10000));
        EXPECT_FALSE(pairing->result.has_value());
        EXPECT_EQ(pairing->errorText(), c.message);
        // Holds for unreadable bodies as well as for unexpected statuses.
        EXPECT_EQ(pairing->service->state(), State::Error);
    }
}

// A followed redirect could carry the app's request and the session's claim token to any host, or take a
// verdict from one. Each step treats a redirect as the unexpected status it is, and its target never
// hears from the client.
TEST_F(PairingServiceTest, RedirectsAreNotFollowed) {
    enum class Step { start, poll, claim };
    struct Case {
        const char* name;
        Step step;
        int status;
    };
    // HTTP clients may turn a POST into a GET after 301 or 302 but repeat method and body after
    // 307 or 308, so each step is tried with both kinds.
    const std::vector<Case> cases = {
        {"start 301", Step::start, 301}, {"start 302", Step::start, 302}, {"start 307", Step::start, 307},
        {"start 308", Step::start, 308}, {"poll 301", Step::poll, 301},   {"poll 302", Step::poll, 302},
        {"poll 307", Step::poll, 307},   {"poll 308", Step::poll, 308},   {"claim 301", Step::claim, 301},
        {"claim 302", Step::claim, 302}, {"claim 307", Step::claim, 307}, {"claim 308", Step::claim, 308},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PairingTestServer fresh;
        // A listening server, so that a followed redirect would leave a recorded request behind
        // and not merely fail to connect.
        TestHttpServer elsewhere;
        const PairingTestServer::Answer redirect{
            c.status, R"({"moved":true})", 0, {{"Location", elsewhere.baseUrl().toStdString() + "/moved"}}};
        switch (c.step) {
            case Step::start:
                fresh.setStartAnswer(redirect);
                break;
            case Step::poll:
                // The approval queued behind the redirect lets the pairing finish, provided the
                // redirect itself was taken as a poll that decides nothing.
                fresh.queueStatus(redirect);
                fresh.queueStatus({200, PairingTestServer::statusBody("APPROVED")});
                break;
            case Step::claim:
                fresh.decide("APPROVED");
                fresh.setClaimAnswer(redirect);
                break;
        }
        DiagnosticsCapture console;
        auto pairing = std::make_unique<Pairing>();
        pairing->service = std::make_shared<PairingService>(fresh.baseUrl(), QStringLiteral("pellmore"),
                                                            PairingService::Options{pollPeriod});
        launch(*pairing);
        ASSERT_TRUE(QTest::qWaitFor([&] { return pairing->done; }, 10000));

        const QString status = QString::number(c.status);
        // A redirected start or claim ends the pairing in Error, while a redirected poll only
        // costs one console line.
        switch (c.step) {
            case Step::start:
                EXPECT_EQ(pairing->errorText(), "PairingException: Failed to start pairing session: " +
                                                    status + R"( {"moved":true})");
                EXPECT_EQ(pairing->service->state(), State::Error);
                break;
            case Step::poll:
                // A poll that decides nothing is only reported; the next poll brings the verdict.
                EXPECT_EQ(console.lines, QStringList{"[PairingService] Poll error: " + status});
                EXPECT_EQ(pairing->service->state(), State::Completed);
                break;
            case Step::claim:
                EXPECT_EQ(pairing->errorText(),
                          "PairingException: Failed to claim credentials: " + status + R"( {"moved":true})");
                EXPECT_EQ(pairing->service->state(), State::Error);
                break;
        }
        EXPECT_TRUE(elsewhere.requests().empty());
    }
}

TEST_F(PairingServiceTest, AnUnreachableServerFailsTheStartWithTheTransportError) {
    auto pairing = std::make_unique<Pairing>();
    // A loopback port on which nothing is expected to listen. The default options will do, as the
    // start fails before any poll is due.
    pairing->service =
        std::make_shared<PairingService>(QStringLiteral("http://127.0.0.1:1"), QStringLiteral("pellmore"));
    launch(*pairing);
    ASSERT_TRUE(QTest::qWaitFor([&] { return pairing->done; }, 10000));
    // Rethrown to check the type: the transport error arrives as it is, not wrapped in a
    // PairingException, so its text has no prefix either.
    EXPECT_THROW(std::rethrow_exception(pairing->error), TransportError);
    EXPECT_TRUE(pairing->errorText().startsWith(QStringLiteral("Connection refused")))
        << pairing->errorText().toStdString();
    EXPECT_EQ(pairing->service->state(), State::Error);
}

TEST_F(PairingServiceTest, CancelWhileWaitingStopsPollingAndEndsTheWait) {
    auto pairing = make();
    launch(*pairing);
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.count("/status") >= 2; }, 5000));
    pairing->service->cancel();
    // The limit is short because cancel() itself must end the wait, long before any expiry could.
    ASSERT_TRUE(QTest::qWaitFor([&] { return pairing->done; }, 1000));
    const int polls = server.count("/status");
    // Ten periods, 200 ms at the 20 ms default. One more request may still be counted, because a
    // poll can have left the client before the cancel without having reached the server.
    QTest::qWait(10 * static_cast<int>(pollPeriod.count()));
    EXPECT_LE(server.count("/status"), polls + 1) << "at most the request already in flight";
    // Counted again after that straggler. From here five more periods, 100 ms, must pass without a
    // single request.
    const int settled = server.count("/status");
    QTest::qWait(5 * static_cast<int>(pollPeriod.count()));
    EXPECT_EQ(server.count("/status"), settled);
    EXPECT_EQ(pairing->errorText(), QStringLiteral("PairingException: Cancelled"));
    EXPECT_EQ(pairing->states.back(), State::Idle);
    EXPECT_EQ(pairing->service->state(), State::Idle);
    EXPECT_EQ(server.count("/claim"), 0);
}

TEST_F(PairingServiceTest, CancelAfterAnApprovalInFlightClaimsNothing) {
    // The approval is on its way when the pairing is cancelled: it must not lead to a claim.
    server.setDefaultStatus({200, PairingTestServer::statusBody("APPROVED"), 200});
    auto pairing = make();
    launch(*pairing);
    // Waits for the request only; the pairing is cancelled while its answer is still held back.
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.count("/status") >= 1; }, 5000));
    pairing->service->cancel();
    // Twice the 200 ms delay, so the approval has had time to arrive and would have led to a claim
    // by now.
    QTest::qWait(400);
    EXPECT_TRUE(pairing->done);
    EXPECT_EQ(server.count("/claim"), 0);
    EXPECT_EQ(pairing->service->state(), State::Idle);
}

TEST_F(PairingServiceTest, CancelAfterCompletionKeepsTheResult) {
    server.decide("APPROVED");
    const auto pairing = run();
    ASSERT_TRUE(pairing->result.has_value());
    // With the pairing over, cancel() still moves the state to Idle but leaves the delivered
    // result alone and causes no second claim.
    pairing->service->cancel();
    EXPECT_EQ(pairing->service->state(), State::Idle);
    EXPECT_EQ(pairing->states.back(), State::Idle);
    EXPECT_EQ(pairing->result->api_key, QStringLiteral("key-1"));
    EXPECT_EQ(server.count("/claim"), 1);
}

// Polls are not serialised: a slow answer does not hold back the next tick, and the first verdict
// to arrive wins even though it was asked later.
TEST_F(PairingServiceTest, OverlappingSlowPollsDecideOnce) {
    // The first poll's approval is held back 400 ms. The second poll leaves about 60 ms later and
    // is rejected at once, so the rejection arrives some 340 ms before the approval. Had the polls
    // been serialised, the approval would have won.
    server.queueStatus({200, PairingTestServer::statusBody("APPROVED"), 400});
    server.queueStatus({200, PairingTestServer::statusBody("REJECTED"), 0});
    server.setDefaultStatus({200, PairingTestServer::statusBody("APPROVED"), 400});
    // Has to be set before run(), where make() reads it.
    pollPeriod = 60ms;
    const auto pairing = run();
    // Waiting 500 ms outlasts the 400 ms delay, so a late approval that still had an effect would
    // show as another state or a claim.
    QTest::qWait(500);  // the slow approvals arrive after the rejection
    EXPECT_EQ(pairing->errorText(), QStringLiteral("PairingException: Session rejected by admin"));
    EXPECT_EQ(pairing->states,
              (std::vector<State>{State::Starting, State::WaitingApproval, State::Rejected}));
    EXPECT_GE(server.count("/status"), 2);
    EXPECT_EQ(server.count("/claim"), 0);
}

TEST(PairingModelsTest, ExpiryIsAnInstantWithAZoneAndLocalTimeWithout) {
    struct Case {
        const char* text;
        QDateTime expected;
    };
    // 12:00 at +02:00 is 10:00 UTC. The fraction .123456 becomes 123 ms, because QDateTime keeps
    // milliseconds. The text without a zone is expected in local time, so that row holds whatever
    // zone the machine uses.
    const std::vector<Case> cases = {
        {"2030-05-01T10:00:00Z", QDateTime(QDate(2030, 5, 1), QTime(10, 0), Qt::UTC)},
        {"2030-05-01T12:00:00+02:00", QDateTime(QDate(2030, 5, 1), QTime(10, 0), Qt::UTC)},
        {"2030-05-01T10:00:00.123456Z", QDateTime(QDate(2030, 5, 1), QTime(10, 0, 0, 123), Qt::UTC)},
        {"2030-05-01T10:00:00", QDateTime(QDate(2030, 5, 1), QTime(10, 0), Qt::LocalTime)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const QDateTime parsed = parsePairingInstant(QString::fromLatin1(c.text));
        ASSERT_TRUE(parsed.isValid());
        // Comparing epoch milliseconds checks the instant and ignores how each QDateTime
        // represents its zone.
        EXPECT_EQ(parsed.toMSecsSinceEpoch(), c.expected.toMSecsSinceEpoch());
    }
    // Unreadable text gives an invalid QDateTime and no exception, so callers have to check
    // isValid().
    EXPECT_FALSE(parsePairingInstant(QStringLiteral("soon")).isValid());
}

}  // namespace
