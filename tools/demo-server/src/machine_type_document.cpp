/*
 * Writes one month's refills as nested JSON: item, machine type, week, machine, day. Each refill
 * gets a 64-bit key with these five numbers packed from the high bits down, and the loops rely on
 * the index presenting the refills in key order. Refills that agree in the upper part of the key
 * then form one consecutive run, so each loop takes the run of its level, writes its sums and
 * hands the range to the loop inside.
 */
#include "document_parts.h"
#include "documents.h"
#include "json_writer.h"
#include "refill_index.h"
#include "visit_stats.h"

namespace demo {

namespace {

// Key: item | machine type | week | machine | day.
constexpr int kItemShift = 56;
// Item, type, week and day have 8 bits each and the machine has 32. A value wider than its field
// would spill into the field above and mix up the groups, so indexes must stay below 256 outside
// the machine field.
constexpr int kTypeShift = 48;
constexpr int kWeekShift = 40;
constexpr int kMachineShift = 8;

}  // namespace

std::string machineTypeDocument(const Company& company, const MonthData& data) {
    const std::vector<int> weekOfDay = weekIndexByDay(data);
    // Item 2, type 1, week index 3, machine 5 and day 17 give 0x0201030000000511. Shifted right by
    // kWeekShift this is 0x020103, the same for every refill of that item, type and week.
    const RefillIndex index(data, [&](const Refill& r) {
        return (static_cast<uint64_t>(r.item) << kItemShift) |
               (static_cast<uint64_t>(company.machines[r.machine].type) << kTypeShift) |
               (static_cast<uint64_t>(weekOfDay[r.day]) << kWeekShift) |
               (static_cast<uint64_t>(r.machine) << kMachineShift) | static_cast<uint64_t>(r.day);
    });
    const std::vector<std::string> dates = dateTexts(data);

    std::string out;
    // A rough size to avoid regrowing the string; a low guess costs only a reallocation.
    out.reserve(index.size() * 200 + 4096);
    JsonWriter w(out);
    w.beginObject().field("year", data.year).field("month", data.month).key("items").beginArray();
    std::vector<Level> machineLevels;
    // An item without refills has no run and does not appear; a month without refills gives an
    // empty "items" array.
    for (size_t itemBegin = 0; itemBegin < index.size();) {
        const size_t itemEnd = index.runEnd(itemBegin, index.size(), kItemShift);
        const int itemIndex = index.refill(itemBegin).item;
        const Item& item = company.items[itemIndex];
        // The item's unit and status come ready from the month data; the status is not derived
        // from the week levels below.
        const std::string& unit = data.itemUnits[itemIndex];
        const auto itemSum = index.sum(itemBegin, itemEnd);
        w.beginObject()
            .field("item_name", item.name)
            .field("quantity", itemSum.quantity())
            .field("unit", unit)
            .field("visit_count", itemSum.visits)
            .field("status", levelText(data.itemLevels[itemIndex]))
            .key("machine_types")
            .beginArray();
        for (size_t typeBegin = itemBegin; typeBegin < itemEnd;) {
            const size_t typeEnd = index.runEnd(typeBegin, itemEnd, kTypeShift);
            const auto typeSum = index.sum(typeBegin, typeEnd);
            // All refills in the run share the machine type, so the first one's machine can name
            // it.
            const MachineType& type =
                company.machineTypes[company.machines[index.refill(typeBegin).machine].type];
            w.beginObject()
                .field("machine_type", type.name)
                .field("quantity", typeSum.quantity())
                .field("unit", unit)
                .field("visit_count", typeSum.visits)
                .key("weeks")
                .beginArray();
            for (size_t weekBegin = typeBegin; weekBegin < typeEnd;) {
                const size_t weekEnd = index.runEnd(weekBegin, typeEnd, kWeekShift);
                const auto weekSum = index.sum(weekBegin, weekEnd);
                std::vector<double> values = index.perVisitValues(weekBegin, weekEnd);
                const VisitStats stats = computeVisitStats(values);
                // The writer can only append, and the week's status stands before its machines. So
                // a first pass grades each machine by its per-visit figure against the week's
                // statistics and keeps the worst level; a second pass writes them.
                machineLevels.clear();
                Level weekLevel = Level::normal;
                for (size_t m = weekBegin; m < weekEnd;) {
                    const size_t mEnd = index.runEnd(m, weekEnd, kMachineShift);
                    machineLevels.push_back(levelOf(index.sum(m, mEnd).perVisit(), stats));
                    weekLevel = worse(weekLevel, machineLevels.back());
                    m = mEnd;
                }
                // The mask drops the item and type bits: 0x020103 & 0xFF is 3, an index into
                // weeks, whose entry holds the week number to write.
                const int week = data.weeks[(index.key(weekBegin) >> kWeekShift) & 0xFF].week;
                w.beginObject()
                    .field("week", week)
                    .field("quantity", weekSum.quantity())
                    .field("unit", unit)
                    .field("visit_count", weekSum.visits)
                    .field("status", levelText(weekLevel));
                writeStats(w, stats);
                w.key("machines").beginArray();
                // Counts along with the second pass. Both passes must cut the same runs in the
                // same order, or a machine would get another one's level.
                size_t machineNumber = 0;
                for (size_t m = weekBegin; m < weekEnd;) {
                    const size_t mEnd = index.runEnd(m, weekEnd, kMachineShift);
                    const auto mSum = index.sum(m, mEnd);
                    const Machine& machine = company.machines[index.refill(m).machine];
                    w.beginObject()
                        .field("serial_number", machine.serialNumber)
                        .field("client_name", machine.clientName)
                        .field("location_name", machine.locationName)
                        .field("quantity", mSum.quantity())
                        .field("unit", unit)
                        .field("visit_count", mSum.visits)
                        .field("status", levelText(machineLevels[machineNumber++]))
                        .key("days")
                        .beginArray();
                    // Each refill becomes its own entry and counts as one visit, with no merging
                    // by date. Quantities are held in thousandths: 1500 is written as 1.5.
                    for (size_t i = m; i < mEnd; ++i) {
                        const Refill& r = index.refill(i);
                        w.beginObject()
                            .field("date", dates[r.day])
                            .field("quantity", static_cast<double>(r.quantityMilli) / 1000.0)
                            .field("unit", unit)
                            .field("visit_count", 1)
                            .endObject();
                    }
                    w.endArray().endObject();
                    m = mEnd;
                }
                w.endArray().endObject();
                weekBegin = weekEnd;
            }
            w.endArray().endObject();
            typeBegin = typeEnd;
        }
        w.endArray().endObject();
        itemBegin = itemEnd;
    }
    w.endArray().endObject();
    return out;
}

}  // namespace demo
