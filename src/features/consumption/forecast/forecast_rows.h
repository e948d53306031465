#pragma once

#include "features/consumption/forecast/ingredient_forecasts.h"
#include "features/consumption/panel/ingredient_panel.h"

#include <QLocale>
#include <QString>
#include <vector>

// The forecasts as the view lists them and its exports lay them out: grouped by category in the
// ingredient panel's order, each figure formatted by the quantity rule.

struct ForecastRow {
    QString category;
    QString categoryIcon;
    IngredientForecast ingredient;
};

// Grouped and ordered as buildLeftPanel groups and orders the month's ingredients, except that the
// ingredients of no known category (no category, one the categories lack, no reference item) make one
// group titled Autres, last, by name.
std::vector<ForecastRow> forecastRowsInPanelOrder(const std::vector<IngredientForecast>& forecasts,
                                                  const ItemsByName& itemsByName,
                                                  const std::vector<Category>& categories);

namespace forecast_text {

// "12.5 kg"; empty without a forecast.
QString expected(const IngredientForecast& ingredient);
// "10.1 kg – 14.2 kg", each end by the quantity rule; empty without a forecast.
QString interval(const IngredientForecast& ingredient);
// Each end of the interval by the quantity rule; empty without a forecast.
QString low(const IngredientForecast& ingredient);
QString high(const IngredientForecast& ingredient);
// A month's figure by the quantity rule; empty for a month the back office does not have.
QString quantity(const std::optional<MonthQuantity>& quantity);

}  // namespace forecast_text

// The actual in the forecast's unit (as given without a forecast), for the exports; none until the
// month is over, or where its unit is of another kind.
std::optional<double> actualInForecastUnit(const IngredientForecast& ingredient);
