#pragma once

#include <QLocale>
#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

// One month of the chart as far as it is known: its year and month, and what the back office said.
struct TrendMonth {
    enum class State {
        loading,
        // The month's totals came; `quantity` and `visits` are the ingredient's (0 when not listed).
        figures,
        // The back office has no such month.
        notFound,
        // The month could not be fetched.
        failed,
    };

    int year = 0;
    int month = 0;
    State state = State::loading;
    double quantity = 0.0;
    std::int64_t visits = 0;
};

// The twelve months that end with the given one, oldest first, each still loading.
std::vector<TrendMonth> twelveMonthsEnding(int year, int month);

// The chart's words in the active language.
struct TrendTexts {
    // Its month initials and names.
    QLocale locale;
    QString visits;   // "visits"
    QString noData;   // "No data"
    QString failed;   // "Could not load"
    QString loading;  // "Loading…"

    // The words of the active language.
    static TrendTexts active();
};

// One bar as the chart draws it.
struct TrendBar {
    enum class State { loading, gap, warning, value };

    int year = 0;
    int month = 0;
    QString initial;    // "F", "J"
    QString valueText;  // "1.2 kg"; empty without figures
    // "February 2026", then "1.2 kg · 14 visits" or "No data" on a second line.
    QString tooltip;
    // The bar's height against the tallest bar (0 to 1); 0 without figures.
    double heightRatio = 0.0;
    State state = State::loading;
    // The month the view shows: the last bar.
    bool selected = false;

    bool operator==(const TrendBar&) const = default;
};

// The bars of `months`, values in `unit` with the formatter's unit rule.
std::vector<TrendBar> buildTrendBars(const std::vector<TrendMonth>& months,
                                     const std::optional<QString>& unit, const TrendTexts& texts);
// The tallest bar's value, the chart's scale ("1.5 kg"); empty when no month has figures above 0.
QString trendScale(const std::vector<TrendMonth>& months, const std::optional<QString>& unit);
