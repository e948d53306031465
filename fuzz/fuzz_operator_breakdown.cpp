#include <cstddef>
#include <cstdint>

#include "features/consumption/models/operator_breakdown.h"
#include "fuzz_checks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    readOrReject([&] {
        const MonthlyOperatorBreakdown month = MonthlyOperatorBreakdown::fromJson(text);
        for (const ItemOperatorBreakdown& item : month.items()) {
            checkStatus(item.status());
            checkQuantity(item.quantity(), item.unit(), item.visit_count());
            for (const WeekOperatorBreakdown& week : item.weeks()) {
                checkQuantity(week.quantity(), week.unit(), 1);
                for (const OperatorComparison& comparison : week.operators()) {
                    // The name falls back to the id, so an operator with an id always has a name.
                    FUZZ_CHECK(comparison.operator_id().isEmpty() || !comparison.operator_name().isEmpty());
                    checkStatus(comparison.status());
                    checkQuantity(comparison.quantity(), comparison.unit(), comparison.visit_count());
                    FUZZ_CHECK(std::isfinite(comparison.quantity_per_visit()));
                    for (const OperatorMachineDetail& machine : comparison.machines()) {
                        checkStatus(machine.status());
                        checkQuantity(machine.quantity(), machine.unit(), machine.visit_count());
                    }
                }
            }
        }
    });
    return 0;
}
