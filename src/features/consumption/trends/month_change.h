#pragma once

#include <QLocale>
#include <QString>
#include <optional>

// The words of the change line, in the active language.
struct MonthChangeWords {
    // Its decimal mark for the percentage, its month names for the compared month.
    QLocale locale;
    QString newThisMonth;  // "new this month"
    QString comparedWith;  // "vs %1": %1 is the compared month and its year

    // The words of the active language.
    static MonthChangeWords active();
};

// A month's quantity of an ingredient beside the month before, as the summary shows it.
struct MonthChange {
    enum class Direction { up, down, flat, newThisMonth };

    QString previous;    // "900 g"; empty without a previous figure
    QString difference;  // "+300 g", "-1.2 kg", "0 g"; empty without a previous figure
    QString percent;     // "+33.3 %", "+33,3 %"; the words for "new this month" without a base
    Direction direction = Direction::newThisMonth;
    QString comparedWith;  // "vs February 2025"

    bool operator==(const MonthChange&) const = default;
};

// `previous` is absent when the back office has no such month or that month does not list the
// ingredient. Quantities keep the formatter's unit rule (1234 g shows as 1.2 kg); a previous figure of
// 0 or below has no percentage.
MonthChange monthChange(const std::optional<QString>& unit, double quantity, std::optional<double> previous,
                        int previousYear, int previousMonth, const MonthChangeWords& words);
