#pragma once

// Properties every successful read must have, checked on whatever the fuzzer feeds in.

#include <QString>
#include <cmath>
#include <cstdlib>
#include <exception>
#include <optional>
#include <string_view>

#include "core/json/json_read_error.h"
#include "core/utils/quantity_formatter.h"
#include "core/utils/status_level.h"

#define FUZZ_CHECK(condition) \
    do {                      \
        if (!(condition)) {   \
            std::abort();     \
        }                     \
    } while (false)

// Runs a reader: it either returns records or throws JsonReadError with a useful text, nothing else.
template <typename Read>
void readOrReject(Read read) {
    try {
        read();
    } catch (const JsonReadError& error) {
        FUZZ_CHECK(std::string_view(error.what()).find(": ") != std::string_view::npos);
        FUZZ_CHECK(!error.reason().empty());
    }
}

// Every quantity a document can carry goes through the formatting the screens use.
inline void checkQuantity(double quantity, const std::optional<QString>& unit, std::int64_t visits) {
    FUZZ_CHECK(std::isfinite(quantity));
    const FormattedQuantity shown = formatQuantityWithUnit(unit, quantity);
    FUZZ_CHECK(!shown.number.isEmpty());
    // The unit as received (an empty one stays empty), "-" without one, or grams shown in kilograms.
    FUZZ_CHECK(unit ? (shown.unit == *unit || shown.unit == QLatin1String("kg"))
                    : shown.unit == QLatin1String("-"));
    // The text is the value to one decimal (or in kilograms, to one decimal of those).
    bool ok = false;
    const double parsed = shown.number.toDouble(&ok);
    FUZZ_CHECK(ok);
    const bool kilograms = shown.unit == QLatin1String("kg") && (!unit || *unit != QLatin1String("kg"));
    const double expected = kilograms ? quantity / 1000 : quantity;
    FUZZ_CHECK(std::fabs(parsed - expected) <= 0.05 + std::fabs(expected) * 1e-15);
    const FormattedQuantity average = formatAvgPerVisit(visits, unit, quantity);
    FUZZ_CHECK(!average.number.isEmpty());
}

inline void checkStatus(const QString& status) {
    FUZZ_CHECK(hasAnomaly(status) == (isElevated(status) || isCritical(status)));
    FUZZ_CHECK(statusLevelOf(status) == (isCritical(status)   ? StatusLevel::critical
                                         : isElevated(status) ? StatusLevel::elevated
                                                              : StatusLevel::normal));
}
