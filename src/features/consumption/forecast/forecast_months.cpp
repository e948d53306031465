#include "features/consumption/forecast/forecast_months.h"

#include "core/async/reading_thread.h"
#include "core/utils/unit_scale.h"
#include "services/api_exception.h"
#include "services/api_service.h"
#include "services/documents/tally.h"

#include <exception>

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
                    if (!from.sameKindAs(to)) {
                        continue;
                    }
                    quantity = quantity * from.toBase / to.toBase;
                }
                item.days[date] += quantity;
            }
        }
    }
    return month;
}

namespace {

// Awaits the document, telling a month the back office does not have from a failure.
QCoro::Task<std::optional<MonthlyBreakdown>> breakdownOrNone(ApiService& api, Period period,
                                                             std::stop_token stop) {
    std::exception_ptr failure;
    try {
        QCoro::Task<MonthlyBreakdown> reading = api.getMonthlyBreakdown(period.year, period.month, stop);
        co_return co_await std::move(reading);
    } catch (const ApiException& error) {
        if (error.meansNoData()) {
            co_return std::nullopt;
        }
        failure = std::current_exception();
    }
    std::rethrow_exception(failure);
}

}  // namespace

QCoro::Task<std::shared_ptr<const MonthIngredients>> ForecastMonths::month(Period period,
                                                                           std::stop_token stop) const {
    QCoro::Task<std::optional<MonthlyBreakdown>> reading = breakdownOrNone(*api_, period, std::move(stop));
    std::optional<MonthlyBreakdown> breakdown = co_await std::move(reading);
    if (!breakdown) {
        co_return std::shared_ptr<const MonthIngredients>();
    }
    // The month's records are freed where they are reduced, off the window's thread.
    auto reduce = [period, document = std::move(*breakdown)] {
        return std::make_shared<const MonthIngredients>(MonthIngredients::fromBreakdown(period, document));
    };
    QCoro::Task<std::shared_ptr<const MonthIngredients>> reducing = ReadingThread::run(std::move(reduce));
    co_return co_await std::move(reducing);
}
