#pragma once

#include <QColor>
#include <QString>
#include <QStringView>
#include <concepts>
#include <optional>

// Status levels that the back office attaches to figures, and the visual vocabulary both analysis
// views share. The back office decides the level; these functions only test and present it. Every
// test compares the whole text exactly and case-sensitively: "Critical" is not critical.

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

inline constexpr QRgb kElevatedColor = 0xFFFF9800;  // orange
inline constexpr QRgb kCriticalColor = 0xFFF44336;  // red

// The level's colour; none for normal (the default text colour applies).
std::optional<QColor> statusLevelColor(StatusLevel level);
// The level's sign in texts: "●" elevated, "●●" critical, empty for normal.
QString statusLevelSigns(StatusLevel level);

// The status marker: filled circles of `diameter` pixels, `spacing` pixels apart, in `color`.
// Two for "critical", one for "elevated", none (an element of zero size) otherwise.
struct StatusDots {
    int count = 0;
    QColor color;
    static constexpr int diameter = 6;
    static constexpr int spacing = 1;

    int width() const { return count == 0 ? 0 : count * diameter + (count - 1) * spacing; }
    int height() const { return count == 0 ? 0 : diameter; }
    bool operator==(const StatusDots&) const = default;
};
StatusDots buildStatusDots(QStringView status);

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

// How a figure cell of a week grid is drawn. Selection wins over the level.
enum class FigureColorRole { defaultText, primary, elevated, critical };
struct FigureStyle {
    FigureColorRole colorRole = FigureColorRole::defaultText;
    int fontWeight = 400;
    int fontSize = 13;
    bool operator==(const FigureStyle&) const = default;
};
FigureStyle figureStyle(QStringView status, bool selected);

// The pair of threshold chips beside a drill-down week heading. The texts carry no words, so they
// are the same in every language.
struct ThresholdChip {
    QString text;       // "● ≥ 800 g/vis"
    QColor color;       // text colour: the level's colour
    QColor background;  // the level's colour at 10% opacity
};
struct ThresholdChips {
    ThresholdChip elevated;
    ThresholdChip critical;
    static constexpr int fontSize = 11;
    static constexpr int cornerRadius = 4;
    static constexpr int horizontalPadding = 8;
    static constexpr int verticalPadding = 2;
    static constexpr int gap = 8;  // between the two chips
};
// None when the elevated threshold is not above 0: then no chip is shown, whatever the critical one.
// The unit is the unit of the week being shown.
std::optional<ThresholdChips> buildThresholdChips(double threshold_elevated, double threshold_critical,
                                                  const std::optional<QString>& unit);
