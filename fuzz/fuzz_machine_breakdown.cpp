/*
 * Reads arbitrary bytes as a monthly machine breakdown and, when the read succeeds, walks items,
 * machine types, weeks and machines, checking statuses and quantities at the levels that carry
 * them. A rejected document is a normal outcome, provided its error text passes readOrReject.
 */
#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "fuzz_checks.h"
#include "services/documents/machine_breakdown.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    readOrReject([&] {
        // Parsed inside the lambda so that a JsonReadError reaches the handler in readOrReject;
        // another exception type would escape and end the run.
        const MonthlyMachineBreakdown month = MonthlyMachineBreakdown::fromJson(text);
        for (const ItemMachineBreakdown& item : month.items()) {
            checkStatus(item.status());
            checkQuantity(item.quantity(), item.unit(), item.visit_count());
            for (const MachineTypeBreakdown& type : item.machine_types()) {
                checkQuantity(type.quantity(), type.unit(), type.visit_count());
                // Checks one direction only: a critical row needs a critical week, so a type
                // without weeks must not be critical.
                FUZZ_CHECK(rowStatusLevel(type.weeks()) != StatusLevel::critical ||
                           std::any_of(type.weeks().begin(), type.weeks().end(),
                                       [](const WeekMachineBreakdown& week) { return week.isCritical(); }));
                for (const WeekMachineBreakdown& week : type.weeks()) {
                    checkStatus(week.status());
                    checkQuantity(week.quantity(), week.unit(), week.visit_count());
                    if (week.stats()) {
                        // Thresholds are formatted in the week's unit, with 1 as the visit count
                        // for the average.
                        checkQuantity(week.stats()->threshold_elevated(), week.unit(), 1);
                        checkQuantity(week.stats()->threshold_critical(), week.unit(), 1);
                    }
                    for (const MachineDetail& machine : week.machines()) {
                        checkStatus(machine.status());
                        checkQuantity(machine.quantity(), machine.unit(), machine.visit_count());
                    }
                }
            }
        }
    });
    return 0;
}
