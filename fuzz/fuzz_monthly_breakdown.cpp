/*
 * Feeds arbitrary bytes to MonthlyBreakdown::fromJson and, when a month comes out, applies the
 * same checks to the item totals of the month, of its weeks and of their days.
 */
#include <cstddef>
#include <cstdint>

#include "fuzz_checks.h"
#include "services/documents/tally.h"

namespace {

void checkTotals(const std::vector<ItemTotal>& totals) {
    for (const ItemTotal& total : totals) {
        // A unit may be absent, but one that is there must not be null.
        FUZZ_CHECK(total.unit() == std::nullopt || !total.unit()->isNull());
        checkQuantity(total.quantity(), total.unit(), total.visit_count());
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    readOrReject([&] {
        const MonthlyBreakdown month = MonthlyBreakdown::fromJson(text);
        checkTotals(month.totals());
        for (const WeekBreakdown& week : month.weeks()) {
            checkTotals(week.totals());
            for (const DayBreakdown& day : week.days()) {
                checkTotals(day.totals());
            }
        }
    });
    return 0;
}
