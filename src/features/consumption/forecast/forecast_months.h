#pragma once

#include "core/utils/period.h"

#include <QCoroTask>
#include <QDate>
#include <QString>
#include <map>
#include <memory>
#include <optional>
#include <stop_token>

class ApiService;
class MonthlyBreakdown;

// One ingredient's month as the forecast reads it: the month's total as the back office gives it and
// each day's quantity, in the month's unit.
struct IngredientMonth {
    std::optional<QString> unit;
    double total = 0.0;
    std::map<QDate, double> days;
};

// A month of the back office reduced to what the forecast needs: each ingredient's days. Never
// changed once made, and shared between whoever reads it.
struct MonthIngredients {
    Period period;
    std::map<QString, IngredientMonth> items;

    // The month's ingredients from its breakdown: the totals name them, the days give their days
    // (a day's figure in another unit of the same kind as the month's is converted; a day whose date
    // cannot be read, or outside the month, is left out).
    static MonthIngredients fromBreakdown(Period period, const MonthlyBreakdown& breakdown);
};

// Where the forecast's months come from. One month at a time, so that whatever keeps months for the
// whole application can take its place behind this entry point without the view noticing.
class ForecastMonths {
public:
    explicit ForecastMonths(ApiService& api) : api_(&api) {}

    // The month's ingredients, or null when the back office has no such month (it answers 404).
    // Fails as the back office's read fails; gives up (TransportError::cancelled) once `stop` is
    // requested. The document is reduced on the reading thread.
    QCoro::Task<std::shared_ptr<const MonthIngredients>> month(Period period, std::stop_token stop) const;

private:
    ApiService* api_;
};
