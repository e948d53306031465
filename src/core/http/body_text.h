#pragma once

#include "core/http/http_response.h"

#include <QByteArray>
#include <QString>
#include <optional>

// An answer's body to be shown rather than read, as on an error status. A body that is not valid in its
// charset cannot be shown as it is, yet the status must survive all the same: the text then says what
// was wrong with the body instead of failing.
struct BodyText {
    QString text;
    // The decoded body as UTF-8; absent when it could not be decoded.
    std::optional<QByteArray> utf8;

    static BodyText of(const HttpResponse& response);
};
