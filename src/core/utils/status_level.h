#pragma once

#include <QString>
#include <QStringView>
#include <concepts>
#include <iterator>

// Status levels that the back office attaches to figures. The back office decides the level; these
// functions only test it. Every test compares the whole text exactly and case-sensitively:
// "Critical" is not critical.

// In rising severity, so that the worse of two levels is their maximum.
enum class StatusLevel { normal, elevated, critical };

// What a record stores when the document gives no status.
inline QString statusNormal() {
    return QStringLiteral("normal");
}

bool isElevated(QStringView status);
bool isCritical(QStringView status);
bool hasAnomaly(QStringView status);
// Unrecognised texts count as normal.
StatusLevel statusLevelOf(QStringView status);

// The worst level among a week-grid row's figures: critical when any figure is critical, elevated
// when some figure is elevated and none critical, normal (no marker) when no figure has an anomaly.
template <typename Range>
requires requires(const Range& r) {
    { statusLevelOf((*std::begin(r)).status()) } -> std::same_as<StatusLevel>;
}
StatusLevel rowStatusLevel(const Range& figures) {
    StatusLevel worst = StatusLevel::normal;
    for (const auto& figure : figures) {
        const StatusLevel level = statusLevelOf(figure.status());
        if (level == StatusLevel::critical) {
            return level;
        }
        if (level == StatusLevel::elevated) {
            worst = level;
        }
    }
    return worst;
}
