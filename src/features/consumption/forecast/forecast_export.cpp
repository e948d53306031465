/*
 * Turns the forecast rows into two tables, both in the order given: one typed for the CSV, with
 * fixed headers and raw numbers, the other ready to print, with translated headers and texts from
 * forecast_text. Both read the same rows and keep no state between calls. The CSV has a header
 * even without rows, while the printed table then stays wholly empty.
 */
#include "features/consumption/forecast/forecast_export.h"

#include "core/services/csv_export_service.h"

#include <QCoreApplication>

namespace {

// The view's texts, in one translation context: written as Words::tr("…") calls, which lupdate
// reads, so that the translations test knows every one of them.
struct Words {
    Q_DECLARE_TR_FUNCTIONS(Forecast)
};

constexpr int kSemiBold = 600;

// A missing figure becomes an empty text cell, not 0: a forecast of zero is a figure of its own
// and must stay distinct from no forecast.
CsvCell rounded(const std::optional<double>& value) {
    return value ? CsvCell{CsvExportService::round2(*value)} : CsvCell{QString()};
}

}  // namespace

TypedTable forecastTable(const std::vector<ForecastRow>& rows) {
    using enum ColumnType;
    // Literal names, not passed through tr(), so the CSV's columns read the same in every
    // language.
    CsvTable table{{QStringLiteral("item_name"), QStringLiteral("unit"), QStringLiteral("forecast"),
                    QStringLiteral("low_80"), QStringLiteral("high_80"), QStringLiteral("history_months"),
                    QStringLiteral("actual")}};
    for (const ForecastRow& row : rows) {
        const IngredientForecast& ingredient = row.ingredient;
        const std::optional<Forecast>& forecast = ingredient.forecast;
        // Without a forecast the unit falls back to last month's, and to an empty text when that
        // month or its unit is absent.
        const QString unit = forecast               ? forecast->unit
                             : ingredient.lastMonth ? ingredient.lastMonth->unit.value_or(QString())
                                                    : QString();
        // Cells follow the header's order. Without a forecast the three figures are empty but
        // history_months is 0.
        table.push_back({ingredient.itemName, unit,
                         rounded(forecast ? std::optional(forecast->expected) : std::nullopt),
                         rounded(forecast ? std::optional(forecast->low80) : std::nullopt),
                         rounded(forecast ? std::optional(forecast->high80) : std::nullopt),
                         std::int64_t{forecast ? forecast->historyMonths : 0},
                         rounded(actualInForecastUnit(ingredient))});
    }
    // One type for each of the seven columns, in the header's order: a column added or moved must
    // change the header, the row and this list alike.
    return {std::move(table), {text, text, number, number, number, number, number}};
}

GridTable forecastReportTable(const std::vector<ForecastRow>& rows) {
    GridTable table;
    if (rows.empty()) {
        return table;
    }
    // The interval's ends in columns of their own: a printed column is as narrow as the others.
    table.rows.push_back(
        {{labelCell(Words::tr("Ingredient"), kSemiBold), figureCell(Words::tr("Expected"), kSemiBold),
          figureCell(Words::tr("Low (80 %)"), kSemiBold), figureCell(Words::tr("High (80 %)"), kSemiBold),
          figureCell(Words::tr("Last month"), kSemiBold), figureCell(Words::tr("Last year"), kSemiBold),
          figureCell(Words::tr("Actual"), kSemiBold)},
         GridStyle::RowShade::Header,
         false,
         {}});
    QString category;
    for (std::size_t index = 0; index < rows.size(); ++index) {
        const ForecastRow& row = rows[index];
        // A heading is due where the category differs from the row before, so rows must come
        // grouped: A, A, B gives two headings, but A, B, A would give three. The test for index 0
        // gives the first row its heading even when its category is empty, as `category` is at the
        // start.
        if (index == 0 || row.category != category) {
            category = row.category;
            // Six empty figures fill the heading up to the header's seven cells.
            table.rows.push_back({{labelCell(category, kSemiBold), figureCell({}), figureCell({}),
                                   figureCell({}), figureCell({}), figureCell({}), figureCell({})},
                                  GridStyle::RowShade::Total,
                                  false,
                                  {}});
        }
        const IngredientForecast& ingredient = row.ingredient;
        table.rows.push_back(
            {{labelCell(ingredient.itemName), figureCell(forecast_text::expected(ingredient)),
              figureCell(forecast_text::low(ingredient)), figureCell(forecast_text::high(ingredient)),
              figureCell(forecast_text::quantity(ingredient.lastMonth)),
              figureCell(forecast_text::quantity(ingredient.sameMonthLastYear)),
              figureCell(forecast_text::quantity(ingredient.actual))},
             GridStyle::RowShade::None,
             false,
             {}});
    }
    return table;
}
