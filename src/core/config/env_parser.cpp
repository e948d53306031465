/*
 * Turns configuration text into a table of keys and values in one pass from top to bottom.
 * parseEnv() cuts each line at its first "=" and gives the right-hand part to readValue(), which
 * picks the quoting rule and sends everything but closed single-quoted text through expand(). The
 * table being filled is also the one expand() looks names up in, so the order of the lines decides
 * what a variable yields.
 */
#include "core/config/env_parser.h"

#include <algorithm>

namespace {

// The ASCII limit is needed because isLetter() also accepts letters such as "é".
bool isNameStart(QChar c) {
    return c == u'_' || (c.unicode() < 128 && c.isLetter());
}

bool isNameChar(QChar c) {
    return isNameStart(c) || (c.unicode() < 128 && c.isDigit());
}

// Expands $NAME, ${NAME} and \$ in `raw` from the keys read so far.
QString expand(QStringView raw, const QHash<QString, QString>& known) {
    QString out;
    out.reserve(raw.size());
    for (qsizetype i = 0; i < raw.size(); ++i) {
        const QChar c = raw[i];
        if (c == u'\\' && i + 1 < raw.size() && raw[i + 1] == u'$') {
            out += u'$';
            ++i;
            continue;
        }
        if (c != u'$' || i + 1 >= raw.size()) {
            out += c;
            continue;
        }
        if (raw[i + 1] == u'{') {
            const qsizetype close = raw.indexOf(u'}', i + 2);
            const QStringView name = close < 0 ? QStringView() : raw.sliced(i + 2, close - i - 2);
            const bool valid =
                !name.isEmpty() && isNameStart(name[0]) && std::all_of(name.begin(), name.end(), isNameChar);
            // A "${" that is never closed or holds a bad name stays as text: only the "$" is
            // copied here, and the loop goes on with the brace.
            if (!valid) {
                out += c;
                continue;
            }
            out += known.value(name.toString());
            i = close;
            continue;
        }
        if (!isNameStart(raw[i + 1])) {
            out += c;
            continue;
        }
        qsizetype end = i + 1;
        while (end < raw.size() && isNameChar(raw[end])) {
            ++end;
        }
        // For "$AB-c" with i = 0, end stops at 3 and the name is "AB"; i then becomes 2, so that
        // the loop's own increment lands on the "-".
        out += known.value(raw.sliced(i + 1, end - i - 1).toString());
        i = end - 1;
    }
    return out;
}

QStringView stripComment(QStringView text) {
    const qsizetype hash = text.indexOf(u'#');
    return hash < 0 ? text : text.first(hash);
}

// The value part of a line (after the first "="), quotes, escapes and expansion applied.
QString readValue(QStringView raw, const QHash<QString, QString>& known) {
    const QStringView value = raw.trimmed();
    if (value.startsWith(u'\'')) {
        // An empty pair of quotes gives close = 1 and so an empty value. What follows the closing
        // quote is ignored.
        const qsizetype close = value.indexOf(u'\'', 1);
        if (close > 0) {
            return value.sliced(1, close - 1).toString();
        }
    } else if (value.startsWith(u'"')) {
        qsizetype close = -1;
        // Escapes first, then expansion; an escaped "\$" must survive the first pass as "\$".
        QString body;
        const QStringView rest = value.sliced(1);
        for (qsizetype i = 0; i < rest.size(); ++i) {
            if (rest[i] == u'\\' && i + 1 < rest.size() && rest[i + 1] == u'$') {
                body += QStringLiteral("\\$");
                ++i;
                continue;
            }
            if (rest[i] == u'\\' && i + 1 < rest.size() && (rest[i + 1] == u'"' || rest[i + 1] == u'n')) {
                body += rest[i + 1] == u'n' ? QChar(u'\n') : QChar(u'"');
                ++i;
                continue;
            }
            if (rest[i] == u'"') {
                close = i;
                break;
            }
            // A backslash before any other character also ends up here and stays in the value.
            body += rest[i];
        }
        if (close >= 0) {
            return expand(body, known);
        }
    }
    // Unquoted, or a quote that is never closed: the text up to a comment, trimmed.
    return expand(stripComment(value).trimmed(), known);
}

}  // namespace

QHash<QString, QString> parseEnv(QStringView text) {
    QHash<QString, QString> entries;
    for (QStringView line : text.tokenize(u'\n')) {
        if (line.endsWith(u'\r')) {
            line.chop(1);
        }
        const qsizetype equals = line.indexOf(u'=');
        if (equals < 0) {
            continue;
        }
        QStringView keyPart = line.first(equals);
        if (keyPart.contains(u'#')) {
            continue;  // the "=" sits inside a comment
        }
        keyPart = keyPart.trimmed();
        // The blank is part of the test, so a key such as "exporter" is left whole.
        if (keyPart.startsWith(u"export ")) {
            keyPart = keyPart.sliced(7).trimmed();
        }
        if (keyPart.isEmpty()) {
            continue;
        }
        const QString key = keyPart.toString();
        if (entries.contains(key)) {
            continue;  // the first definition wins
        }
        // The value is read before its key is inserted, so a key that refers to itself expands to
        // nothing there.
        entries.insert(key, readValue(line.sliced(equals + 1), entries));
    }
    return entries;
}
