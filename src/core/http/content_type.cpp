/*
 * Splits a Content-Type header at its semicolons: what precedes the first becomes the media type,
 * and the parameters after it are searched for a charset, of which the first one wins.
 */
#include "core/http/content_type.h"

namespace {

QByteArray unquote(QByteArrayView value) {
    if (value.size() < 2 || !value.startsWith('"') || !value.endsWith('"')) {
        return value.toByteArray();
    }
    QByteArray text;
    for (qsizetype i = 1; i + 1 < value.size(); ++i) {
        // A backslash is dropped and the byte after it kept, so "a\"b" gives a"b; one right before
        // the closing quote stays.
        if (value[i] == '\\' && i + 2 < value.size()) {
            ++i;
        }
        text.append(value[i]);
    }
    return text;
}

}  // namespace

ContentType ContentType::parse(QByteArrayView header) {
    ContentType result;
    qsizetype start = header.indexOf(';');
    result.mediaType = header.first(start < 0 ? header.size() : start).trimmed().toByteArray().toLower();
    while (start >= 0) {
        const qsizetype end = header.indexOf(';', start + 1);
        const QByteArrayView parameter =
            header.sliced(start + 1, (end < 0 ? header.size() : end) - start - 1);
        const qsizetype equals = parameter.indexOf('=');
        if (equals > 0 && parameter.first(equals).trimmed().compare("charset", Qt::CaseInsensitive) == 0 &&
            !result.charset) {
            result.charset = unquote(parameter.sliced(equals + 1).trimmed());
        }
        start = end;
    }
    return result;
}
