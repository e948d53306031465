#pragma once

#include "core/utils/status_level.h"
#include "features/consumption/grids/grid_style.h"

#include <QColor>
#include <QString>
#include <QStringView>
#include <optional>

// How the analysis views show status levels: markers, figure styles and threshold chips. The colours
// are the theme's.

// The level's colour; none for normal (the default text colour applies).
std::optional<QColor> statusLevelColor(StatusLevel level);
// The level's sign in texts: "●" elevated, "●●" critical, empty for normal.
QString statusLevelSigns(StatusLevel level);
// The level in words, for those who do not see its colour: "elevated", "critical" in the active
// language; empty for normal.
QString statusLevelWord(StatusLevel level);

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
StatusDots buildStatusDots(StatusLevel level);
// The level that a marker shows.
StatusLevel statusLevelOf(const StatusDots& dots);

// How a figure cell of a week grid is drawn.
struct FigureStyle {
    GridStyle::FigureColor colorRole = GridStyle::FigureColor::DefaultText;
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
