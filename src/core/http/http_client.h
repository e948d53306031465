#pragma once

#include "core/http/http_headers.h"
#include "core/http/http_response.h"

#include <QByteArray>
#include <QCoroTask>
#include <QNetworkAccessManager>
#include <QUrl>
#include <functional>
#include <stop_token>

// Takes an answer's body as it arrives instead of as one array at the end, for bodies too large to hold.
class BodySink {
public:
    virtual ~BodySink() = default;
    // Once the status and headers are known (`head` has no body): whether this answer's body goes to
    // take(), in pieces, or into the response as usual.
    virtual bool wants(const HttpResponse& head) = 0;
    virtual void take(QByteArray bytes) = 0;
    // Whether it takes more bytes now; a sink that reads slower than the network says no, and the bytes
    // wait in the connection (the server is held back) rather than in memory. One that said no calls
    // the last `resume` it was given once it takes more; the client gives none (an empty one) when the
    // answer is over. The end of the answer is taken whatever it says.
    virtual bool ready() { return true; }
    virtual void setResume(std::function<void()> resume) { Q_UNUSED(resume) }
};

// GET and POST over HTTP, one attempt each, awaited on the calling (UI) thread. Any HTTP status comes
// back as an HttpResponse, a redirect included: none is followed. A request that gets no HTTP answer
// throws TransportError. There is no time limit here: the platform's own connect and socket time-outs
// apply.
//
// A request given a stop token gives up once stop is requested (on the GUI thread, by whoever no
// longer waits for it): its reply is aborted, which closes the connection, and it throws
// TransportError::cancelled(). One whose stop came before it started is never sent.
//
// The client must outlive the requests it has started.
class HttpClient {
public:
    HttpClient() = default;
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // With a sink, a body that it wants goes to it and the response comes back without one.
    QCoro::Task<HttpResponse> get(QUrl url, HttpHeaders headers, BodySink* sink = nullptr,
                                  std::stop_token stop = {});
    QCoro::Task<HttpResponse> post(QUrl url, HttpHeaders headers, QByteArray body);

private:
    QCoro::Task<HttpResponse> send(QByteArray method, QUrl url, HttpHeaders headers, QByteArray body,
                                   BodySink* sink, std::stop_token stop);

    QNetworkAccessManager manager_;
};
