/*
 * Builds the tables that turn a day number into its date text or week index, and writes a week's
 * statistics as one JSON member.
 */
#include "document_parts.h"

#include "civil_date.h"

namespace demo {

std::vector<std::string> dateTexts(const MonthData& data) {
    // One slot more than the month has days, so that the day number is the index itself; slot 0
    // stays an empty string.
    std::vector<std::string> texts(static_cast<size_t>(data.lastDay) + 1);
    for (int d = 1; d <= data.lastDay; ++d) {
        texts[d] = formatDate({data.year, data.month, d});
    }
    return texts;
}

void writeStats(JsonWriter& w, const VisitStats& s) {
    w.key("stats")
        .beginObject()
        .field("mean_per_visit", s.mean)
        .field("median_per_visit", s.median)
        .field("std_dev", s.stdDev)
        .field("threshold_elevated", s.thresholdElevated)
        .field("threshold_critical", s.thresholdCritical)
        .endObject();
}

std::vector<int> weekIndexByDay(const MonthData& data) {
    std::vector<int> weekOfDay(static_cast<size_t>(data.lastDay) + 1, 0);
    for (int d = 1; d <= data.lastDay; ++d) {
        weekOfDay[d] = data.weekIndexOfDay(d);
    }
    return weekOfDay;
}

}  // namespace demo
