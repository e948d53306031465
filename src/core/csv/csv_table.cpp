/*
 * Writes a table of text, integer and real cells as one CSV byte array. csvText() joins the rows
 * and cells, and cellText() chooses the form by the type each cell holds: text is quoted where
 * needed by csvTextCell(), reals are written by csvReal(). Everything is gathered in a QString and
 * converted to UTF-8 once at the end.
 */
#include "core/csv/csv_table.h"

#include <charconv>
#include <cmath>
#include <system_error>

namespace {

QString csvTextCell(const QString& text) {
    const bool quoted =
        text.contains(u',') || text.contains(u'"') || text.contains(u'\r') || text.contains(u'\n');
    if (!quoted) {
        return text;
    }
    QString escaped = text;
    // Doubled before the outer quotes are added, or those would be doubled too: a"b becomes
    // "a""b".
    escaped.replace(u'"', QStringLiteral("\"\""));
    return u'"' + escaped + u'"';
}

QString cellText(const CsvCell& cell) {
    return std::visit(
        [](const auto& value) -> QString {
            using T = std::decay_t<decltype(value)>;
            if constexpr (std::is_same_v<T, QString>) {
                return csvTextCell(value);
            } else if constexpr (std::is_same_v<T, std::int64_t>) {
                return QString::number(value);
            } else {
                return csvReal(value);
            }
        },
        cell);
}

}  // namespace

QString csvReal(double value) {
    // NaN and the infinities leave early, since to_chars would write "nan" or "inf" and the last
    // step would add ".0" to it.
    if (std::isnan(value)) {
        return QStringLiteral("NaN");
    }
    if (std::isinf(value)) {
        return value > 0 ? QStringLiteral("Infinity") : QStringLiteral("-Infinity");
    }
    // Fixed notation at the shortest precision that round-trips: never an exponent.
    char buffer[400];
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    QString text =
        error == std::errc() ? QString::fromLatin1(buffer, end - buffer) : QString::number(value, 'f');
    if (!text.contains(u'.')) {
        text += QStringLiteral(".0");
    }
    return text;
}

QByteArray csvText(const CsvTable& table) {
    QString text;
    for (std::size_t r = 0; r < table.size(); ++r) {
        if (r > 0) {
            text += QStringLiteral("\r\n");
        }
        const CsvRow& row = table[r];
        for (std::size_t c = 0; c < row.size(); ++c) {
            if (c > 0) {
                text += u',';
            }
            text += cellText(row[c]);
        }
    }
    return text.toUtf8();
}
