#pragma once

#include "core/http/http_response.h"

#include <QByteArray>
#include <optional>
#include <string>
#include <string_view>

// The body as UTF-8 text, read in the character set that the Content-Type header names; without a
// charset, UTF-8 for "application/json" and ISO-8859-1 for anything else, including a body without
// Content-Type. Malformed input throws BodyDecodeError: nothing is ever replaced. A UTF-8 (or ASCII
// Latin-1) body is validated and handed back without a copy.
QByteArray decodeBodyAsUtf8(const HttpResponse& response);
QByteArray decodeBodyAsUtf8(const std::optional<QByteArray>& contentType, const QByteArray& body);

// Whether decodeBodyAsUtf8 reads a body of this Content-Type as UTF-8 (checked, never converted).
bool isUtf8Body(const std::optional<QByteArray>& contentType);

// Checks a UTF-8 body that arrives in pieces, cut anywhere, as decodeBodyAsUtf8 checks a whole one.
class Utf8BodyCheck {
public:
    // Throws decodeBodyAsUtf8's BodyDecodeError as soon as the text so far cannot be UTF-8.
    void append(std::string_view bytes);
    // Throws it too when the text ends inside a character.
    void finish() const;

private:
    std::string cut_;  // the start of a character that the last piece cut
};
