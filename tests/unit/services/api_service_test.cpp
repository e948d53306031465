/*
 * Runs ApiService against a real HTTP server on this machine, with fake stores for the key, so
 * that requests, charsets and failures take the same way as in use. The first tests follow the key
 * from the stores into memory and into the request headers. The next ones look at what the server
 * received, and table-driven suites then turn single answers into JSON, an ApiException or a
 * decode failure. The last test reads one month by operator in three ways and demands the same
 * result from each, which is why results and failures are turned into comparable text.
 */
#include "services/api_service.h"

#include "../models/json_fixture.h"
#include "core/config/config_store.h"
#include "core/http/body_decode_error.h"
#include "core/http/http_client.h"
#include "core/json/json_read_error.h"
#include "features/consumption/unusual/refill_figures.h"
#include "services/api_exception.h"
#include "support/fake_preferences_store.h"
#include "support/fake_secure_store.h"
#include "support/month_figures.h"
#include "support/run_task.h"
#include "support/test_http_server.h"

#include <gtest/gtest.h>

#include <QCoroTimer>
#include <chrono>
#include <functional>
#include <variant>

namespace {

// The preferences and the secure store hold the key under this same name, so moving it from one to
// the other changes only the place.
const QString kKey = QStringLiteral("api_key");

// The service works on the fixture's stores themselves, not on copies: tests change them after
// start() and expect the service to meet the change. A service made in a test body is destroyed
// before these members, so the stores outlive it.
class ApiServiceTest : public ::testing::Test {
protected:
    // The constructor's body runs once all members exist, so the server already has its address.
    // "/api" belongs to the base URL, which is why the answers below are registered under paths
    // that begin with it.
    ApiServiceTest() { config.loadFromText(QStringLiteral("PELLMORE_API_URL=%1/api").arg(server.baseUrl())); }

    // A started service on fresh stores, as after a restart with what the stores hold now.
    std::unique_ptr<ApiService> start() {
        // init() may run only once for a service, a second run throws. A test that wants a restart
        // therefore calls start() again and gets a new service on the same stores.
        auto api = std::make_unique<ApiService>(config, preferences, secure);
        runTask(api->init());
        return api;
    }

    // The answer that `path` gives, fetched for real.
    HttpResponse fetch(const std::string& path, TestHttpServer::Answer answer) {
        // The answer has to be registered before the request goes out. The request uses the
        // fixture's own client and bypasses ApiService, so a test can hand the response to one of
        // its static handlers by itself.
        server.answer(path, std::move(answer));
        return runTask(http.get(QUrl(server.baseUrl() + QString::fromStdString(path)), {}));
    }

    TestHttpServer server;
    HttpClient http;
    ConfigStore config;
    FakePreferencesStore preferences;
    FakeSecureStore secure;
};

// --- base URL and key storage ------------------------------------------------------------------------------

TEST_F(ApiServiceTest, BaseUrlComesFromTheConfigurationOrTheLoopbackDefault) {
    struct Case {
        const char* name;
        QString configuration;
        QString baseUrl;
    };
    const Case cases[] = {
        {"configured", QStringLiteral("PELLMORE_API_URL=http://example.test/api"),
         QStringLiteral("http://example.test/api")},
        {"absent", QStringLiteral("VORN_BASE_URL=http://x"), QStringLiteral("http://localhost:7005/api")},
        // A key written without a value is a value: the default applies only to a missing key.
        {"empty", QStringLiteral("PELLMORE_API_URL="), QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ConfigStore configured;
        configured.loadFromText(c.configuration);
        ApiService api(configured, preferences, secure);
        runTask(api.init());
        // A null QString equals an empty one, so the "empty" case checks that the default address
        // was not put in, not which kind of empty text comes back.
        EXPECT_EQ(api.baseUrl(), c.baseUrl);
    }

    // On a service that has already started, init() must throw std::logic_error with baseUrl in
    // its text. An exception of another type isn't caught here and fails the test as well.
    auto api = start();
    try {
        runTask(api->init());
        ADD_FAILURE() << "a second init must fail";
    } catch (const std::logic_error& error) {
        EXPECT_NE(std::string(error.what()).find("baseUrl"), std::string::npos) << error.what();
    }
}

TEST_F(ApiServiceTest, LegacyPreferenceKeyMovesToTheSecureStoreOnce) {
    preferences.values.insert(kKey, QStringLiteral("legacy-key"));

    // Only the preference exists at this point, so the first start has to copy the key to the
    // secure store, remove the preference and still come up with the key in memory.
    auto first = start();
    EXPECT_EQ(first->apiKey(), QStringLiteral("legacy-key"));
    EXPECT_EQ(secure.entries.value(kKey), QStringLiteral("legacy-key"));
    EXPECT_FALSE(preferences.contains(kKey));

    // The log is emptied so that it holds the second start alone. Comparing the whole list proves
    // that this start did a single read: no write and no removal is repeated once the key has
    // moved.
    secure.calls.clear();
    auto next = start();
    EXPECT_EQ(next->apiKey(), QStringLiteral("legacy-key"));
    EXPECT_EQ(secure.calls, QStringList{QStringLiteral("read api_key")});
}

TEST_F(ApiServiceTest, KeyAtStartUp) {
    struct Case {
        const char* name;
        std::optional<QString> secureEntry;
        std::optional<QString> preference;
        // An empty optional means that no key is held. An empty text is a key that is held, which
        // hasApiKey() still reports as false, so the two columns can't be derived from one another
        // by has_value().
        std::optional<QString> expectedKey;
        bool expectedHasKey;
    };
    const Case cases[] = {
        {"nothing_stored", std::nullopt, std::nullopt, std::nullopt, false},
        {"secure_store", "k1", std::nullopt, "k1", true},
        {"secure_store_wins_over_legacy", "k1", "old", "k1", true},
        {"empty_secure_entry_is_a_key_but_not_usable", "", "old", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The stores belong to the fixture and live through the whole loop. Without this, the "k1"
        // of one case would still be there for the next.
        secure.entries.clear();
        preferences.values.clear();
        // An entry is made even for an empty text. In the last case that entry exists and so keeps
        // "old" from being taken: the key is "" and not the legacy one.
        if (c.secureEntry) {
            secure.entries.insert(kKey, *c.secureEntry);
        }
        if (c.preference) {
            preferences.values.insert(kKey, *c.preference);
        }
        auto api = start();
        EXPECT_EQ(api->apiKey(), c.expectedKey);
        EXPECT_EQ(api->hasApiKey(), c.expectedHasKey);
    }
}

TEST_F(ApiServiceTest, SetApiKeyStoresItAndDropsTheLegacyPreference) {
    auto api = start();
    // Put in after the start, so init() can't have moved it. Its disappearance has to be the work
    // of setApiKey().
    preferences.values.insert(kKey, QStringLiteral("old"));

    runTask(api->setApiKey(QStringLiteral("new-key")));

    EXPECT_TRUE(api->hasApiKey());
    EXPECT_EQ(secure.entries.value(kKey), QStringLiteral("new-key"));
    EXPECT_FALSE(preferences.contains(kKey));
}

// A secure store that finishes removing only when the event loop next runs, as a real keyring does.
class SlowSecureStore final : public SecureStore {
public:
    // QHash::value() gives an empty text for a missing name, so this read returns a filled
    // optional in either case. A test must insert the key before it starts a service on this
    // store.
    QCoro::Task<std::optional<QString>> read(QString name) override { co_return entries.value(name); }
    QCoro::Task<> write(QString name, QString value) override {
        entries.insert(name, value);
        co_return;
    }
    QCoro::Task<> remove(QString name) override {
        // The suspension is the point: control goes back to the caller with the entry still in
        // place, and the line after it runs only when an event loop wakes the coroutine.
        co_await QCoro::sleepFor(std::chrono::milliseconds(1));
        entries.remove(name);
    }

    QHash<QString, QString> entries;
};

TEST_F(ApiServiceTest, ClearApiKeyForgetsTheKeyBeforeTheStoreHasFinished) {
    SlowSecureStore slow;
    slow.entries.insert(kKey, QStringLiteral("k1"));
    preferences.values.insert(kKey, QStringLiteral("old"));
    ApiService api(config, preferences, slow);
    runTask(api.init());
    ASSERT_TRUE(api.hasApiKey());

    // A QCoro task starts running when it is called, so clearApiKey() gets as far as the store's
    // sleep and then returns here. No event loop runs before the next three checks, which
    // therefore see the state in the middle of the removal.
    QCoro::Task<> clearing = api.clearApiKey();
    EXPECT_FALSE(api.hasApiKey());
    // The header is gone as soon as the key is, so a request made during the removal can't carry
    // it. value() gives an empty text for a header that is absent.
    EXPECT_EQ(api.headers().value(QStringLiteral("Authorization")), QString());
    EXPECT_TRUE(slow.entries.contains(kKey)) << "the store was expected to be still at work";

    // Runs the event loop until the removal is done. The task is moved because a QCoro task can't
    // be copied.
    runTask(std::move(clearing));
    EXPECT_FALSE(slow.entries.contains(kKey));
    EXPECT_FALSE(preferences.contains(kKey));
}

TEST_F(ApiServiceTest, StoreFailuresPropagateAfterTheKeyChangedInMemory) {
    secure.entries.insert(kKey, QStringLiteral("k1"));
    auto api = start();
    // Set after the start, so that "k1" is loaded normally and only the two changes below meet a
    // failing store.
    secure.failWrite = true;
    secure.failRemove = true;

    // The exception reaches the caller, but the change in memory is not taken back: the service
    // goes on with "k2" although the write failed. Clearing follows the same order, so a failed
    // removal still leaves the service without a key.
    EXPECT_THROW(runTask(api->setApiKey(QStringLiteral("k2"))), SecureStoreError);
    EXPECT_EQ(api->apiKey(), QStringLiteral("k2"));

    EXPECT_THROW(runTask(api->clearApiKey()), SecureStoreError);
    EXPECT_FALSE(api->apiKey().has_value());
}

// --- requests ----------------------------------------------------------------------------------------------

TEST_F(ApiServiceTest, HeadersCarryTheKeyAsItIsAtEachRequest) {
    struct Case {
        const char* name;
        std::optional<QString> key;
        std::vector<std::string> expectedAuthorization;  // as the server received it
    };
    // HTTP drops the whitespace at the end of a header value on the way, so "Bearer " arrives as "Bearer".
    const Case cases[] = {
        {"absent", std::nullopt, {}},
        {"empty", QString(), {"Bearer"}},
        {"set", QStringLiteral("k-123"), {"Bearer k-123"}},
    };
    server.answer("/api/enums/categories", {200, "application/json", "[]"});
    auto api = start();
    // One service goes through the three states in turn. A header built once at the start would
    // pass at most one of them, so this shows that it is made from the current key for every
    // request.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.key) {
            runTask(api->setApiKey(*c.key));
            // Here the header is seen before it is sent: with an empty key its value is still
            // "Bearer " with the space, which the server no longer sees.
            EXPECT_EQ(api->headers().value(QStringLiteral("Authorization")),
                      QStringLiteral("Bearer ") + *c.key);
        } else {
            runTask(api->clearApiKey());
            EXPECT_FALSE(api->headers().contains(QStringLiteral("Authorization")));
        }
        runTask(api->getCategories());
        const auto request = server.requests().back();
        EXPECT_EQ(request.header("Authorization"), c.expectedAuthorization);
        EXPECT_EQ(request.header("Content-Type"), std::vector<std::string>{"application/json"});
    }
}

// Every endpoint asks for its own URL; the month is written without a leading zero.
TEST_F(ApiServiceTest, EndpointsAskForTheirUrls) {
    auto api = start();
    struct Case {
        const char* target;
        // The wrapper drops the result, so endpoints with different record types fit one
        // signature. The lambdas capture nothing: after a suspension they use only the service
        // passed in, which lives until runTask() returns.
        std::function<QCoro::Task<>(ApiService&)> call;
    };
    const Case cases[] = {
        {"/api/results/monthly-breakdown?year=2024&month=3",
         [](ApiService& a) -> QCoro::Task<> { co_await a.getMonthlyBreakdown(2024, 3); }},
        {"/api/results/monthly-breakdown-by-machine-type?year=2023&month=11",
         [](ApiService& a) -> QCoro::Task<> { co_await a.getMonthlyBreakdownByMachineType(2023, 11); }},
        {"/api/results/monthly-breakdown-by-operator?year=2025&month=1",
         [](ApiService& a) -> QCoro::Task<> { co_await a.getMonthlyBreakdownByOperator(2025, 1); }},
        {"/api/enums/categories", [](ApiService& a) -> QCoro::Task<> { co_await a.getCategories(); }},
        {"/api/enums/items", [](ApiService& a) -> QCoro::Task<> { co_await a.getItems(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        const std::string target = c.target;
        // The answer is registered for the path without its query, so a wrong year or month still
        // gets an answer and shows up in the comparison of targets below. For "/api/enums/items"
        // find() gives npos and substr() keeps the whole text.
        server.answer(target.substr(0, target.find('?')),
                      {404, "application/json", R"({"error":"no data"})"});
        // A 404 spares the test a body that fits each record type. The exception also shows that
        // the status reaches the caller from every one of these endpoints.
        try {
            runTask(c.call(*api));
            ADD_FAILURE() << "a 404 must raise ApiException";
        } catch (const ApiException& error) {
            EXPECT_EQ(error.statusCode(), 404);
        }
        const auto request = server.requests().back();
        EXPECT_EQ(request.method, "GET");
        EXPECT_EQ(request.target, target);
        EXPECT_TRUE(request.body.empty());
    }
}

// A followed redirect would hand the bearer key to whatever host the Location names: in both answer forms a
// redirect is an ApiException like any status outside 200 to 299, and its target is never contacted.
TEST_F(ApiServiceTest, RedirectsAreErrorsAndTheKeyNeverLeaves) {
    // A second real server as the redirect's target. A client that followed the Location would
    // reach it and leave a request in its log.
    TestHttpServer elsewhere;
    secure.entries.insert(kKey, QStringLiteral("k-secret"));
    auto api = start();
    struct Form {
        const char* name;
        std::string path;
        std::function<QCoro::Task<>(ApiService&)> call;
        // The two forms differ in the text they raise: the object form takes "error" out of the
        // JSON, the list form hands on the body as it came.
        QString message;
    };
    const Form forms[] = {
        {"object form", "/api/results/monthly-breakdown",
         [](ApiService& a) -> QCoro::Task<> { co_await a.getMonthlyBreakdown(2024, 3); }, "moved"},
        {"list form", "/api/enums/categories",
         [](ApiService& a) -> QCoro::Task<> { co_await a.getCategories(); }, R"({"error":"moved"})"},
    };
    for (const Form& form : forms) {
        for (const int status : {301, 302, 307, 308}) {
            SCOPED_TRACE(std::string(form.name) + " " + std::to_string(status));
            server.answer(form.path, {status,
                                      "application/json",
                                      R"({"error":"moved"})",
                                      {{"Location", elsewhere.baseUrl().toStdString() + form.path}}});
            try {
                runTask(form.call(*api));
                ADD_FAILURE() << "a redirect must raise ApiException";
            } catch (const ApiException& error) {
                EXPECT_EQ(error.statusCode(), status);
                EXPECT_EQ(error.message(), form.message);
            }
        }
    }
    EXPECT_TRUE(elsewhere.requests().empty());
    const auto requests = server.requests();
    // Two forms times four statuses make 8 requests, so each call was sent once and nothing was
    // repeated after a redirect.
    ASSERT_EQ(requests.size(), 8u);
    for (const auto& request : requests) {
        // The key was on each of these requests, so the empty log of the other server means that
        // it really stayed here.
        EXPECT_EQ(request.header("Authorization"), std::vector<std::string>{"Bearer k-secret"});
    }
}

// The whole way from the wire to the records: UTF-8 names survive, and a body that is not valid text or
// does not fit the records fails the load instead of giving a partial month.
TEST_F(ApiServiceTest, MonthlyBreakdownFromTheWireToTheRecords) {
    auto api = start();
    const std::string path = "/api/results/monthly-breakdown";
    server.answer(
        path,
        {200, "application/json",
         R"({"year":2024,"month":12,"totals":[{"item_name":"Crème fraîche","quantity":1.5,"unit":"kg","visit_count":2}],)"
         R"("weeks":[]})"});
    const MonthlyBreakdown month = runTask(api->getMonthlyBreakdown(2024, 12));
    ASSERT_EQ(month.totals().size(), 1u);
    EXPECT_EQ(month.totals()[0].item_name(), QStringLiteral("Crème fraîche"));
    EXPECT_EQ(month.totals()[0].visit_count(), 2);

    // The byte E8 is "è" in Latin-1, but in UTF-8 it opens a sequence of three bytes, and the "m"
    // after it can't continue one. The text is decoded before it is read as JSON, hence a decode
    // error and not a read error.
    server.answer(path,
                  {200, "application/json",
                   "{\"year\":2024,\"month\":12,\"totals\":[{\"item_name\":\"Cr\xE8me\"}],\"weeks\":[]}"});
    EXPECT_THROW(runTask(api->getMonthlyBreakdown(2024, 12)), BodyDecodeError);
    // Valid text and valid JSON, but an array where the month's object is expected: the failure
    // now comes from reading the records.
    server.answer(path, {200, "application/json", R"([])"});
    EXPECT_THROW(runTask(api->getMonthlyBreakdown(2024, 12)), JsonReadError);
}

// --- answers -----------------------------------------------------------------------------------------------

struct Raised {
    int statusCode;
    QString message;
};
// Carries nothing, because that a BodyDecodeError was thrown is all there is to expect. Together
// with a returned body and a raised status with its message, it makes up the three ways in which a
// handler can end.
struct DecodeFailure {};
using Outcome = std::variant<QByteArray, Raised, DecodeFailure>;

struct AnswerCase {
    const char* name;
    TestHttpServer::Answer answer;
    Outcome expected;
};

// Calls the handler once, and the way it ends picks the branch. Each branch first asks whether the
// expected variant holds that kind, since std::get on another kind would throw and hide the real
// difference. An exception of any other type passes through and fails the test.
void expectOutcome(const std::function<QByteArray()>& handle, const Outcome& expected) {
    try {
        const QByteArray json = handle();
        ASSERT_TRUE(std::holds_alternative<QByteArray>(expected)) << "returned " << json.toStdString();
        EXPECT_EQ(json, std::get<QByteArray>(expected));
    } catch (const ApiException& error) {
        ASSERT_TRUE(std::holds_alternative<Raised>(expected)) << error.what();
        EXPECT_EQ(error.statusCode(), std::get<Raised>(expected).statusCode);
        EXPECT_EQ(error.message(), std::get<Raised>(expected).message);
        // Raised{400, "x"} must read "ApiException: 400 - x". The message is filled in last, so a
        // percent sign in it can't be taken for a place to fill.
        EXPECT_EQ(QString::fromUtf8(error.what()),
                  QStringLiteral("ApiException: %1 - %2").arg(error.statusCode()).arg(error.message()));
    } catch (const BodyDecodeError& error) {
        EXPECT_TRUE(std::holds_alternative<DecodeFailure>(expected)) << error.what();
    }
}

// Outside 200 to 299 a JSON object gives its "error", else its "message", else "Unknown error";
// null counts as missing. An "error" that is neither text nor null makes the whole body the
// message, as does a body that isn't an object. Within the range the body is returned, and an
// empty one becomes "{}". One literal is split after \xE9 because the "e" that follows is a
// hexadecimal digit and would otherwise join the escape.
const AnswerCase kObjectCases[] = {
    {"error_wins_over_message",
     {400, "application/json", R"({"error":"x","message":"y"})"},
     Raised{400, "x"}},
    {"message_when_no_error", {400, "application/json", R"({"message":"y"})"}, Raised{400, "y"}},
    {"null_error_counts_as_absent",
     {409, "application/json", R"({"error":null,"message":"y"})"},
     Raised{409, "y"}},
    {"neither", {400, "application/json", "{}"}, Raised{400, "Unknown error"}},
    {"both_null",
     {400, "application/json", R"({"error":null,"message":null})"},
     Raised{400, "Unknown error"}},
    {"plain_text_body", {500, "text/plain", "Internal Server Error"}, Raised{500, "Internal Server Error"}},
    {"error_not_a_text", {502, "application/json", R"({"error":42})"}, Raised{502, R"({"error":42})"}},
    {"error_not_a_text_message_ignored",
     {502, "application/json", R"({"error":{"code":1},"message":"m"})"},
     Raised{502, R"({"error":{"code":1},"message":"m"})"}},
    {"json_but_not_an_object", {400, "application/json", R"(["x"])"}, Raised{400, R"(["x"])"}},
    {"empty_error_body", {404, "application/json", ""}, Raised{404, ""}},
    {"accented_error",
     {404, "application/json", R"({"error":"Aucune donnée pour février"})"},
     Raised{404, "Aucune donnée pour février"}},
    {"latin1_error_text",
     {503, "text/plain",
      "Base de donn\xE9"
      "es indisponible"},
     Raised{503, "Base de données indisponible"}},
    {"undecodable_error_keeps_its_status",
     {500, "application/json", "{\"error\":\"\xFF\"}"},
     Raised{500, "Response body is not valid UTF-8"}},
    {"status_300_is_not_success", {300, "application/json", R"({"error":"choose"})"}, Raised{300, "choose"}},
    {"no_content", {204, std::nullopt, ""}, QByteArray("{}")},
    {"empty_ok", {200, "application/json", ""}, QByteArray("{}")},
    {"upper_bound_of_success", {299, "application/json", R"({"a":1})"}, QByteArray(R"({"a":1})")},
    {"utf8_json_accents",
     {200, "application/json", R"({"item_name":"Crème brûlée","unit":"g"})"},
     QByteArray(R"({"item_name":"Crème brûlée","unit":"g"})")},
    {"latin1_plain_text",
     {200, "text/plain", "{\"item_name\":\"Cr\xE8me\"}"},
     QByteArray(R"({"item_name":"Crème"})")},
    {"malformed_utf8", {200, "application/json", "{\"item_name\":\"Cr\xC3\x28me\"}"}, DecodeFailure{}},
};

// Adds the parameter to the existing fixture, so each case gets its own server and client.
class ObjectFormTest : public ApiServiceTest, public ::testing::WithParamInterface<AnswerCase> {};

// The charset follows the content type: the byte E9 in text/plain reads as Latin-1 "é", while
// application/json has to be UTF-8. Bytes that don't decode are treated by status: a success ends
// in a decode failure, but a 500 stays an ApiException with a replacement message, so the status
// isn't lost.
TEST_P(ObjectFormTest, TurnsTheAnswerIntoJsonOrAnError) {
    const HttpResponse response = fetch("/api/x", GetParam().answer);
    expectOutcome([&] { return ApiService::handleResponse(response); }, GetParam().expected);
}

// The case's name becomes part of the test's name. GoogleTest accepts only letters, digits and
// underscores there and wants each name once per suite, which new cases must respect.
INSTANTIATE_TEST_SUITE_P(Answers, ObjectFormTest, ::testing::ValuesIn(kObjectCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Unlike the object form, "null" and "[]" come back as they are, and a failing answer gives its
// whole decoded body without a search for "error". Decoding follows the same charset rules.
const AnswerCase kListCases[] = {
    {"null", {200, "application/json", "null"}, QByteArray("null")},
    {"empty_array", {200, "application/json", "[]"}, QByteArray("[]")},
    {"error_status_gives_the_raw_body",
     {500, "application/json", R"({"error":"x"})"},
     Raised{500, R"({"error":"x"})"}},
    {"latin1_error_text", {404, "text/plain", "Cat\xE9gories absentes"}, Raised{404, "Catégories absentes"}},
    {"malformed_utf8", {200, "application/json", "[\"\xFF\"]"}, DecodeFailure{}},
};

// A type of its own, because cases are bound to a suite: on a shared one, both tables would run
// through both handlers.
class ListFormTest : public ApiServiceTest, public ::testing::WithParamInterface<AnswerCase> {};

TEST_P(ListFormTest, TurnsTheAnswerIntoJsonOrAnError) {
    const HttpResponse response = fetch("/api/enums/items", GetParam().answer);
    expectOutcome([&] { return ApiService::handleListResponse(response); }, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Answers, ListFormTest, ::testing::ValuesIn(kListCases),
                         [](const auto& info) { return std::string(info.param.name); });

// What the reference-data operations make of the list form's bodies.
TEST_F(ApiServiceTest, ReferenceListsFromNullAndEmptyArrays) {
    auto api = start();
    // A body of null is accepted as a list without entries, the same as an empty array.
    // Registering an answer again for a path replaces the one from the round before.
    for (const char* body : {"null", "[]"}) {
        SCOPED_TRACE(body);
        server.answer("/api/enums/categories", {200, "application/json", body});
        server.answer("/api/enums/items", {200, "application/json", body});
        EXPECT_TRUE(runTask(api->getCategories()).empty());
        EXPECT_TRUE(runTask(api->getItems()).empty());
    }
}

// --- the month by operator, read as it arrives ---------------------------------------------------------

// What a reading of the month by operator came to: its figures, or its failure.
template <typename Read>
std::string outcomeOf(Read read) {
    // Turns success and failure alike into one text, so that two readings can be compared with ==.
    // The exception's type goes in front of its message: two failures with the same words but of
    // different kinds stay different.
    try {
        std::string out;
        const MonthFigures figures = read();
        // One line for each pair of operator and ingredient, in the order the figures give them. A
        // reading that found the same pairs in another order would therefore count as different.
        for (const PairFigures& pair : figures.pairs()) {
            out += (pair.operatorId + " " + pair.operatorName + " " + pair.itemName + " " + pair.unit)
                       .toStdString() +
                   " " + std::to_string(pair.quantity) + " " + std::to_string(pair.visits) + "\n";
        }
        return out;
    } catch (const ApiException& error) {
        return std::string("ApiException ") + error.what();
    } catch (const BodyDecodeError& error) {
        return std::string("BodyDecodeError ") + error.what();
    } catch (const JsonReadError& error) {
        return std::string("JsonReadError ") + error.what();
    }
}

// A month of `items` ingredients, tens of kilobytes each, that arrives in many pieces.
std::string largeOperatorMonth(int items) {
    // Each ingredient has 5 weeks of 40 operators, so 60 ingredients make 12,000 operator entries.
    // Quantities end in .25, which a double holds exactly, so sums don't depend on the order of
    // adding: ingredient 1, week index 2 and operator 3 give 6.25. Visits are the operator's
    // number modulo 7, so operator 10 has 3.
    std::string json = R"({"year": 2025, "month": 3, "items": [)";
    for (int item = 0; item < items; ++item) {
        json += (item ? ", " : "") + std::string(R"({"item_name": "Crème n°)") + std::to_string(item) +
                R"(", "unit": "kg", "weeks": [)";
        for (int week = 0; week < 5; ++week) {
            json += (week ? ", " : "") + std::string(R"({"week": )") + std::to_string(10 + week) +
                    R"(, "operators": [)";
            for (int op = 0; op < 40; ++op) {
                json +=
                    (op ? ", " : "") + std::string(R"({"operator_id": )") + std::to_string(op) +
                    R"(, "operator_name": "Opérateur )" + std::to_string(op) + R"(", "quantity": )" +
                    std::to_string(item + week + op) + R"(.25, "visit_count": )" + std::to_string(op % 7) +
                    R"(, "machines": [{"serial_number": "SN-1", "client_name": "Hôtel", "days": [{"date": "2025-03-03", "totals": [{"quantity": 1}]}]}]})";
            }
            json += "]}";
        }
        json += "]}";
    }
    return json + "]}";
}

// Read as it arrives, into records or straight into figures, the month gives what its whole text read
// at once gives, figures or failure, for every kind of answer: in one piece or many, in UTF-8 or another
// charset, failing or not.
TEST_F(ApiServiceTest, OperatorMonthReadAsItArrivesAsWhenReadWhole) {
    auto api = start();
    const std::string path = "/api/results/monthly-breakdown-by-operator";
    // Latin-1 "è": a body in that charset, or not UTF-8 where UTF-8 is announced.
    const std::string week =
        "{\"year\": 2025, \"month\": 3, \"items\": [{\"item_name\": \"Cr\xE8me\", \"weeks\": [{\"week\": 1, "
        "\"operators\": [{\"operator_id\": \"a\", \"quantity\": 1.5, \"unit\": \"kg\", \"visit_count\": "
        "2}]}]}]}";
    const QString wide = QString::fromUtf8(
        R"({"year": 1, "month": 2, "items": [{"item_name": "☕", "weeks": [{"week": 1, )"
        R"("operators": [{"operator_id": 3, "quantity": 2, "unit": "g", "visit_count": 1}]}]}]})");
    // QString keeps UTF-16 units in the machine's own byte order, two bytes for each unit that
    // size() counts. Copied as they lie, they match the announced utf-16le on a little-endian
    // machine.
    const std::string utf16(reinterpret_cast<const char*>(wide.utf16()),
                            static_cast<std::size_t>(wide.size()) * 2);
    // "latin1" and "not_utf8" send the same bytes and differ only in the content type.
    // "not_utf8_and_malformed" has two faults, and a piecewise reading must report the one the
    // whole reading meets first, the decoding. In "misfit" the first ingredient fits and the
    // second doesn't, so the failure comes when part of the month has already been read.
    const std::pair<const char*, TestHttpServer::Answer> answers[] = {
        {"fixture", {200, "application/json", readFixture("models/operator_breakdown.json")}},
        {"many_pieces", {200, "application/json; charset=utf-8", largeOperatorMonth(60)}},
        {"latin1", {200, "text/plain", week}},
        {"utf16", {200, "application/json; charset=utf-16le", utf16}},
        {"empty", {200, "application/json", ""}},
        {"no_content", {204, std::nullopt, ""}},
        {"not_found", {404, "application/json", R"({"error": "Aucune donnée"})"}},
        {"server_error", {500, "text/plain", "Internal Server Error"}},
        {"not_utf8", {200, "application/json", week}},
        {"not_utf8_and_malformed", {200, "application/json", week + "}"}},
        {"malformed",
         {200, "application/json", R"({"year": 1, "month": 2, "items": [{"item_name": "a",}]})"}},
        {"misfit",
         {200, "application/json",
          R"({"year": 1, "month": 2, "items": [{"item_name": "a"}, {"item_name": 2}]})"}},
    };
    for (const auto& [name, answer] : answers) {
        SCOPED_TRACE(name);
        // Registers the answer as well as fetching it: the two calls on the service below get the
        // same bytes from the same path.
        const HttpResponse response = fetch(path, answer);
        // The yardstick: the complete body is decoded first, then read into records, then reduced
        // to figures.
        const std::string whole = outcomeOf([&] {
            return reduceOperatorMonth(
                MonthlyOperatorBreakdown::fromJson(ApiService::handleResponse(response)));
        });
        // A month without pairs would give an empty text, and two readings that both found nothing
        // would then agree without proving much. Each case has to leave something to compare.
        EXPECT_FALSE(whole.empty());
        const std::string records = outcomeOf(
            [&] { return reduceOperatorMonth(runTask(api->getMonthlyBreakdownByOperator(2025, 3))); });
        EXPECT_EQ(records, whole) << "the records";
        // A new builder for each case, so nothing gathered from an earlier month, or from one that
        // failed halfway, can enter these figures.
        const std::string figures = outcomeOf(
            [&] { return runTask(api->reduceMonthlyBreakdownByOperator(2025, 3, MonthFiguresBuilder())); });
        EXPECT_EQ(figures, whole) << "the figures";
    }
}

}  // namespace
