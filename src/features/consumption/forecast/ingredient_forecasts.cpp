#include "features/consumption/forecast/ingredient_forecasts.h"

#include "core/utils/unit_scale.h"

#include <set>

namespace {

// How many of the window's latest months decide which ingredients are listed: one left out of the
// chosen month (not refilled yet, early in a month) still has its forecast.
constexpr std::size_t kListingMonths = 3;

QDate firstDay(Period p) {
    return QDate(p.year, p.month, 1);
}

Period shifted(Period p, int months) {
    const QDate day = firstDay(p).addMonths(months);
    return {day.year(), day.month()};
}

std::optional<MonthQuantity> quantityIn(const std::shared_ptr<const MonthIngredients>& month,
                                        const QString& itemName) {
    if (!month) {
        return std::nullopt;
    }
    const auto found = month->items.find(itemName);
    if (found == month->items.end()) {
        return MonthQuantity{0.0, std::nullopt};
    }
    return MonthQuantity{found->second.total, found->second.unit};
}

std::optional<double> inUnit(const std::optional<MonthQuantity>& quantity, const UnitScale& target) {
    if (!quantity) {
        return std::nullopt;
    }
    if (quantity->quantity == 0.0) {
        return 0.0;
    }
    const UnitScale from = unitScale(quantity->unit.value_or(QString()));
    if (!from.sameKindAs(target)) {
        return std::nullopt;
    }
    return quantity->quantity * from.toBase / target.toBase;
}

}  // namespace

MonthSeries ingredientSeries(const ForecastInput& input, const QString& itemName) {
    MonthSeries series;
    const Period running = period::containing(input.today);
    std::optional<QString> unit;
    for (const std::shared_ptr<const MonthIngredients>& month : input.months) {
        if (!month) {
            continue;
        }
        const auto found = month->items.find(itemName);
        if (found == month->items.end() && !unit) {
            continue;
        }
        SeriesMonth seen;
        seen.year = month->period.year;
        seen.month = month->period.month;
        if (month->period == running) {
            seen.daysSoFar = input.today.day() - 1;
        }
        if (found != month->items.end()) {
            unit = found->second.unit.value_or(QString());
            seen.days = found->second.days;
        }
        // A month without the ingredient counts as zero in the unit it was last refilled in.
        seen.unit = *unit;
        series.months.push_back(std::move(seen));
    }
    return series;
}

Period forecastPeriod(Period month) {
    return shifted(month, 1);
}

std::vector<IngredientForecast> forecastIngredients(const ForecastInput& input,
                                                    const OfficeCalendar& calendar) {
    std::set<QString> names;
    for (std::size_t back = 0; back < kListingMonths && back < input.months.size(); ++back) {
        const auto& month = input.months[input.months.size() - 1 - back];
        if (!month) {
            continue;
        }
        for (const auto& [name, item] : month->items) {
            names.insert(name);
        }
    }
    const Period next = forecastPeriod(input.month);
    const Period yearBefore = shifted(next, -12);
    std::shared_ptr<const MonthIngredients> chosen;
    std::shared_ptr<const MonthIngredients> lastYear;
    for (const auto& month : input.months) {
        if (month && month->period == input.month) {
            chosen = month;
        }
        if (month && month->period == yearBefore) {
            lastYear = month;
        }
    }

    std::vector<MonthSeries> allSeries;
    for (const QString& name : names) {
        allSeries.push_back(ingredientSeries(input, name));
    }
    // The offices' year shows in every ingredient: learnt from them together, a month seen once is not
    // taken for a season by one ingredient's accident.
    const SharedSeason shared = sharedSeason(allSeries, calendar);
    const SharedSeasonBefore sharedBefore = sharedSeasonsOf(allSeries, calendar);

    std::vector<IngredientForecast> forecasts;
    forecasts.reserve(names.size());
    std::size_t at = 0;
    for (const QString& name : names) {
        IngredientForecast made;
        made.itemName = name;
        const MonthSeries& series = allSeries[at++];
        made.forecast = forecastNextMonth(series, calendar, shared);
        made.record = trackRecord(series, calendar, sharedBefore);
        made.lastMonth = quantityIn(chosen, name);
        made.sameMonthLastYear = quantityIn(lastYear, name);
        made.actual = quantityIn(input.next, name);
        const UnitScale unit = unitScale(made.forecast    ? made.forecast->unit
                                         : made.lastMonth ? made.lastMonth->unit.value_or(QString())
                                                          : QString());
        // Before its first month with figures the ingredient was not stocked: nothing to draw, as the
        // series has nothing to learn there.
        bool stocked = false;
        for (const auto& month : input.months) {
            stocked = stocked || (month && month->items.contains(name));
            made.history.push_back(stocked ? inUnit(quantityIn(month, name), unit) : std::nullopt);
        }
        // A month without the ingredient is a zero in the unit it is forecast in.
        const QString shownUnit = made.forecast ? made.forecast->unit : unit.base;
        for (std::optional<MonthQuantity>* quantity :
             {&made.lastMonth, &made.sameMonthLastYear, &made.actual}) {
            if (*quantity && !(*quantity)->unit && (*quantity)->quantity == 0.0) {
                (*quantity)->unit = shownUnit;
            }
        }
        forecasts.push_back(std::move(made));
    }
    return forecasts;
}
