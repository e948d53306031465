#pragma once

#include "core/http/http_headers.h"
#include "core/http/http_response.h"

#include <QByteArray>
#include <QCoroTask>
#include <QNetworkAccessManager>
#include <QUrl>

// GET and POST over HTTP, one attempt each, awaited on the calling (UI) thread. Any HTTP status comes
// back as an HttpResponse, a redirect included: none is followed. A request that gets no HTTP answer
// throws TransportError. There is no time limit here: the platform's own connect and socket time-outs
// apply.
//
// The client must outlive the requests it has started.
class HttpClient {
public:
    HttpClient() = default;
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    QCoro::Task<HttpResponse> get(QUrl url, HttpHeaders headers);
    QCoro::Task<HttpResponse> post(QUrl url, HttpHeaders headers, QByteArray body);

private:
    QCoro::Task<HttpResponse> send(QByteArray method, QUrl url, HttpHeaders headers, QByteArray body);

    QNetworkAccessManager manager_;
};
