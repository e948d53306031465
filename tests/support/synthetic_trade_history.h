#pragma once

#include "features/consumption/forecast/month_series.h"

#include <QString>
#include <cstdint>
#include <functional>
#include <vector>

// Histories shaped like the trade's, for the forecast's tests and backtest: offices that work on
// weekdays, a yearly pattern, growth, and the accidents of real histories.

// A month whose working days each carry `perWorkingDay`, Saturdays and Sundays or public holidays
// (French calendar) their share of it; `noise`, if given, multiplies each day.
SeriesMonth calendarMonth(int year, int month, double perWorkingDay, const QString& unit,
                          const std::function<double()>& noise = {}, double saturdayShare = 0.12,
                          double sundayShare = 0.08);

struct SyntheticIngredient {
    QString name;
    MonthSeries series;
    int firstMonth = 0;  // the month it appears, from 0
};

struct TradeHistoryOptions {
    std::uint32_t seed = 1;
    int months = 30;
    int startYear = 2023;
    int startMonth = 1;
};

// The company's ingredients, all growing about 1 % a month with a yearly pattern (August about half,
// July and December lower, chocolate and milk higher in winter) and 6.5 % of noise a day:
//  - coffee beans, whose unit changes from g to kg at month 20 (figures divided by 1000);
//  - milk in litres;
//  - chocolate;
//  - sugar, whose month 17 (a June when starting in January) is doubled by a one-off event;
//  - cups, a client lost at month 21 taking 30 % of them for good;
//  - tea, introduced for the last 6 months.
// Deterministic for a seed.
std::vector<SyntheticIngredient> syntheticTradeHistory(const TradeHistoryOptions& options);
