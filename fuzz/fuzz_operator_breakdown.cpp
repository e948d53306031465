#include <cstddef>
#include <cstdint>

#include "fuzz_checks.h"
#include "services/documents/operator_breakdown.h"
#include "services/documents/operator_month_stream.h"

#include <string>

namespace {

// The ingredients' names, or the failure's text; malformed texts may name another malformation.
std::string outcome(std::string names, const JsonReadError* error) {
    if (!error) {
        return names;
    }
    const std::string text = error->what();
    return text.rfind("(top level): malformed JSON (", 0) == 0 ? "malformed" : "failed: " + text;
}

std::string wholeRead(std::string_view text) {
    try {
        std::string names;
        const MonthlyOperatorBreakdown month = MonthlyOperatorBreakdown::fromJson(text);
        for (const ItemOperatorBreakdown& item : month.items()) {
            names += item.item_name().toStdString() + '\n';
        }
        return outcome(names, nullptr);
    } catch (const JsonReadError& error) {
        return outcome({}, &error);
    }
}

// The text in pieces of `piece` bytes, as a month arriving over the network is read.
std::string streamedRead(std::string_view text, std::size_t piece, OperatorMonthStream::Machines machines) {
    std::string names;
    OperatorMonthStream stream(
        {[&] { names.clear(); },
         [&](const ItemOperatorBreakdown& item) { names += item.item_name().toStdString() + '\n'; }},
        machines);
    try {
        for (std::size_t from = 0; from < text.size(); from += piece) {
            stream.append(text.substr(from, piece));
        }
        stream.finish();
        return outcome(names, nullptr);
    } catch (const JsonReadError& error) {
        return outcome({}, &error);
    }
}

}  // namespace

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
    // Read as it arrives, in pieces of any size, the text gives what the whole read gives.
    const std::string whole = wholeRead(text);
    const std::size_t piece = size > 0 ? 1 + data[0] % 97 : 1;
    FUZZ_CHECK(streamedRead(text, piece, OperatorMonthStream::Machines::Kept) == whole);
    FUZZ_CHECK(streamedRead(text, size + 1, OperatorMonthStream::Machines::Dropped) == whole);
    return 0;
}
