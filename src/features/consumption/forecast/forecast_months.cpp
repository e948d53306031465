/*
 * Reduces a month's breakdown to each ingredient's total and dated quantities, and gets months in
 * that reduced form from the month source. The totals are read first, because they settle which
 * ingredients exist and in which unit; the days are then fitted to them. The reduction is handed
 * to the source as a callback, so nothing here keeps a month.
 */
#include "features/consumption/forecast/forecast_months.h"

#include "core/utils/unit_scale.h"
#include "services/documents/tally.h"

MonthIngredients MonthIngredients::fromBreakdown(Period period, const MonthlyBreakdown& breakdown) {
    MonthIngredients month{period, {}};
    for (const ItemTotal& total : breakdown.totals()) {
        IngredientMonth& item = month.items[total.item_name()];
        item.unit = total.unit();
        item.total += total.quantity();
    }
    for (const WeekBreakdown& week : breakdown.weeks()) {
        for (const DayBreakdown& day : week.days()) {
            const QDate date = QDate::fromString(day.date().left(10), Qt::ISODate);
            if (!date.isValid() || date.year() != period.year || date.month() != period.month) {
                continue;
            }
            for (const ItemTotal& total : day.totals()) {
                const auto found = month.items.find(total.item_name());
                // The totals decide what is listed: a day's figure for a name they lack is
                // dropped.
                if (found == month.items.end()) {
                    continue;
                }
                IngredientMonth& item = found->second;
                double quantity = total.quantity();
                const QString dayUnit = total.unit().value_or(QString());
                const QString monthUnit = item.unit.value_or(QString());
                if (dayUnit != monthUnit) {
                    const UnitScale from = unitScale(dayUnit);
                    const UnitScale to = unitScale(monthUnit);
                    // A figure in a unit of another kind is left out of the days but not out of
                    // the month's total, so the days can sum to less than it.
                    if (!from.sameKindAs(to)) {
                        continue;
                    }
                    // Through the base unit: 500 g in a month given in kg adds 0.5.
                    quantity = quantity * from.toBase / to.toBase;
                }
                item.days[date] += quantity;
            }
        }
    }
    return month;
}

QCoro::Task<MonthSource::Answer<MonthIngredients>> ForecastMonths::month(Period period, std::stop_token stop,
                                                                         bool history, bool refresh) const {
    return source_->reducedMonth<MonthIngredients>(
        name(), period.year, period.month,
        [period](const MonthlyBreakdown& breakdown) {
            return MonthIngredients::fromBreakdown(period, breakdown);
        },
        std::move(stop), history, refresh);
}
