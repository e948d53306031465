#pragma once

#include <QString>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace httplib {
class Server;
}

// Holds back the answers that carry it until the test releases them: a request stays under way for
// exactly as long as the test needs, with no clock involved.
class AnswerGate {
public:
    void release();
    // On the server's thread. Gives up after ten seconds, so that a test that fails before releasing
    // cannot hang the server's shutdown.
    void wait();

private:
    std::mutex mutex_;
    std::condition_variable released_;
    bool open_ = false;
};

// A real HTTP server on an ephemeral loopback port, serving canned answers from its own thread, and
// remembering what it was asked. Paths without a canned answer get 599 so that a wrong URL is loud.
class TestHttpServer {
public:
    struct Answer {
        int status = 200;
        // When absent, cpp-httplib still sends "text/plain" with a non-empty body; only an empty body goes
        // out without Content-Type.
        std::optional<std::string> contentType;
        std::string body;
        // Further headers, in order ("Location" for a redirect).
        std::vector<std::pair<std::string, std::string>> headers{};
        // How long the server waits before it answers.
        std::chrono::milliseconds delay{0};
        // When set, the answer waits for its release (after the delay).
        std::shared_ptr<AnswerGate> gate{};
        // Sent in chunks, without Content-Length, as a server that streams what it writes.
        bool chunked = false;
        // For a chunked answer: the size of each chunk, and a pause before each one after the first, for
        // a body that comes slowly, as a large month does.
        std::size_t chunkSize = 64 * 1024;
        std::chrono::milliseconds chunkPause{0};
    };

    // How far a chunked answer's body went out, once the server is done with it: all of it, or only
    // `bytes` of its `size` when the client closed the connection first.
    struct Sent {
        std::string target;
        std::size_t bytes = 0;
        std::size_t size = 0;

        bool cutShort() const { return bytes < size; }
    };

    struct Request {
        std::string method;
        std::string path;                                 // without the query
        std::string target;                               // as sent: path and raw query
        std::multimap<std::string, std::string> query;    // decoded parameters
        std::multimap<std::string, std::string> headers;  // names as sent
        std::string body;
        int remotePort = -1;

        // Values of header `name` (compared without case), in order.
        std::vector<std::string> header(const std::string& name) const;
    };

    // On an ephemeral port, or on `port` (a server that takes over from one stopped).
    explicit TestHttpServer(int port = 0);
    ~TestHttpServer();
    TestHttpServer(const TestHttpServer&) = delete;
    TestHttpServer& operator=(const TestHttpServer&) = delete;

    int port() const { return port_; }
    // "http://127.0.0.1:<port>"
    QString baseUrl() const;

    // The answer to `path`; a path with its query ("/x?a=1") answers that exact request first.
    void answer(const std::string& path, Answer answer);
    std::vector<Request> requests() const;
    // The requests for `path` so far, by target (path and query), each with its count.
    std::map<std::string, int> targetCounts(const std::string& path) const;
    // How many requests for `path` so far.
    int count(const std::string& path) const;
    // The chunked answers to `target` (path and query) that are over, in the order they ended.
    std::vector<Sent> sent(const std::string& target) const;

private:
    std::unique_ptr<httplib::Server> server_;
    std::thread thread_;
    int port_ = -1;
    mutable std::mutex mutex_;
    std::map<std::string, Answer> answers_;
    std::vector<Request> requests_;
    std::vector<Sent> sent_;
    // Set when the server stops: a slow answer still going out gives up.
    std::atomic<bool> stopping_ = false;
};
