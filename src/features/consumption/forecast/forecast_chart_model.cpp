/*
 * Presents an ingredient's past months and its forecast as a flat list of bars for a chart. show()
 * rebuilds the bars, their common unit and the tallest value in one model reset; data() then
 * scales each bar against that tallest value and words its texts at the time of asking. Because no
 * text is stored, a change of language needs only refreshTexts().
 */
#include "features/consumption/forecast/forecast_chart_model.h"

#include "core/utils/quantity_formatter.h"
#include "l10n/language_manager.h"

#include <QCoreApplication>
#include <QLocale>
#include <algorithm>

namespace {

// Gives the free-standing texts of the tooltips the translation context "Forecast".
struct Words {
    Q_DECLARE_TR_FUNCTIONS(Forecast)
};

}  // namespace

ForecastChartModel::ForecastChartModel(QObject* parent) : QAbstractListModel(parent) {}

int ForecastChartModel::rowCount(const QModelIndex& parent) const {
    // A list has no children, so a valid parent has no rows.
    return parent.isValid() ? 0 : static_cast<int>(bars_.size());
}

QVariant ForecastChartModel::data(const QModelIndex& index, int role) const {
    if (index.parent().isValid() || index.row() < 0 || index.row() >= rowCount()) {
        return {};
    }
    const Bar& bar = bars_[static_cast<std::size_t>(index.row())];
    const auto share = [this](double value) {
        // When all bars are zero there is nothing to divide by, and they all get height 0.
        return tallest_ > 0 ? std::clamp(value / tallest_, 0.0, 1.0) : 0.0;
    };
    switch (role) {
        case InitialRole:
            return QLocale(LanguageManager::instance().language())
                .standaloneMonthName(bar.month.month, QLocale::NarrowFormat)
                .toUpper();
        case TooltipRole:
            return tooltip(bar);
        case HeightRatioRole:
            return share(bar.value);
        case LowRatioRole:
            // Only the forecast has an interval; the other bars answer 0 here and for the upper
            // bound.
            return bar.kind == BarKind::Forecast ? share(bar.low) : 0.0;
        case HighRatioRole:
            return bar.kind == BarKind::Forecast ? share(bar.high) : 0.0;
        case KindRole:
            return static_cast<int>(bar.kind);
        case YearStartRole:
            return bar.month.month == 1;
        default:
            return {};
    }
}

QHash<int, QByteArray> ForecastChartModel::roleNames() const {
    return {{InitialRole, "initial"},    {TooltipRole, "tooltip"},     {HeightRatioRole, "heightRatio"},
            {LowRatioRole, "lowRatio"},  {HighRatioRole, "highRatio"}, {KindRole, "kind"},
            {YearStartRole, "yearStart"}};
}

void ForecastChartModel::show(const std::optional<IngredientForecast>& ingredient, Period firstMonth) {
    beginResetModel();
    bars_.clear();
    // The tallest value and the unit start afresh too, so nothing of the ingredient shown before
    // affects the new scale.
    tallest_ = 0.0;
    unit_.clear();
    if (ingredient) {
        const QDate first(firstMonth.year, firstMonth.month, 1);
        int offset = 0;
        for (const std::optional<double>& value : ingredient->history) {
            // The history has no dates of its own: its position gives the month, and a gap takes
            // up a place as well. From November 2023 the third value is January 2024.
            const QDate day = first.addMonths(offset++);
            // A gap has the value 0 like a month without consumption; the kind is what tells them
            // apart.
            Bar bar{
                {day.year(), day.month()}, value ? BarKind::Month : BarKind::Gap, value.value_or(0.0), 0, 0};
            tallest_ = std::max(tallest_, bar.value);
            bars_.push_back(bar);
        }
        if (const std::optional<Forecast>& forecast = ingredient->forecast) {
            unit_ = forecast->unit;
            bars_.push_back({{forecast->year, forecast->month},
                             BarKind::Forecast,
                             forecast->expected,
                             forecast->low80,
                             forecast->high80});
            // The scale must hold the top of the interval, not just the expected value: with 8
            // expected, an upper bound of 10 and nothing taller, the bar reaches 0.8 and its
            // interval 1.
            tallest_ = std::max(tallest_, forecast->high80);
        } else if (ingredient->lastMonth) {
            // Without a forecast the unit comes from the last month, and stays empty if that has
            // none.
            unit_ = ingredient->lastMonth->unit.value_or(QString());
        }
    }
    endResetModel();
    // Comes after the reset has ended, so that listeners find the new bars and scale in place.
    emit changed();
}

QString ForecastChartModel::scaleText() const {
    // The quantity that a bar of full height stands for.
    return bars_.empty() ? QString() : formatQuantityString(unit_, tallest_);
}

void ForecastChartModel::refreshTexts() {
    // Without bars the last row would be -1, which is no valid index. Heights and kinds do not
    // depend on the language, so only the two text roles are announced.
    if (!bars_.empty()) {
        emit dataChanged(index(0), index(rowCount() - 1), {InitialRole, TooltipRole});
    }
}

QString ForecastChartModel::tooltip(const Bar& bar) const {
    const QString month = LanguageManager::instance().monthLabel(bar.month.year, bar.month.month);
    // A gap is worded as having no figures, so that its stored 0 is not read as a quantity.
    switch (bar.kind) {
        case BarKind::Gap:
            return Words::tr("%1: no figures").arg(month);
        case BarKind::Month:
            return QStringLiteral("%1: %2").arg(month, formatQuantityString(unit_, bar.value));
        case BarKind::Forecast:
            return Words::tr("%1, forecast: %2 (80 %: %3 – %4)")
                .arg(month, formatQuantityString(unit_, bar.value), formatQuantityString(unit_, bar.low),
                     formatQuantityString(unit_, bar.high));
    }
    return {};
}
