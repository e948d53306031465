#pragma once

#include "features/consumption/unusual/refill_figures.h"
#include "services/documents/operator_breakdown.h"

// A month already read whole, reduced as the application reduces one read as it arrives: the reference
// the tests hold the reading as it arrives to.
inline MonthFigures reduceOperatorMonth(const MonthlyOperatorBreakdown& month) {
    MonthFiguresBuilder builder;
    for (const ItemOperatorBreakdown& item : month.items()) {
        builder.add(item);
    }
    return builder.take();
}
