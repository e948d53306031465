/*
 * Adds up a month's refills and writes them as one JSON document, with totals for the month, each
 * week and each day. consumptionDocument first tallies the refills by day and item, then sums the
 * days into weeks and the month, and last walks the same tables to write them out. The tables are
 * flat vectors with one row per period and one column per item, so writeTotals can be given a
 * pointer to the start of a row.
 */
#include <vector>

#include "civil_date.h"
#include "documents.h"
#include "json_writer.h"

namespace demo {

namespace {

struct Tally {
    int64_t quantityMilli = 0;
    int64_t visits = 0;
};

// tallies must point at one full row, company.items.size() entries long. Items without visits are
// left out, so a day without refills gets an empty totals array.
void writeTotals(JsonWriter& w, const Company& company, const MonthData& data, const Tally* tallies) {
    w.key("totals").beginArray();
    for (size_t i = 0; i < company.items.size(); ++i) {
        if (tallies[i].visits == 0) {
            continue;
        }
        w.beginObject()
            .field("item_name", company.items[i].name)
            .field("quantity", static_cast<double>(tallies[i].quantityMilli) / 1000.0)
            .field("unit", data.itemUnits[i])
            .field("visit_count", tallies[i].visits)
            .endObject();
    }
    w.endArray();
}

}  // namespace

std::string consumptionDocument(const Company& company, const MonthData& data) {
    const size_t items = company.items.size();
    // Day tallies, summed into weeks and the month in integers so that the levels agree exactly.
    std::vector<Tally> days((static_cast<size_t>(data.lastDay) + 1) * items);
    // With 30 items, day 2 and item 5 land at index 2 * 30 + 5 = 65. A day above data.lastDay
    // would fall outside the table.
    for (const Refill& r : data.refills) {
        Tally& t = days[static_cast<size_t>(r.day) * items + static_cast<size_t>(r.item)];
        t.quantityMilli += r.quantityMilli;
        ++t.visits;
    }
    std::vector<Tally> weeks(data.weeks.size() * items);
    std::vector<Tally> month(items);
    // The month is summed through the weeks, so a day counts once for each span that holds it. The
    // spans must cover the month without overlapping, or the levels would disagree.
    for (size_t wk = 0; wk < data.weeks.size(); ++wk) {
        for (int d = data.weeks[wk].firstDay; d <= data.weeks[wk].lastDay; ++d) {
            for (size_t i = 0; i < items; ++i) {
                const Tally& t = days[static_cast<size_t>(d) * items + i];
                weeks[wk * items + i].quantityMilli += t.quantityMilli;
                weeks[wk * items + i].visits += t.visits;
                month[i].quantityMilli += t.quantityMilli;
                month[i].visits += t.visits;
            }
        }
    }

    std::string out;
    JsonWriter w(out);
    w.beginObject().field("year", data.year).field("month", data.month);
    writeTotals(w, company, data, month.data());
    w.key("weeks").beginArray();
    for (size_t wk = 0; wk < data.weeks.size(); ++wk) {
        const WeekSpan& span = data.weeks[wk];
        w.beginObject().field("week", span.week);
        writeTotals(w, company, data, &weeks[wk * items]);
        w.key("days").beginArray();
        for (int d = span.firstDay; d <= span.lastDay; ++d) {
            w.beginObject().field("date", formatDate({data.year, data.month, d}));
            writeTotals(w, company, data, &days[static_cast<size_t>(d) * items]);
            w.endObject();
        }
        w.endArray().endObject();
    }
    w.endArray().endObject();
    return out;
}

}  // namespace demo
