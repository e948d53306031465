#include "core/http/http_client.h"

#include "core/http/transport_error.h"

#include <QCoroNetworkReply>
#include <QCoroTimer>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <chrono>
#include <memory>

namespace {

struct DeleteLater {
    void operator()(QObject* object) const { object->deleteLater(); }
};

// Qt also reports an HTTP status of 400 and above as a reply error (400 as ProtocolInvalidOperationError,
// 407 as ProxyAuthenticationRequiredError, …); those replies are answers. Only these codes mean that the
// exchange itself failed, possibly after the status line (a connection closed in the middle of the body).
bool isTransportFailure(QNetworkReply::NetworkError code) {
    using E = QNetworkReply::NetworkError;
    const int value = static_cast<int>(code);
    if (value >= 1 && value <= 99) {
        return true;
    }
    switch (code) {
        case E::ProxyConnectionRefusedError:
        case E::ProxyConnectionClosedError:
        case E::ProxyNotFoundError:
        case E::ProxyTimeoutError:
        case E::UnknownProxyError:
        case E::ProtocolUnknownError:
        case E::ProtocolFailure:
            return true;
        default:
            return false;
    }
}

// Takes the body out of the reply as it arrives, into one array sized from Content-Length when the
// server gives it, with HttpResponse::kBodySpareCapacity bytes allocated past its end, or piece by piece
// into a sink that wants it. Left in the reply until the end, a body of hundreds of megabytes would sit
// in Qt's buffer and then again in ours.
class BodyReader {
public:
    BodyReader(BodySink* sink, QNetworkReply& reply) : sink_(sink) {
        // What is not read yet waits in the connection, not in Qt's buffer: what a sink does not take
        // yet, and, for a whole body, what came while the window was busy.
        reply.setReadBufferSize(sink_ ? kSinkReadBuffer : kBodyReadBuffer);
        if (sink_) {
            sink_->setResume([this, &reply] { readAvailable(reply); });
        }
    }
    ~BodyReader() {
        if (sink_) {
            sink_->setResume({});
        }
    }
    BodyReader(const BodyReader&) = delete;
    BodyReader& operator=(const BodyReader&) = delete;

    // More of the body has come, or a sink takes more.
    void readAvailable(QNetworkReply& reply) {
        if (!decide(reply, false)) {
            return;
        }
        if (sinking_) {
            feedSink(reply, false);
            return;
        }
        if (!sliceQueued_ && copySlice(reply)) {
            queueSlice(reply);
        }
    }

    // Once the reply has finished: one more slice of what it still holds; false when nothing is left.
    bool readRemaining(QNetworkReply& reply) {
        decide(reply, true);
        if (sinking_) {
            feedSink(reply, true);
            return false;
        }
        return copySlice(reply);
    }

    QByteArray take() {
        if (sinking_) {
            return {};
        }
        if (body_.capacity() - body_.size() < HttpResponse::kBodySpareCapacity) {
            body_.reserve(body_.size() + HttpResponse::kBodySpareCapacity);
        }
        return std::move(body_);
    }

private:
    // Whether the body's destination is known: a sink's resume may come before the answer's head.
    bool decide(QNetworkReply& reply, bool finished) {
        if (decided_) {
            return true;
        }
        const QVariant status = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute);
        if (sink_ && !status.isValid() && !finished) {
            return false;
        }
        decided_ = true;
        if (sink_) {
            HttpResponse head;
            head.statusCode = status.toInt();
            head.headers = reply.rawHeaderPairs();
            sinking_ = sink_->wants(head);
        }
        return true;
    }

    void feedSink(QNetworkReply& reply, bool toTheEnd) {
        while (reply.bytesAvailable() > 0 && (toTheEnd || sink_->ready())) {
            QByteArray bytes = reply.read(reply.bytesAvailable());
            if (bytes.isEmpty()) {
                break;
            }
            sink_->take(std::move(bytes));
        }
    }

    // Copies at most one slice; returns whether the reply holds more. A copy on the window's thread
    // writes pages touched for the first time, which costs far more than the copy itself: eight
    // megabytes at once kept the window from answering for some 50 ms.
    bool copySlice(QNetworkReply& reply) {
        const qint64 available = reply.bytesAvailable();
        if (available <= 0) {
            return false;
        }
        const qsizetype start = body_.size();
        const qint64 slice = qMin(available, kBodySlice);
        if (!reserved_) {
            reserved_ = true;
            const qint64 length = reply.header(QNetworkRequest::ContentLengthHeader).toLongLong();
            body_.reserve(qMax(length, available) + HttpResponse::kBodySpareCapacity);
        } else if (body_.capacity() < start + slice) {
            // Without a length, grown by doubling, not by a copy of everything read so far per slice.
            body_.reserve(qMax<qsizetype>(start + slice, 2 * body_.capacity()));
        }
        body_.resize(start + slice);
        const qint64 read = reply.read(body_.data() + start, slice);
        body_.resize(start + qMax<qint64>(read, 0));
        return read > 0 && reply.bytesAvailable() > 0;
    }

    // The rest waits for the next turn of the event loop, so the window answers between slices. The
    // call is dropped with this reader (`turns_` is its receiver) if the request ends first.
    void queueSlice(QNetworkReply& reply) {
        sliceQueued_ = true;
        QMetaObject::invokeMethod(
            &turns_,
            [this, &reply] {
                sliceQueued_ = false;
                readAvailable(reply);
            },
            Qt::QueuedConnection);
    }

    static constexpr qint64 kSinkReadBuffer = 2 * 1024 * 1024;
    // Larger for a whole body, which is only copied: a smaller one slowed the download itself.
    static constexpr qint64 kBodyReadBuffer = 8 * 1024 * 1024;
    static constexpr qint64 kBodySlice = 1024 * 1024;

    BodySink* sink_ = nullptr;
    QByteArray body_;
    QObject turns_;
    bool decided_ = false;
    bool sinking_ = false;
    bool reserved_ = false;
    bool sliceQueued_ = false;
};

}  // namespace

QCoro::Task<HttpResponse> HttpClient::get(QUrl url, HttpHeaders headers, BodySink* sink,
                                          std::stop_token stop) {
    return send(QByteArrayLiteral("GET"), std::move(url), std::move(headers), {}, sink, std::move(stop));
}

QCoro::Task<HttpResponse> HttpClient::post(QUrl url, HttpHeaders headers, QByteArray body) {
    return send(QByteArrayLiteral("POST"), std::move(url), std::move(headers), std::move(body), nullptr, {});
}

QCoro::Task<HttpResponse> HttpClient::send(QByteArray method, QUrl url, HttpHeaders headers, QByteArray body,
                                           BodySink* sink, std::stop_token stop) {
    if (stop.stop_requested()) {
        throw TransportError::cancelled();
    }
    QNetworkRequest request(url);
    for (auto it = headers.cbegin(); it != headers.cend(); ++it) {
        request.setRawHeader(it.key().toUtf8(), it.value().toUtf8());
    }
    // No connection outlives its request. Asking for it per request keeps one manager (one HTTP thread,
    // one DNS cache) for the whole process instead of building a manager for every call. HTTP/2 would
    // multiplex onto a kept connection and forbids this header, so it stays off.
    request.setRawHeader(QByteArrayLiteral("Connection"), QByteArrayLiteral("close"));
    request.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
    // Uncompressed: Qt 6.4 never finishes a reply whose compressed body unpacks to tens of megabytes
    // (a month of a large company), so the month would stay loading for ever.
    request.setRawHeader(QByteArrayLiteral("Accept-Encoding"), QByteArrayLiteral("identity"));
    // Qt follows redirects unless told otherwise, and a followed redirect repeats the request, its
    // headers (the bearer key) and its body at whatever address the Location names. A 3xx is the answer.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);

    std::unique_ptr<QNetworkReply, DeleteLater> reply(
        method == "GET" ? manager_.get(request) : manager_.sendCustomRequest(request, method, body));
    BodyReader bodyReader(sink, *reply);
    QObject::connect(reply.get(), &QNetworkReply::readyRead, reply.get(),
                     [&bodyReader, &reply] { bodyReader.readAvailable(*reply); });
    // Aborted on the next turn of the event loop, not inside request_stop(): an abort finishes the reply
    // at once, which would resume the load that nobody waits for in the middle of the code that
    // superseded it. Posting is all the stop costs its caller. The post is dropped with the reply; a
    // reply that finished meanwhile is left alone (Qt complains of an abort after the end).
    QNetworkReply* const aborted = reply.get();
    const std::stop_callback abortWhenStopped(stop, [aborted] {
        QMetaObject::invokeMethod(
            aborted,
            [aborted] {
                if (aborted->isRunning()) {
                    aborted->abort();
                }
            },
            Qt::QueuedConnection);
    });
    co_await reply.get();

    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (isTransportFailure(reply->error()) || !status.isValid()) {
        throw TransportError::fromReply(reply->error(), reply->errorString());
    }
    HttpResponse response;
    response.statusCode = status.toInt();
    response.headers = reply->rawHeaderPairs();
    // A whole body nobody waits for is not copied out any further.
    while (!stop.stop_requested() && bodyReader.readRemaining(*reply)) {
        co_await QCoro::sleepFor(std::chrono::milliseconds(0));
    }
    if (stop.stop_requested()) {
        throw TransportError::cancelled();
    }
    response.body = bodyReader.take();
    co_return response;
}
