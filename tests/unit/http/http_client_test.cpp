#include "core/http/http_client.h"
#include "core/errors/connection_error_classification.h"
#include "core/http/transport_error.h"
#include "support/run_task.h"
#include "support/test_http_server.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QHostAddress>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTest>
#include <exception>
#include <optional>
#include <stop_token>

namespace {

class HttpClientTest : public ::testing::Test {
protected:
    QUrl url(const QString& pathAndQuery) const { return QUrl(server.baseUrl() + pathAndQuery); }

    TestHttpServer server;
    HttpClient client;
};

TEST_F(HttpClientTest, GetSendsHeadersAndReturnsTheAnswer) {
    server.answer("/api/things", {200, "application/json; charset=utf-8", R"({"é":1})"});

    const HttpResponse response =
        runTask(client.get(url("/api/things?year=2024&month=3"), {{"Authorization", "Bearer k1"}}));

    EXPECT_EQ(response.statusCode, 200);
    EXPECT_EQ(response.header("content-TYPE"), QByteArray("application/json; charset=utf-8"));
    EXPECT_EQ(response.body, QByteArray(R"({"é":1})"));
    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].method, "GET");
    EXPECT_EQ(requests[0].path, "/api/things");
    EXPECT_EQ(requests[0].query, (std::multimap<std::string, std::string>{{"month", "3"}, {"year", "2024"}}));
    EXPECT_EQ(requests[0].header("Authorization"), std::vector<std::string>{"Bearer k1"});
}

// Tens of megabytes of JSON, as a large company's month is: the answer arrives whole, uncompressed.
TEST_F(HttpClientTest, ALargeAnswerArrivesWhole) {
    std::string body = "[";
    while (body.size() < 32'000'000) {
        body += R"({"item_name": "Café en grains", "machine_type": "Espresso", "quantity": 1234.5},)";
    }
    body += "{}]";
    server.answer("/big", {200, "application/json", body});
    std::optional<HttpResponse> response;
    auto fetch = [](HttpClient& client, QUrl url, std::optional<HttpResponse>& out) -> QCoro::Task<> {
        out = co_await client.get(url, {});
    }(client, url("/big"), response);
    ASSERT_TRUE(QTest::qWaitFor([&] { return response.has_value(); }, 30000)) << "the answer never finished";
    EXPECT_TRUE(response->body == QByteArray::fromStdString(body)) << "the body differs from what was sent";
    EXPECT_EQ(server.requests().at(0).header("Accept-Encoding"), std::vector<std::string>{"identity"});
}

// A whole body is copied out of the reply a megabyte at a time, while it arrives and after the reply
// has finished with up to eight megabytes still in Qt's buffer; without a length it is grown as it comes.
// Bytes that follow no pattern a lost, repeated or reordered slice could keep.
TEST_F(HttpClientTest, BodiesArriveByteForByteAroundEverySliceAndWithoutALength) {
    constexpr int kMiB = 1024 * 1024;
    const struct {
        int size;
        bool chunked;
    } cases[] = {
        {0, false},        {0, true},        {kMiB - 1, false},     {kMiB, false},
        {kMiB + 1, false}, {kMiB + 1, true}, {9 * kMiB + 7, false}, {9 * kMiB + 7, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.size << " bytes" << (c.chunked ? ", chunked" : ""));
        std::string body(static_cast<std::size_t>(c.size), '\0');
        quint32 state = 0x9e3779b9u + static_cast<quint32>(c.size);
        for (char& byte : body) {
            state = state * 1664525u + 1013904223u;
            byte = static_cast<char>(state >> 24);
        }
        const std::string path = "/body" + std::to_string(c.size) + (c.chunked ? "c" : "");
        server.answer(path, {200, "application/octet-stream", body, {}, {}, {}, c.chunked});

        const HttpResponse response = runTask(client.get(url(QString::fromStdString(path)), {}));

        EXPECT_EQ(response.statusCode, 200);
        EXPECT_EQ(response.header("Content-Length").has_value(), !c.chunked);
        EXPECT_TRUE(response.body == QByteArray::fromStdString(body))
            << "got " << response.body.size() << " bytes";
        EXPECT_GE(response.body.capacity() - response.body.size(), HttpResponse::kBodySpareCapacity);
    }
}

// A sink that records what it is given, and says it is full until told otherwise.
class RecordingSink : public BodySink {
public:
    bool wants(const HttpResponse& head) override {
        heads.push_back(head.statusCode);
        return head.statusCode == 200;
    }
    void take(QByteArray bytes) override {
        body += bytes;
        ++pieces;
    }
    bool ready() override { return !full; }
    void setResume(std::function<void()> next) override { resume = std::move(next); }

    std::vector<int> heads;
    QByteArray body;
    int pieces = 0;
    bool full = false;
    std::function<void()> resume;
};

TEST_F(HttpClientTest, ASinkTakesTheBodiesItWantsAsTheyArrive) {
    std::string big;
    while (big.size() < 8'000'000) {
        big += R"({"item_name": "Café en grains", "quantity": 1234.5},)";
    }
    server.answer("/big", {200, "application/json", big});
    server.answer("/missing", {404, "application/json", R"({"error":"none"})"});

    RecordingSink sink;
    const HttpResponse taken = runTask(client.get(url("/big"), {}, &sink));
    EXPECT_EQ(taken.statusCode, 200);
    EXPECT_TRUE(taken.body.isEmpty());
    EXPECT_EQ(sink.body.toStdString(), big);
    EXPECT_GT(sink.pieces, 1);
    EXPECT_FALSE(sink.resume) << "the client let go of its resume when the answer was over";

    RecordingSink other;
    const HttpResponse whole = runTask(client.get(url("/missing"), {}, &other));
    EXPECT_EQ(other.heads, std::vector<int>{404});
    EXPECT_EQ(whole.body, QByteArray(R"({"error":"none"})"));
    EXPECT_TRUE(other.body.isEmpty());
}

// A sink that is full holds the body back in the connection; its resume takes the rest, and one that
// comes before the answer's status is known changes nothing.
TEST_F(HttpClientTest, AFullSinkIsResumedAndGetsTheWholeBody) {
    std::string big;
    while (big.size() < 16'000'000) {
        big += R"({"machine_type": "Espresso Pro", "visit_count": 3},)";
    }
    server.answer("/big", {200, "application/json", big});
    RecordingSink sink;
    sink.full = true;
    std::optional<HttpResponse> response;
    auto fetch = [](HttpClient& client, QUrl url, RecordingSink& sink,
                    std::optional<HttpResponse>& out) -> QCoro::Task<> {
        out = co_await client.get(url, {}, &sink);
    }(client, url("/big"), sink, response);
    // A resume before the answer's head has come decides nothing: the body still goes to the sink.
    ASSERT_TRUE(sink.resume);
    sink.resume();
    // Held back: some bytes may have arrived before the sink was asked, but not the whole body.
    QTest::qWait(300);
    EXPECT_FALSE(response.has_value());
    EXPECT_LT(sink.body.size(), static_cast<qsizetype>(big.size()));
    sink.full = false;
    sink.resume();
    ASSERT_TRUE(QTest::qWaitFor([&] { return response.has_value(); }, 30000)) << "the answer never finished";
    EXPECT_EQ(sink.body.size(), static_cast<qsizetype>(big.size()));
    EXPECT_EQ(sink.body.toStdString(), big);
}

// A stop is what a load that nobody waits for any more sends its request: the reply is aborted (after
// the stop, not inside it) and the server sees the connection closed before the body's end.
TEST_F(HttpClientTest, AStoppedRequestIsAbortedAndTheServerSeesItsConnectionClosedEarly) {
    using namespace std::chrono_literals;
    for (const bool toSink : {false, true}) {
        SCOPED_TRACE(toSink ? "to a sink" : "whole");
        const std::string path = toSink ? "/slow-to-sink" : "/slow-whole";
        // Some seconds of body: still coming when the test stops it.
        TestHttpServer::Answer slow{200, "application/json", std::string(4'000'000, ' ')};
        slow.chunked = true;
        slow.chunkSize = 16 * 1024;
        slow.chunkPause = 5ms;
        server.answer(path, slow);
        std::stop_source stop;
        RecordingSink sink;
        std::optional<std::exception_ptr> ended;
        auto fetch = [](HttpClient& client, QUrl url, BodySink* sink, std::stop_token stop,
                        std::optional<std::exception_ptr>& ended) -> QCoro::Task<> {
            try {
                co_await client.get(url, {}, sink, stop);
                ended = std::exception_ptr();
            } catch (...) {
                ended = std::current_exception();
            }
        }(client, url(QString::fromStdString(path)), toSink ? &sink : nullptr, stop.get_token(), ended);
        ASSERT_TRUE(QTest::qWaitFor([&] { return server.count(path) > 0 && (!toSink || sink.pieces > 0); }));

        stop.request_stop();
        EXPECT_FALSE(ended.has_value()) << "the stop only posts the abort";
        ASSERT_TRUE(QTest::qWaitFor([&] { return ended.has_value(); }, 10000));
        ASSERT_TRUE(*ended != nullptr) << "the request gave up";
        try {
            std::rethrow_exception(*ended);
        } catch (const TransportError& error) {
            EXPECT_EQ(error.kind(), TransportError::Kind::cancelled);
        } catch (...) {
            ADD_FAILURE() << "not a transport error";
        }
        ASSERT_TRUE(QTest::qWaitFor([&] { return !server.sent(path).empty(); }, 10000));
        const TestHttpServer::Sent sent = server.sent(path).front();
        EXPECT_TRUE(sent.cutShort()) << sent.bytes << " of " << sent.size << " bytes went out";
        EXPECT_LT(sink.body.size(), static_cast<qsizetype>(sent.size));
    }
}

TEST_F(HttpClientTest, ARequestStoppedBeforeItStartsIsNeverSent) {
    server.answer("/never", {200, "application/json", "{}"});
    std::stop_source stop;
    stop.request_stop();
    try {
        runTask(client.get(url("/never"), {}, nullptr, stop.get_token()));
        ADD_FAILURE() << "a stopped request came back";
    } catch (const TransportError& error) {
        EXPECT_EQ(error.kind(), TransportError::Kind::cancelled);
    }
    EXPECT_EQ(server.count("/never"), 0);
}

TEST_F(HttpClientTest, PostSendsTheBody) {
    server.answer("/pairing", {201, "application/json", R"({"code":"AB12"})"});

    const HttpResponse response = runTask(client.post(url("/pairing"), {{"Content-Type", "application/json"}},
                                                      QByteArray(R"({"device":"Poste 1"})")));

    EXPECT_EQ(response.statusCode, 201);
    EXPECT_EQ(response.body, QByteArray(R"({"code":"AB12"})"));
    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].method, "POST");
    EXPECT_EQ(requests[0].body, R"({"device":"Poste 1"})");
    EXPECT_EQ(requests[0].header("Content-Type"), std::vector<std::string>{"application/json"});
}

// Qt turns 4xx and 5xx into reply errors; they are still answers, with their body.
TEST_F(HttpClientTest, EveryStatusIsAnAnswer) {
    for (const int status : {204, 400, 401, 403, 404, 409, 410, 418, 500, 502, 503}) {
        SCOPED_TRACE(status);
        const std::string body = status == 204 ? "" : "status " + std::to_string(status);
        server.answer("/s", {status, "text/plain", body});
        const HttpResponse response = runTask(client.get(url("/s"), {}));
        EXPECT_EQ(response.statusCode, status);
        EXPECT_EQ(response.body.toStdString(), body);
    }
}

// Following a redirect would repeat the request, its headers and its body at an address the caller never
// chose: the redirect comes back as the answer, and its target never hears from the client.
TEST_F(HttpClientTest, RedirectsAreAnswersAndAreNotFollowed) {
    TestHttpServer elsewhere;
    const std::string location = elsewhere.baseUrl().toStdString() + "/moved";
    for (const int status : {301, 302, 303, 307, 308}) {
        SCOPED_TRACE(status);
        server.answer("/r", {status, "text/plain", "moved", {{"Location", location}}});

        const HttpResponse got = runTask(client.get(url("/r"), {{"Authorization", "Bearer k1"}}));
        EXPECT_EQ(got.statusCode, status);
        EXPECT_EQ(got.header("Location"), QByteArray::fromStdString(location));
        EXPECT_EQ(got.body, QByteArray("moved"));

        const HttpResponse posted = runTask(client.post(url("/r"), {}, QByteArray("secret")));
        EXPECT_EQ(posted.statusCode, status);
    }
    EXPECT_EQ(server.requests().size(), 10u);
    EXPECT_TRUE(elsewhere.requests().empty());
}

// One attempt per call, and each on a connection of its own.
TEST_F(HttpClientTest, KeepsNoConnectionBetweenRequests) {
    server.answer("/a", {200, "text/plain", "a"});
    runTask(client.get(url("/a"), {}));
    runTask(client.get(url("/a"), {}));

    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), 2u);
    for (const auto& request : requests) {
        EXPECT_EQ(request.header("Connection"), std::vector<std::string>{"close"});
    }
    EXPECT_NE(requests[0].remotePort, requests[1].remotePort);
}

// Whether resolving a name stays on this machine: only then may a test ask for a name that does not exist.
std::optional<QString> whyNameResolutionLeavesTheMachine() {
    QFile nsswitch(QStringLiteral("/etc/nsswitch.conf"));
    if (nsswitch.open(QIODevice::ReadOnly)) {
        for (const QByteArray& line : nsswitch.readAll().split('\n')) {
            if (line.trimmed().startsWith("hosts:") && !line.contains("dns")) {
                return std::nullopt;
            }
        }
    }
    QFile resolvConf(QStringLiteral("/etc/resolv.conf"));
    if (!resolvConf.open(QIODevice::ReadOnly)) {
        return std::nullopt;  // no configuration: the resolver asks 127.0.0.1
    }
    for (const QByteArray& line : resolvConf.readAll().split('\n')) {
        const QList<QByteArray> words = line.simplified().split(' ');
        if (words.size() >= 2 && words[0] == "nameserver" &&
            !QHostAddress(QString::fromLatin1(words[1])).isLoopback()) {
            return QStringLiteral("the resolver asks %1").arg(QString::fromLatin1(words[1]));
        }
    }
    return std::nullopt;
}

struct RealFailure {
    TransportError::Kind kind;
    const char* cause;
    ConnectionErrorType type;
};

void expectFailure(const std::exception_ptr& error, const RealFailure& expected) {
    ASSERT_TRUE(error);
    try {
        std::rethrow_exception(error);
    } catch (const TransportError& transport) {
        EXPECT_EQ(transport.kind(), expected.kind) << transport.what();
        EXPECT_TRUE(QString::fromUtf8(transport.what()).startsWith(QLatin1String(expected.cause)))
            << transport.what();
    } catch (const std::exception& other) {
        ADD_FAILURE() << "not a transport error: " << other.what();
    }
    EXPECT_TRUE(isConnectionError(error));
    EXPECT_EQ(detectErrorType(error), expected.type);
}

std::exception_ptr failureOf(HttpClient& client, const QUrl& url) {
    try {
        runTask(client.get(url, {}));
    } catch (...) {
        return std::current_exception();
    }
    return nullptr;
}

TEST(HttpClientFailure, RefusedConnectionIsTheServerBeingUnavailable) {
    quint16 closedPort = 0;
    {
        QTcpServer listener;
        ASSERT_TRUE(listener.listen(QHostAddress::LocalHost));
        closedPort = listener.serverPort();
    }
    HttpClient client;
    expectFailure(failureOf(client, QUrl(QStringLiteral("http://127.0.0.1:%1/api").arg(closedPort))),
                  {TransportError::Kind::connectionRefused, "Connection refused",
                   ConnectionErrorType::ServerUnavailable});
}

TEST(HttpClientFailure, UnresolvableNameIsNoNetwork) {
    if (const auto reason = whyNameResolutionLeavesTheMachine()) {
        GTEST_SKIP() << "resolving a name would leave this machine: " << reason->toStdString();
    }
    HttpClient client;
    expectFailure(failureOf(client, QUrl(QStringLiteral("http://nonexistent.invalid/api"))),
                  {TransportError::Kind::hostNotFound, "Failed host lookup", ConnectionErrorType::NoNetwork});
}

}  // namespace
