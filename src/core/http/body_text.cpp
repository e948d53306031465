/*
 * Decodes a response body once and hands it back both as a QString and as UTF-8 bytes, or as the
 * decoder's message alone.
 */
#include "core/http/body_text.h"

#include "core/http/body_decode_error.h"
#include "core/http/body_decoding.h"

BodyText BodyText::of(const HttpResponse& response) {
    try {
        QByteArray decoded = decodeBodyAsUtf8(response);
        QString text = QString::fromUtf8(decoded);
        return {std::move(text), std::move(decoded)};
    } catch (const BodyDecodeError& error) {
        return {QString::fromUtf8(error.what()), std::nullopt};
    }
}
