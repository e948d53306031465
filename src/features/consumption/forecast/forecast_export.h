#pragma once

#include "core/xlsx/typed_table.h"
#include "features/consumption/forecast/forecast_rows.h"
#include "features/consumption/grids/grid_table.h"

#include <vector>

// The forecasts as their exports lay them out, in the panel's order.

// The CSV's rows, header first: item_name, unit, forecast, low_80, high_80, history_months, actual;
// reals rounded as every export rounds them, the forecast's cells empty where there is none and
// `actual` empty until the month is over.
TypedTable forecastTable(const std::vector<ForecastRow>& rows);

// The printed table, in the active language: each category's heading, then its ingredients with the
// forecast, the ends of its 80 % interval, last month, the same month a year before and the actual.
// Empty without rows.
GridTable forecastReportTable(const std::vector<ForecastRow>& rows);
