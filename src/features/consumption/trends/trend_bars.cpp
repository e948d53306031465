/*
 * Prepares the ingredient chart from month records: twelveMonthsEnding() lays out the empty slots,
 * buildTrendBars() turns filled ones into drawable bars, and trendScale() labels the tallest. Bars
 * and label take their maximum from the same helper, so a full-height bar matches the scale text.
 */
#include "features/consumption/trends/trend_bars.h"

#include "core/utils/quantity_formatter.h"
#include "l10n/language_manager.h"

#include <QCoreApplication>

#include <algorithm>

namespace {

// Months without figures are skipped, and the start at 0 means negative quantities never set the
// scale; a result of 0 tells callers there is nothing to scale by.
double tallest(const std::vector<TrendMonth>& months) {
    double top = 0.0;
    for (const TrendMonth& month : months) {
        if (month.state == TrendMonth::State::figures) {
            top = std::max(top, month.quantity);
        }
    }
    return top;
}

}  // namespace

TrendTexts TrendTexts::active() {
    // Values are matched to the struct's fields by position, so reordering the strings there would
    // swap texts without a compile error.
    return {QLocale(LanguageManager::instance().language()),
            QCoreApplication::translate("IngredientPanel", "Visits").toLower(),
            QCoreApplication::translate("IngredientTrend", "No data"),
            QCoreApplication::translate("IngredientTrend", "Could not load"),
            QCoreApplication::translate("IngredientTrend", "Loading…")};
}

std::vector<TrendMonth> twelveMonthsEnding(int year, int month) {
    std::vector<TrendMonth> months(12);
    // Filled from the end backwards: for February 2026, slot 11 is February, slot 10 January, then
    // month 0 wraps to December 2025 in slot 9, ending with March 2025 in slot 0.
    for (int i = 11; i >= 0; --i) {
        months[static_cast<std::size_t>(i)].year = year;
        months[static_cast<std::size_t>(i)].month = month;
        if (--month == 0) {
            month = 12;
            --year;
        }
    }
    return months;
}

std::vector<TrendBar> buildTrendBars(const std::vector<TrendMonth>& months,
                                     const std::optional<QString>& unit, const TrendTexts& texts) {
    const double top = tallest(months);
    std::vector<TrendBar> bars;
    bars.reserve(months.size());
    for (const TrendMonth& month : months) {
        TrendBar bar;
        bar.year = month.year;
        bar.month = month.month;
        bar.initial = texts.locale.standaloneMonthName(month.month, QLocale::NarrowFormat).toUpper();
        // Compares addresses, not dates, so the loop variable must stay a reference; a copy would
        // never match.
        bar.selected = &month == &months.back();
        const QString title = texts.locale.standaloneMonthName(month.month, QLocale::LongFormat) + u' ' +
                              QString::number(month.year) + u'\n';
        switch (month.state) {
            case TrendMonth::State::loading:
                bar.state = TrendBar::State::loading;
                bar.tooltip = title + texts.loading;
                break;
            case TrendMonth::State::notFound:
                bar.state = TrendBar::State::gap;
                bar.tooltip = title + texts.noData;
                break;
            case TrendMonth::State::failed:
                bar.state = TrendBar::State::warning;
                bar.tooltip = title + texts.failed;
                break;
            case TrendMonth::State::figures:
                bar.state = TrendBar::State::value;
                bar.valueText = formatQuantityString(unit, month.quantity);
                // With a top of 2000, a quantity of 500 gives 0.25. A top of 0 would divide by
                // zero, and the clamp keeps a negative quantity at 0.
                bar.heightRatio = top > 0 ? std::clamp(month.quantity / top, 0.0, 1.0) : 0.0;
                bar.tooltip = title + bar.valueText + QStringLiteral(" · ") + QString::number(month.visits) +
                              u' ' + texts.visits;
                break;
        }
        bars.push_back(std::move(bar));
    }
    return bars;
}

QString trendScale(const std::vector<TrendMonth>& months, const std::optional<QString>& unit) {
    const double top = tallest(months);
    return top > 0 ? formatQuantityString(unit, top) : QString();
}
