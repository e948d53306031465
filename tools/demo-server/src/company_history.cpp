#include "company_history.h"

#include <cmath>
#include <map>
#include <string_view>

#include "company.h"
#include "random.h"

namespace demo {

namespace {

int itemNamed(const Company& c, std::string_view name) {
    for (size_t i = 0; i < c.items.size(); ++i) {
        if (c.items[i].name == name) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

const std::string kKilograms = "kg";

}  // namespace

CompanyHistory historyOf(const Company& c) {
    CompanyHistory h;
    const uint64_t bits = hashOf({c.seed, 0x5709});
    const auto pick = [&](int shift, int64_t first, int64_t choices) {
        return first + static_cast<int64_t>((bits >> shift) % static_cast<uint64_t>(choices));
    };

    // A loss the fleet's figures show without hiding its growth: the client nearest a tenth of the
    // machines (the larger, then the first, on a tie); in the large fleets, the largest.
    std::map<int, int> machinesOf;
    for (const Machine& machine : c.machines) {
        ++machinesOf[machine.client];
    }
    const double tenth = static_cast<double>(c.machines.size()) / 10.0;
    int chosen = 0;
    for (const auto& [client, count] : machinesOf) {
        const double gap = std::fabs(count - tenth);
        const double chosenGap = std::fabs(chosen - tenth);
        if (h.lostClient < 0 || gap < chosenGap || (gap == chosenGap && count > chosen)) {
            chosen = count;
            h.lostClient = client;
        }
    }
    h.lostFrom = pick(0, monthNumber(2025, 3), 3);
    h.unitItem = itemNamed(c, "Lait en poudre");
    h.unitFrom = pick(8, monthNumber(2025, 5), 3);
    h.lateItem = itemNamed(c, "Chai Latte Mix");
    h.lateFrom = pick(16, monthNumber(2025, 8), 3);
    // A month of full working weeks between ordinary ones, so that the fair stands out of both.
    h.eventMonth = (bits >> 24) % 2 ? monthNumber(2025, 10) : monthNumber(2025, 6);
    for (const char* name : {"Café en grains", "Gobelets"}) {
        h.eventItems |= 1u << itemNamed(c, name);
    }
    return h;
}

const std::string& unitIn(const Company& company, int item, int64_t month) {
    const CompanyHistory& h = company.history;
    return item == h.unitItem && month >= h.unitFrom ? kKilograms : company.items[item].unit;
}

const std::string& currentUnit(const Company& company, int item) {
    return item == company.history.unitItem ? kKilograms : company.items[item].unit;
}

int64_t unitDivisor(const Company& company, int item, int64_t month) {
    const CompanyHistory& h = company.history;
    return item == h.unitItem && month >= h.unitFrom ? 1000 : 1;
}

}  // namespace demo
