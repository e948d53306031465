#pragma once

#include "core/utils/period.h"
#include "features/consumption/forecast/forecast_method.h"
#include "features/consumption/forecast/forecast_months.h"
#include "features/consumption/forecast/track_record.h"

#include <QDate>
#include <QString>
#include <memory>
#include <optional>
#include <vector>

// The forecast of every ingredient for the month after the one chosen, with what it is compared with.

// A month's quantity as the back office gave it.
struct MonthQuantity {
    double quantity = 0.0;
    std::optional<QString> unit;

    bool operator==(const MonthQuantity&) const = default;
};

struct IngredientForecast {
    QString itemName;
    // None when no month of the history can be used.
    std::optional<Forecast> forecast;
    // How far off the method was over the last six complete months; none without such a month.
    std::optional<TrackRecord> record;
    // The chosen month (partial while it runs), the forecast month a year earlier, and once the
    // forecast month is over what it was; none where the back office has no such month.
    std::optional<MonthQuantity> lastMonth;
    std::optional<MonthQuantity> sameMonthLastYear;
    std::optional<MonthQuantity> actual;
    // The window's months, oldest first (the chosen month last): the quantity in the forecast's unit,
    // none where the month is absent, before the ingredient's first month with figures, or where its
    // unit cannot be compared.
    std::vector<std::optional<double>> history;
};

struct ForecastInput {
    static constexpr int kHistoryMonths = 24;

    // The chosen month; the forecast is of the month after.
    Period month;
    // Decides whether the chosen month is still running (its days up to yesterday are known).
    QDate today;
    // The window's months, oldest first, the chosen month last; null where the back office has no
    // month or it could not be read.
    std::vector<std::shared_ptr<const MonthIngredients>> months;
    // The forecast month, once it is over and read.
    std::shared_ptr<const MonthIngredients> next;
};

// Every ingredient that has figures in one of the chosen month's last three months, by name (code
// units). Within an ingredient's series, a month read without it is a month of zero from its first
// month with figures on; an absent month stays absent.
std::vector<IngredientForecast> forecastIngredients(
    const ForecastInput& input, const OfficeCalendar& calendar = OfficeCalendar::french());

// The series an ingredient is forecast from: the window's months from its first month with figures
// on, a month read without it a month of zero in the unit it was last refilled in, the running month
// known up to yesterday.
MonthSeries ingredientSeries(const ForecastInput& input, const QString& itemName);

// The month after `month`.
Period forecastPeriod(Period month);
