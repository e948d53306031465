#pragma once

#include "company.h"
#include "office_calendar.h"

namespace demo {

// The regular shape of the trade, every year alike: how much of a working day's visits a day of each
// kind sees, the months' seasons, and a steady growth of the fleet's business.

// A working day 1; weekends and public holidays about a tenth of it.
double dayWeight(DayKind kind);

// The month's visits against an ordinary month of March 2025: the season (August about half, July and
// December lower) times a growth of 1 % a month.
double monthLoad(int year, int month);

// What the season does to how often an ingredient is refilled on a visit: hot chocolate and milk
// drinks are drunk more in winter, less in summer; 1 for the others.
double itemSeason(const Item& item, int month);

}  // namespace demo
