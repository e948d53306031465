#pragma once

#include <QLocale>
#include <QString>
#include <cstdint>
#include <optional>

// How every quantity becomes text on screen (CSV exports write numbers their own way).

// A quantity as shown: the number text and the unit text, usually joined by one space.
struct FormattedQuantity {
    QString number;
    QString unit;
    bool operator==(const FormattedQuantity&) const = default;
};

// A whole number as plain integer digits ("3", "-2", "1000000"); anything else with exactly one
// decimal, rounded from the double's exact binary value with exact halves away from zero
// ("1.25" → "1.3", 1.96 → "2.0"). The separator is always ".".
QString formatNumberText(double value);

// Grams from 1000 upwards (unit compared case-insensitively) are shown in kilograms; any other unit is
// shown as received, an absent unit as "-".
FormattedQuantity formatQuantityWithUnit(const std::optional<QString>& unit, double quantity);
// number + " " + unit of formatQuantityWithUnit.
QString formatQuantityString(const std::optional<QString>& unit, double quantity);
// The average per visit, computed from the total as displayed (after the kilogram conversion and the
// rounding) and in its display unit: 1234 g over 4 visits gives 0.3 kg. Without visits: "0" in the
// received unit, never converted.
FormattedQuantity formatAvgPerVisit(std::int64_t visit_count, const std::optional<QString>& unit,
                                    double quantity);
// A change in percent with its sign and one decimal, in the locale's decimal mark: "+12.5 %", "-3,0 %",
// "0 %".
QString formatSignedPercent(double percent, const QLocale& locale);
