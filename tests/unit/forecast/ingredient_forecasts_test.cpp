/*
 * Runs forecastIngredients on an invented history of 24 months and checks what it keeps for each
 * ingredient, then hands the results to forecastTable to check the CSV's figure for the actual.
 * monthOf builds one month, inputOf calls a test's lambda once per month and gathers the results,
 * and find picks one ingredient out of the answer. A month's place in the history matters
 * throughout: index 0 is April 2023, index 12 April 2024 and index 23 March 2025, which makes
 * April 2025 the month forecast.
 */
#include "features/consumption/forecast/ingredient_forecasts.h"
#include "features/consumption/forecast/forecast_export.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>

namespace {

// A month of the back office with each ingredient's total on its first working day.
std::shared_ptr<const MonthIngredients> monthOf(Period period,
                                                const std::map<QString, std::pair<double, QString>>& items) {
    MonthIngredients month{period, {}};
    QDate day(period.year, period.month, 1);
    // Qt numbers Saturday 6 and Sunday 7, so a weekend start moves on to Monday: 1 June 2024, a
    // Saturday, gives 3 June.
    while (day.dayOfWeek() > 5) {
        day = day.addDays(1);
    }
    for (const auto& [name, figure] : items) {
        // The pair holds the total first and the unit second, the reverse of IngredientMonth's
        // order. The single day carries the whole total.
        month.items[name] = IngredientMonth{figure.second, figure.first, {{day, figure.first}}};
    }
    return std::make_shared<const MonthIngredients>(std::move(month));
}

// The 24 months up to March 2025, oldest first, each made by `make` (null for a month not served).
ForecastInput inputOf(const std::function<std::shared_ptr<const MonthIngredients>(Period, int)>& make) {
    ForecastInput input;
    input.month = {2025, 3};
    input.today = QDate(2025, 6, 10);
    for (int index = 0; index < ForecastInput::kHistoryMonths; ++index) {
        const QDate day = QDate(2023, 4, 1).addMonths(index);
        // A null month is pushed too, which keeps each index tied to its month.
        input.months.push_back(make({day.year(), day.month()}, index));
    }
    return input;
}

// The pointer leads into the caller's vector, so it is good only while that vector lives; it is
// null when no name matches.
const IngredientForecast* find(const std::vector<IngredientForecast>& forecasts, const char* name) {
    for (const IngredientForecast& forecast : forecasts) {
        if (forecast.itemName == QString::fromUtf8(name)) {
            return &forecast;
        }
    }
    return nullptr;
}

TEST(IngredientForecastsTest, ListsTheIngredientsOfTheLastThreeMonthsWithTheirGapsAndZeros) {
    const ForecastInput input = inputOf([](Period p, int index) -> std::shared_ptr<const MonthIngredients> {
        if (index == 5) {
            return nullptr;  // not served
        }
        std::map<QString, std::pair<double, QString>> items{
            {QStringLiteral("Café"), {1000.0 + index, QStringLiteral("g")}}};
        if (index < 10) {
            items[QStringLiteral("Chicorée")] = {50.0, QStringLiteral("g")};  // stopped long ago
        }
        // Milk starts in April 2024 (12), skips February 2025 (22) and changes unit from December
        // 2024 (20) on. 2000 mL and 2 L are the same amount, so only the unit differs.
        if (index >= 12 && index != 22) {
            items[QStringLiteral("Lait")] = {index >= 20 ? 2.0 : 2000.0,
                                             index >= 20 ? QStringLiteral("L") : QStringLiteral("mL")};
        }
        return monthOf(p, items);
    });
    const std::vector<IngredientForecast> forecasts = forecastIngredients(input);
    // The last three months are indexes 21 to 23. Chicorée ends at 9 and drops out, while Lait
    // stays in despite its gap at 22.
    ASSERT_EQ(forecasts.size(), 2u) << "Chicorée is not refilled any more";
    EXPECT_EQ(find(forecasts, "Chicorée"), nullptr);

    const IngredientForecast& coffee = *find(forecasts, "Café");
    ASSERT_TRUE(coffee.forecast.has_value());
    EXPECT_EQ(coffee.forecast->historyMonths, 23) << "the month not served is left out";
    EXPECT_FALSE(coffee.history[5].has_value());
    EXPECT_EQ(coffee.history[23], 1023.0);
    EXPECT_EQ(coffee.lastMonth, (MonthQuantity{1023.0, QStringLiteral("g")}));
    EXPECT_EQ(coffee.sameMonthLastYear, (MonthQuantity{1012.0, QStringLiteral("g")})) << "April 2024";
    EXPECT_FALSE(coffee.actual.has_value()) << "April 2025 was not read";

    // Milk came in millilitres, then litres; it was not refilled in February 2025.
    const IngredientForecast& milk = *find(forecasts, "Lait");
    ASSERT_TRUE(milk.forecast.has_value());
    EXPECT_EQ(milk.forecast->unit, QStringLiteral("L"));
    // Indexes 12 to 23 make 12 months, the zero of February 2025 included.
    EXPECT_EQ(milk.forecast->historyMonths, 12) << "from its first month on";
    for (int index = 0; index < 12; ++index) {
        EXPECT_FALSE(milk.history[static_cast<std::size_t>(index)].has_value()) << index;
    }
    EXPECT_EQ(milk.history[12], 2.0) << "2000 mL in the forecast's unit";
    EXPECT_EQ(milk.history[22], 0.0) << "a month read without it is a zero";
    EXPECT_EQ(milk.sameMonthLastYear, (MonthQuantity{2000.0, QStringLiteral("mL")}))
        << "as the back office gave it";
}

// Once the month forecast is over, its figure is the actual, in the forecast's unit for the CSV; an
// ingredient it lacks was not refilled.
TEST(IngredientForecastsTest, TheActualIsTheMonthForecastOnceOverAndTheCsvGivesItInTheForecastsUnit) {
    ForecastInput input = inputOf([](Period p, int) {
        return monthOf(p, {{QStringLiteral("Café"), {1500.0, QStringLiteral("g")}},
                           {QStringLiteral("Sucre"), {80.0, QStringLiteral("g")}}});
    });
    input.next = monthOf({2025, 4}, {{QStringLiteral("Café"), {1.6, QStringLiteral("kg")}}});
    const std::vector<IngredientForecast> forecasts = forecastIngredients(input);
    const IngredientForecast& coffee = *find(forecasts, "Café");
    // The actual keeps the unit of the month it came from; the conversion shows only in the CSV.
    EXPECT_EQ(coffee.actual, (MonthQuantity{1.6, QStringLiteral("kg")}));
    EXPECT_EQ(find(forecasts, "Sucre")->actual, (MonthQuantity{0.0, QStringLiteral("g")}));

    const CsvTable rows =
        forecastTable({{QString(), QString(), coffee}, {QString(), QString(), *find(forecasts, "Sucre")}})
            .rows;
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[1][0], CsvCell{QStringLiteral("Café")});
    EXPECT_EQ(rows[1][1], CsvCell{QStringLiteral("g")});
    // Column 6 holds the actual: 1.6 kg becomes 1600 g, because the history is in grams.
    EXPECT_EQ(rows[1][6], CsvCell{1600.0});
    EXPECT_EQ(rows[2][6], CsvCell{0.0});

    input.next = nullptr;
    // The vector returned by forecastIngredients lives until the end of this whole expression, so
    // the pointer from find still holds while the table is built.
    EXPECT_EQ(forecastTable({{QString(), QString(), *find(forecastIngredients(input), "Café")}}).rows[1][6],
              CsvCell{QString()})
        << "empty until the month is over";
}

}  // namespace
