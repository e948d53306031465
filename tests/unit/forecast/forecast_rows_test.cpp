#include "features/consumption/forecast/forecast_rows.h"
#include "features/consumption/forecast/forecast_list_model.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<IngredientForecast> forecastsOf(const std::vector<const char*>& names) {
    std::vector<IngredientForecast> forecasts;
    for (const char* name : names) {
        IngredientForecast forecast;
        forecast.itemName = QString::fromUtf8(name);
        forecasts.push_back(forecast);
    }
    return forecasts;
}

// "category: ingredient" for each row, in order.
std::vector<std::string> layout(const std::vector<ForecastRow>& rows) {
    std::vector<std::string> lines;
    for (const ForecastRow& row : rows) {
        lines.push_back((row.category + QStringLiteral(": ") + row.ingredient.itemName).toStdString());
    }
    return lines;
}

// The categories heading the list's rows, as it shows them.
std::vector<std::string> headings(const ForecastListModel& model) {
    std::vector<std::string> shown;
    for (int row = 0; row < model.rowCount(); ++row) {
        const QModelIndex index = model.index(row);
        if (model.data(index, ForecastListModel::FirstOfCategoryRole).toBool()) {
            shown.push_back(model.data(index, ForecastListModel::CategoryRole).toString().toStdString());
        }
    }
    return shown;
}

// An ingredient whose item has no category, one whose category the list lacks and one the items do not
// name each make a group titled Autres in the panel; the forecast lists them under one heading, last.
TEST(ForecastRows, IngredientsOfNoKnownCategoryShareOneAutresGroupLast) {
    const std::vector<Category> categories = Category::listFromJson(R"([
        {"category_id": "coffee", "category_name": "Café", "category_icon": "☕"},
        {"category_id": "tea", "category_name": "Thés", "category_icon": "🍵"}
    ])");
    const ItemsByName items = indexItemsByName(ItemWithCategory::listFromJson(R"([
        {"item_id": "1", "name": "Espresso", "category_id": "coffee"},
        {"item_id": "2", "name": "Thé vert", "category_id": "tea"},
        {"item_id": "3", "name": "Soupe", "category_id": null},
        {"item_id": "4", "name": "Citron givré", "category_id": "seasonal"},
        {"item_id": "5", "name": "Arabica", "category_id": "coffee"}
    ])"));
    const std::vector<ForecastRow> rows = forecastRowsInPanelOrder(
        forecastsOf({"Thé vert", "Soupe", "Espresso", "Citron givré", "Bouillon", "Arabica"}), items,
        categories);
    EXPECT_EQ(layout(rows),
              (std::vector<std::string>{"Café: Arabica", "Café: Espresso", "Thés: Thé vert",
                                        "Autres: Bouillon", "Autres: Citron givré", "Autres: Soupe"}));
    EXPECT_EQ(rows.back().categoryIcon, QStringLiteral("📦"));

    ForecastListModel model;
    model.setRows(rows);
    EXPECT_EQ(headings(model), (std::vector<std::string>{"Café", "Thés", "Autres"}));
}

}  // namespace
