/*
 * Scans the headers in stored order and returns a copy of the value.
 */
#include "core/http/http_response.h"

std::optional<QByteArray> HttpResponse::header(QByteArrayView name) const {
    for (const auto& [key, value] : headers) {
        if (name.compare(key, Qt::CaseInsensitive) == 0) {
            return value;
        }
    }
    return std::nullopt;
}
