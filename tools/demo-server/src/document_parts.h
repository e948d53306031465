#pragma once

#include <string>
#include <vector>

#include "json_writer.h"
#include "month_data.h"
#include "visit_stats.h"

namespace demo {

// "yyyy-MM-dd" of every day of the month, by day number.
std::vector<std::string> dateTexts(const MonthData& data);
// The "stats" member of a week.
void writeStats(JsonWriter& w, const VisitStats& s);
// Week index (into MonthData::weeks) by day number.
std::vector<int> weekIndexByDay(const MonthData& data);

}  // namespace demo
