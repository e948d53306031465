#pragma once

#include <QDate>
#include <QString>
#include <optional>

// The date of an ISO 8601 date ("2025-03-03") or date-time ("2025-03-03T08:15:00Z", also with a
// blank instead of the "T"); none for anything else.
std::optional<QDate> parseIsoDate(const QString& text);
