/*
 * Turns two monthly quantities into the texts and direction of the change line. The caller passes
 * both in the same unit, and the words and locale come in as a parameter, so monthChange() itself
 * reads no global language.
 */
#include "features/consumption/trends/month_change.h"

#include "core/utils/quantity_formatter.h"
#include "l10n/language_manager.h"

#include <QCoreApplication>

#include <cmath>

namespace {

QString signOf(double value) {
    return value > 0 ? QStringLiteral("+") : value < 0 ? QStringLiteral("-") : QString();
}

}  // namespace

MonthChangeWords MonthChangeWords::active() {
    return {QLocale(LanguageManager::instance().language()),
            QCoreApplication::translate("IngredientTrend", "new this month"),
            QCoreApplication::translate("IngredientTrend", "vs %1")};
}

MonthChange monthChange(const std::optional<QString>& unit, double quantity, std::optional<double> previous,
                        int previousYear, int previousMonth, const MonthChangeWords& words) {
    // No figure on screen may read "NaN" or "Infinity": such a base counts as none.
    const bool known = previous.has_value() && std::isfinite(*previous);
    // The 0.0 only fills in for a missing or non-finite base; `known` keeps it from being shown as
    // a real figure.
    const double base = known ? *previous : 0.0;
    MonthChange change;
    change.comparedWith =
        words.comparedWith.arg(words.locale.standaloneMonthName(previousMonth, QLocale::LongFormat) + u' ' +
                               QString::number(previousYear));
    if (known) {
        change.previous = formatQuantityString(unit, base);
        const double difference = quantity - base;
        // The sign is written apart from the magnitude: 900 after 1200 gives "-" and the formatted
        // 300.
        change.difference = signOf(difference) + formatQuantityString(unit, std::fabs(difference));
    }
    // A known base of 0 keeps its previous and difference texts but leaves here, before the
    // division.
    if (!known || base <= 0) {
        change.percent = words.newThisMonth;
        change.direction = MonthChange::Direction::newThisMonth;
        return change;
    }
    // 1200 against 900 gives 300 / 900 * 100, about 33.3, hence up.
    const double percent = (quantity - base) / base * 100.0;
    change.percent = formatSignedPercent(percent, words.locale);
    change.direction = percent > 0   ? MonthChange::Direction::up
                       : percent < 0 ? MonthChange::Direction::down
                                     : MonthChange::Direction::flat;
    return change;
}
