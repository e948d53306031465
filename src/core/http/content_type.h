#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <optional>

// The parts of a Content-Type header that decide how a body is read.
struct ContentType {
    QByteArray mediaType;               // lower case, e.g. "application/json"
    std::optional<QByteArray> charset;  // as written, without quotes

    // Never fails: a header it cannot make sense of yields what could be read of it.
    static ContentType parse(QByteArrayView header);
};
