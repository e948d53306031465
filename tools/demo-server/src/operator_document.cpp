/*
 * Writes a month's refills as one JSON text nested by item, week, operator, machine and day. The
 * refills are indexed under a packed key whose bit fields follow that nesting, so a level is a run
 * of entries sharing the key's upper bits, and the nested loops walk the index from front to back.
 * Statuses below the item level are judged against statistics taken over the whole item-week,
 * while the item's own status comes ready-made from the month data. The writer appends straight to
 * the result, so values must be computed before the point where they are written.
 */
#include "document_parts.h"
#include "documents.h"
#include "json_writer.h"
#include "refill_index.h"
#include "visit_stats.h"

namespace demo {

namespace {

// Key: item | week | operator | machine | day.
constexpr int kItemShift = 56;
// Item and week take 8 bits each, the operator 16, the machine 24 and the day the lowest 8. A
// value too wide for its field would spill into the one above and merge or split runs.
constexpr int kWeekShift = 48;
constexpr int kOperatorShift = 32;
constexpr int kMachineShift = 8;

// An id marked numeric goes out as a JSON number, and std::stoll throws if its text does not start
// with one. An operator without a name still gets the operator_name key, with null.
void writeOperatorIdentity(JsonWriter& w, const Operator& op) {
    w.key("operator_id");
    if (op.numericId) {
        w.integer(std::stoll(op.id));
    } else {
        w.string(op.id);
    }
    w.key("operator_name");
    if (op.name) {
        w.string(*op.name);
    } else {
        w.null();
    }
}

}  // namespace

std::string operatorDocument(const Company& company, const MonthData& data) {
    const std::vector<int> weekOfDay = weekIndexByDay(data);
    // The loops below need entries with equal upper bits to stand next to each other. Indexes must
    // not be negative: widened to 64 bits, a negative one would set all the bits above its own
    // field.
    const RefillIndex index(data, [&](const Refill& r) {
        return (static_cast<uint64_t>(r.item) << kItemShift) |
               (static_cast<uint64_t>(weekOfDay[r.day]) << kWeekShift) |
               (static_cast<uint64_t>(r.operatorIndex) << kOperatorShift) |
               (static_cast<uint64_t>(r.machine) << kMachineShift) | static_cast<uint64_t>(r.day);
    });
    const std::vector<std::string> dates = dateTexts(data);

    std::string out;
    // Only a size estimate to spare reallocations; the string still grows if the text is longer.
    out.reserve(index.size() * 300 + 4096);
    JsonWriter w(out);
    w.beginObject().field("year", data.year).field("month", data.month).key("items").beginArray();
    std::vector<Level> operatorLevels;
    // Items without refills have no run and so do not appear; an empty month gives an empty items
    // array.
    for (size_t itemBegin = 0; itemBegin < index.size();) {
        const size_t itemEnd = index.runEnd(itemBegin, index.size(), kItemShift);
        const int itemIndex = index.refill(itemBegin).item;
        const Item& item = company.items[itemIndex];
        const std::string& unit = data.itemUnits[itemIndex];
        const auto itemSum = index.sum(itemBegin, itemEnd);
        // The item's status was worked out from machine-week averages, but the week statuses below
        // come from operator averages. The two can differ: one over-dispensing machine may mark
        // the item elevated while its operator's average stays normal.
        w.beginObject()
            .field("item_name", item.name)
            .field("quantity", itemSum.quantity())
            .field("unit", unit)
            .field("visit_count", itemSum.visits)
            .field("status", levelText(data.itemLevels[itemIndex]))
            .key("weeks")
            .beginArray();
        for (size_t weekBegin = itemBegin; weekBegin < itemEnd;) {
            const size_t weekEnd = index.runEnd(weekBegin, itemEnd, kWeekShift);
            const auto weekSum = index.sum(weekBegin, weekEnd);
            std::vector<double> values = index.perVisitValues(weekBegin, weekEnd);
            // These statistics cover the visits of all operators in the item-week and serve as the
            // yardstick for both the operator and the machine statuses below.
            const VisitStats stats = computeVisitStats(values);
            operatorLevels.clear();
            Level weekLevel = Level::normal;
            // A first pass over the operators, because the week's status is the worst of theirs
            // and is written before them. The levels are kept for the second pass.
            for (size_t o = weekBegin; o < weekEnd;) {
                const size_t oEnd = index.runEnd(o, weekEnd, kOperatorShift);
                operatorLevels.push_back(levelOf(index.sum(o, oEnd).perVisit(), stats));
                weekLevel = worse(weekLevel, operatorLevels.back());
                o = oEnd;
            }
            // The key holds the position in data.weeks, not the ISO week number. For item 3 and
            // week index 2, the shift leaves 0x0302 and the mask drops the item, leaving 2.
            const int week = data.weeks[(index.key(weekBegin) >> kWeekShift) & 0xFF].week;
            w.beginObject()
                .field("week", week)
                .field("quantity", weekSum.quantity())
                .field("unit", unit)
                .field("visit_count", weekSum.visits)
                .field("status", levelText(weekLevel));
            writeStats(w, stats);
            w.key("operators").beginArray();
            // Counts along with the second pass, which must visit the same runs in the same order
            // as the first for the stored levels to match their operators.
            size_t operatorNumber = 0;
            for (size_t o = weekBegin; o < weekEnd;) {
                const size_t oEnd = index.runEnd(o, weekEnd, kOperatorShift);
                const auto oSum = index.sum(o, oEnd);
                w.beginObject();
                writeOperatorIdentity(w, company.operators[index.refill(o).operatorIndex]);
                w.field("quantity", oSum.quantity())
                    .field("unit", unit)
                    .field("visit_count", oSum.visits)
                    .field("quantity_per_visit", round2(oSum.perVisit()))
                    .field("status", levelText(operatorLevels[operatorNumber++]))
                    .key("machines")
                    .beginArray();
                for (size_t m = o; m < oEnd;) {
                    const size_t mEnd = index.runEnd(m, oEnd, kMachineShift);
                    const auto mSum = index.sum(m, mEnd);
                    const Machine& machine = company.machines[index.refill(m).machine];
                    w.beginObject()
                        .field("machine_type", company.machineTypes[machine.type].name)
                        .field("serial_number", machine.serialNumber)
                        .field("client_name", machine.clientName)
                        .field("location_name", machine.locationName)
                        .field("quantity", mSum.quantity())
                        .field("unit", unit)
                        .field("visit_count", mSum.visits)
                        .field("status", levelText(levelOf(mSum.perVisit(), stats)))
                        .key("days")
                        .beginArray();
                    // Machine-days here use the "totals" form; the machine-type document uses the
                    // flat form, so a client meets both shapes.
                    for (size_t i = m; i < mEnd; ++i) {
                        // One index entry is one refill, and a machine has at most one refill of
                        // an item a day, hence the fixed visit count of 1.
                        const Refill& r = index.refill(i);
                        w.beginObject()
                            .field("date", dates[r.day])
                            .key("totals")
                            .beginArray()
                            .beginObject()
                            .field("item_name", item.name)
                            .field("quantity", static_cast<double>(r.quantityMilli) / 1000.0)
                            .field("unit", unit)
                            .field("visit_count", 1)
                            .endObject()
                            .endArray()
                            .endObject();
                    }
                    w.endArray().endObject();
                    m = mEnd;
                }
                w.endArray().endObject();
                o = oEnd;
            }
            w.endArray().endObject();
            weekBegin = weekEnd;
        }
        w.endArray().endObject();
        itemBegin = itemEnd;
    }
    w.endArray().endObject();
    return out;
}

}  // namespace demo
