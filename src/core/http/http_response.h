#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QPair>
#include <optional>

// What the server answered, whatever the status: an HTTP status is an answer, never a transport failure.
struct HttpResponse {
    // Bytes that HttpClient leaves allocated after the body, so that a parser reading in wide words
    // past the end can take the body where it lies instead of copying it.
    static constexpr qsizetype kBodySpareCapacity = 64;

    int statusCode = 0;
    // In the order received; names as the server wrote them.
    QList<QPair<QByteArray, QByteArray>> headers;
    QByteArray body;  // with kBodySpareCapacity allocated after it, as HttpClient reads it

    bool isSuccess() const { return statusCode >= 200 && statusCode <= 299; }
    // The first value of the header `name`, compared without regard to case as HTTP requires.
    std::optional<QByteArray> header(QByteArrayView name) const;
};
