#pragma once

#include <QDate>
#include <QString>
#include <optional>

// The calendar date of an ISO 8601 extended date ("2025-03-03") or date-time ("2025-03-03T08:15",
// seconds and a fraction optional, then "Z" or an offset such as "+01:00", "+0100" or "+01"), also
// with a blank instead of the "T"; none for anything else, however close ("2025/03/03",
// "2025-03-03xyz", "2025-3-3"). The date is the one written, whatever the offset.
std::optional<QDate> parseIsoDate(const QString& text);
