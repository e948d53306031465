#pragma once

#include "core/http/http_response.h"

#include <QByteArray>
#include <optional>

// The body as UTF-8 text, read in the character set that the Content-Type header names; without a
// charset, UTF-8 for "application/json" and ISO-8859-1 for anything else, including a body without
// Content-Type. Malformed input throws BodyDecodeError: nothing is ever replaced. A UTF-8 (or ASCII
// Latin-1) body is validated and handed back without a copy.
QByteArray decodeBodyAsUtf8(const HttpResponse& response);
QByteArray decodeBodyAsUtf8(const std::optional<QByteArray>& contentType, const QByteArray& body);
