#pragma once

#include "core/utils/period.h"
#include "services/month_source.h"

#include <QCoroTask>
#include <QDate>
#include <QString>
#include <map>
#include <memory>
#include <optional>
#include <stop_token>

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

// Where the forecast's months come from: the application's month source, each month reduced to its
// ingredients' days on the reading thread and remembered so for the session.
class ForecastMonths {
public:
    explicit ForecastMonths(MonthSource& source) : source_(&source) {}

    // The month's ingredients (`notFound` when the back office has no such month). A `history` month
    // kept on disk once settled is read from there; with `refresh`, the back office is asked again.
    QCoro::Task<MonthSource::Answer<MonthIngredients>> month(Period period, std::stop_token stop,
                                                             bool history, bool refresh) const;
    static QString name() { return QStringLiteral("forecast"); }

private:
    MonthSource* source_;
};
