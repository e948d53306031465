#include "features/consumption/forecast/forecast_rows.h"

#include "core/utils/quantity_formatter.h"
#include "core/utils/unit_scale.h"

#include <QHash>

std::vector<ForecastRow> forecastRowsInPanelOrder(const std::vector<IngredientForecast>& forecasts,
                                                  const ItemsByName& itemsByName,
                                                  const std::vector<Category>& categories) {
    std::vector<IngredientEntry> entries;
    QHash<QString, const IngredientForecast*> byName;
    for (const IngredientForecast& forecast : forecasts) {
        IngredientEntry entry;
        entry.item_name = forecast.itemName;
        entries.push_back(std::move(entry));
        byName.insert(forecast.itemName, &forecast);
    }
    std::vector<ForecastRow> rows;
    rows.reserve(forecasts.size());
    for (const CategorySection& section : buildLeftPanel(entries, itemsByName, categories)) {
        for (const IngredientEntry& entry : section.items) {
            rows.push_back({section.category_name, section.category_icon, *byName.value(entry.item_name)});
        }
    }
    return rows;
}

namespace forecast_text {

QString expected(const IngredientForecast& ingredient) {
    return ingredient.forecast
               ? formatQuantityString(ingredient.forecast->unit, ingredient.forecast->expected)
               : QString();
}

QString interval(const IngredientForecast& ingredient) {
    return ingredient.forecast ? low(ingredient) + QStringLiteral(" – ") + high(ingredient) : QString();
}

QString low(const IngredientForecast& ingredient) {
    return ingredient.forecast ? formatQuantityString(ingredient.forecast->unit, ingredient.forecast->low80)
                               : QString();
}

QString high(const IngredientForecast& ingredient) {
    return ingredient.forecast ? formatQuantityString(ingredient.forecast->unit, ingredient.forecast->high80)
                               : QString();
}

QString quantity(const std::optional<MonthQuantity>& quantity) {
    return quantity ? formatQuantityString(quantity->unit, quantity->quantity) : QString();
}

}  // namespace forecast_text

std::optional<double> actualInForecastUnit(const IngredientForecast& ingredient) {
    if (!ingredient.actual) {
        return std::nullopt;
    }
    if (!ingredient.forecast) {
        return ingredient.actual->quantity;
    }
    const UnitScale from = unitScale(ingredient.actual->unit.value_or(QString()));
    const UnitScale to = unitScale(ingredient.forecast->unit);
    if (!from.sameKindAs(to)) {
        return std::nullopt;
    }
    return ingredient.actual->quantity * from.toBase / to.toBase;
}
