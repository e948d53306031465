/*
 * Runs a cpp-httplib server on a thread of its own and answers GET and POST requests from a table
 * the test fills. One handler serves every path: it records the request and copies the matching
 * answer under the mutex, then waits and replies with the lock released. The test reads the
 * records back as copies taken under that same mutex. Construction returns once the accept loop
 * runs; destruction raises the stop flag first, then stops the server and joins the thread.
 */
#include "support/test_http_server.h"

#include <httplib.h>

#include <strings.h>
#include <algorithm>
#include <chrono>
#include <iterator>
#include <memory>
#include <stdexcept>

std::vector<std::string> TestHttpServer::Request::header(const std::string& name) const {
    std::vector<std::string> values;
    for (const auto& [key, value] : headers) {
        // The map orders names by their exact bytes, so a lookup by key would miss "content-type"
        // when asked for "Content-Type"; hence the scan over all of them.
        if (strcasecmp(key.c_str(), name.c_str()) == 0) {
            values.push_back(value);
        }
    }
    return values;
}

void AnswerGate::release() {
    {
        std::lock_guard lock(mutex_);
        // Stays true for good: a wait() that comes after the release returns at once.
        open_ = true;
    }
    released_.notify_all();
}

void AnswerGate::wait() {
    std::unique_lock lock(mutex_);
    // The predicate covers a release that came before the wait as well as spurious wake-ups. The
    // result is ignored, so after the timeout the answer goes out as if released.
    released_.wait_for(lock, std::chrono::seconds(10), [this] { return open_; });
}

TestHttpServer::TestHttpServer(int port) : server_(std::make_unique<httplib::Server>()) {
    const auto handle = [this](const httplib::Request& request, httplib::Response& response) {
        std::optional<Answer> answer;
        {
            std::lock_guard lock(mutex_);
            Request seen{request.method, request.path,       request.target, {}, {},
                         request.body,   request.remote_port};
            seen.query.insert(request.params.begin(), request.params.end());
            seen.headers.insert(request.headers.begin(), request.headers.end());
            // Recorded before the lookup and before any wait, so a test can see a request that is
            // still held at its gate, or one that ends in 599.
            requests_.push_back(std::move(seen));

            auto it = answers_.find(request.target);
            if (it == answers_.end()) {
                it = answers_.find(request.path);
            }
            if (it != answers_.end()) {
                // A copy, because the delay and the gate must be waited out without the mutex:
                // holding it would block requests() and every other handler.
                answer = it->second;
            }
        }
        if (!answer) {
            response.status = 599;
            response.set_content("no answer for " + request.path, "text/plain");
            return;
        }
        std::this_thread::sleep_for(answer->delay);
        if (answer->gate) {
            answer->gate->wait();
        }
        response.status = answer->status;
        if (answer->chunked) {
            // cpp-httplib calls the provider after this handler has returned and its locals are
            // gone, so the body and the progress live on the heap, shared by both lambdas.
            auto body = std::make_shared<std::string>(std::move(answer->body));
            auto written = std::make_shared<std::size_t>(0);
            const std::size_t chunk = answer->chunkSize;
            const std::chrono::milliseconds pause = answer->chunkPause;
            response.set_chunked_content_provider(
                answer->contentType.value_or("text/plain"),
                [this, body, written, chunk, pause](std::size_t offset, httplib::DataSink& sink) {
                    if (offset > 0) {
                        std::this_thread::sleep_for(pause);
                    }
                    // The last chunk takes what is left: 150000 bytes in chunks of 65536 go out as
                    // 65536, 65536 and 18928. An empty body gives 0, writes nothing and is done on
                    // the first call.
                    const std::size_t length = std::min(chunk, body->size() - offset);
                    // A write into a connection the client closed fails (at the latest the one after
                    // the client's reset came back).
                    if (stopping_ || (length > 0 && !sink.write(body->data() + offset, length))) {
                        // False aborts the response. The failed chunk is not added to `written`,
                        // which therefore counts successful writes only.
                        return false;
                    }
                    *written = offset + length;
                    if (*written == body->size()) {
                        sink.done();
                    }
                    return true;
                },
                [this, target = request.target, body, written](bool) {
                    // Called when the response is over, whether completed or aborted. The flag it
                    // receives is not needed: comparing the two sizes tells which.
                    std::lock_guard lock(mutex_);
                    sent_.push_back({target, *written, body->size()});
                });
        } else {
            response.body = answer->body;
            if (answer->contentType) {
                response.set_header("Content-Type", answer->contentType.value());
            }
        }
        for (const auto& [name, value] : answer->headers) {
            response.set_header(name, value);
        }
    };
    server_->Get(".*", handle);
    server_->Post(".*", handle);

    port_ = port == 0 ? server_->bind_to_any_port("127.0.0.1")
                      : (server_->bind_to_port("127.0.0.1", port) ? port : -1);
    if (port_ < 0) {
        // Thrown before the thread starts, since a constructor that throws never reaches the
        // destructor that would join it.
        throw std::runtime_error("test server: cannot bind a loopback port");
    }
    thread_ = std::thread([this] { server_->listen_after_bind(); });
    // The socket already accepts connections once bound; waiting for the loop only keeps stop() from
    // racing its start.
    while (!server_->is_running()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

TestHttpServer::~TestHttpServer() {
    // Set before stop(), so that a streamed answer ends at its next chunk instead of holding up
    // the join for the rest of its body.
    stopping_ = true;
    server_->stop();
    thread_.join();
}

QString TestHttpServer::baseUrl() const {
    return QStringLiteral("http://127.0.0.1:%1").arg(port_);
}

void TestHttpServer::answer(const std::string& path, Answer answer) {
    std::lock_guard lock(mutex_);
    answers_[path] = std::move(answer);
}

std::vector<TestHttpServer::Request> TestHttpServer::requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
}

std::map<std::string, int> TestHttpServer::targetCounts(const std::string& path) const {
    std::map<std::string, int> counts;
    // requests() locks the mutex itself and the mutex is not recursive, so this method must not
    // hold it; the loop runs over the copy.
    for (const Request& request : requests()) {
        if (request.path == path) {
            ++counts[request.target];
        }
    }
    return counts;
}

int TestHttpServer::count(const std::string& path) const {
    int total = 0;
    for (const auto& [target, times] : targetCounts(path)) {
        total += times;
    }
    return total;
}

std::vector<TestHttpServer::Sent> TestHttpServer::sent(const std::string& target) const {
    std::lock_guard lock(mutex_);
    std::vector<Sent> found;
    std::copy_if(sent_.begin(), sent_.end(), std::back_inserter(found),
                 [&](const Sent& each) { return each.target == target; });
    return found;
}
