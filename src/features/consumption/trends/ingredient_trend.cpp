#include "features/consumption/trends/ingredient_trend.h"

#include "core/utils/unit_scale.h"
#include "l10n/language_manager.h"
#include "services/month_source.h"

IngredientTrend::IngredientTrend(QObject* parent) : QObject(parent) {
    connect(&LanguageManager::instance(), &LanguageManager::languageChanged, this, &IngredientTrend::rebuild);
}

void IngredientTrend::show(const std::optional<QString>& itemName, int year, int month) {
    itemName_ = itemName;
    const bool fetched = !months_.empty() && months_.back().year == year && months_.back().month == month;
    if (itemName && !fetched && source_) {
        const LoadGuard::Ticket ticket = guard_.begin();
        months_ = twelveMonthsEnding(year, month);
        totals_.assign(months_.size(), nullptr);
        // Newest first: the month shown and the one before make the change line, and the cache
        // serves its callers in the order they came.
        for (std::size_t index = months_.size(); index-- > 0;) {
            fetchMonth(index, ticket);
        }
    }
    rebuild();
}

void IngredientTrend::reset() {
    guard_.invalidate();
    itemName_.reset();
    months_.clear();
    totals_.clear();
    rebuild();
}

void IngredientTrend::chooseMonth(int index) {
    if (index >= 0 && index < static_cast<int>(months_.size())) {
        const TrendMonth& chosen = months_[static_cast<std::size_t>(index)];
        emit monthChosen(chosen.year, chosen.month);
    }
}

QCoro::Task<> IngredientTrend::fetchMonth(std::size_t index, LoadGuard::Ticket ticket) {
    const int year = months_[index].year;
    const int month = months_[index].month;
    const MonthSource::Answer<MonthSource::Totals> answer = co_await source_->monthTotals(year, month, ticket);
    // A stale ticket: this trend moved on to another month, or its view is gone with it.
    if (!ticket.current()) {
        co_return;
    }
    switch (answer.outcome) {
        case MonthSource::Outcome::value:
            months_[index].state = TrendMonth::State::figures;
            totals_[index] = answer.value;
            break;
        case MonthSource::Outcome::notFound:
            months_[index].state = TrendMonth::State::notFound;
            break;
        case MonthSource::Outcome::failed:
            months_[index].state = TrendMonth::State::failed;
            break;
        case MonthSource::Outcome::skipped:
            co_return;
    }
    rebuild();
}

void IngredientTrend::rebuild() {
    change_.reset();
    if (!itemName_ || months_.empty()) {
        chart_.setBars({});
        scale_.clear();
        emit changed();
        return;
    }
    // The ingredient's figures per month, in its unit as the latest month that lists it gives it: a
    // month counted in grams beside one in kilograms is brought to the latest one's unit.
    std::vector<TrendMonth> figures = months_;
    std::vector<std::optional<QString>> units(months_.size());
    std::vector<bool> listed(months_.size(), false);
    std::optional<QString> unit;
    for (std::size_t index = 0; index < months_.size(); ++index) {
        if (!totals_[index]) {
            continue;
        }
        if (const ItemTotal* total = findItemTotal(*totals_[index], *itemName_)) {
            figures[index].quantity = total->quantity();
            figures[index].visits = total->visit_count();
            units[index] = total->unit();
            listed[index] = true;
            unit = total->unit();
        }
    }
    const UnitScale latest = unitScale(unit.value_or(QString()));
    for (std::size_t index = 0; index < months_.size(); ++index) {
        const UnitScale own = unitScale(units[index].value_or(QString()));
        if (listed[index] && own.sameKindAs(latest) && own.toBase != latest.toBase) {
            figures[index].quantity *= own.toBase / latest.toBase;
        }
    }
    chart_.setBars(buildTrendBars(figures, unit, TrendTexts::active()));
    scale_ = trendScale(figures, unit);

    const std::size_t shown = months_.size() - 1;
    const std::size_t before = shown - 1;
    const TrendMonth::State previousState = months_[before].state;
    // Without the month itself, or while the month before is unknown, there is nothing to compare.
    if (months_[shown].state == TrendMonth::State::figures && previousState != TrendMonth::State::loading &&
        previousState != TrendMonth::State::failed) {
        const std::optional<double> previous = previousState == TrendMonth::State::figures && listed[before]
                                                   ? std::optional(figures[before].quantity)
                                                   : std::nullopt;
        change_ = monthChange(unit, figures[shown].quantity, previous, months_[before].year,
                              months_[before].month, MonthChangeWords::active());
    }
    emit changed();
}
