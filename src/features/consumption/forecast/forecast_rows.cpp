#include "features/consumption/forecast/forecast_rows.h"

#include "core/utils/quantity_formatter.h"
#include "core/utils/unit_scale.h"

#include <QHash>
#include <algorithm>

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
    // The panel keeps a group per category id, so that an item without a category, one whose category
    // the list lacks and one the items do not name are three groups titled Autres, the first of them
    // sorted first. The list heads its rows by the category's title: those become one group, last.
    const auto known = [&categories](const QString& key) {
        return std::any_of(categories.begin(), categories.end(),
                           [&key](const Category& category) { return category.category_id() == key; });
    };
    std::vector<ForecastRow> rows;
    std::vector<ForecastRow> others;
    rows.reserve(forecasts.size());
    for (const CategorySection& section : buildLeftPanel(entries, itemsByName, categories)) {
        std::vector<ForecastRow>& into = known(section.key) ? rows : others;
        for (const IngredientEntry& entry : section.items) {
            into.push_back({section.category_name, section.category_icon, *byName.value(entry.item_name)});
        }
    }
    // By name as within any group: code units, no locale.
    std::stable_sort(others.begin(), others.end(), [](const ForecastRow& a, const ForecastRow& b) {
        return a.ingredient.itemName < b.ingredient.itemName;
    });
    rows.insert(rows.end(), others.begin(), others.end());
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
