/*
 * Steps through calendar months, carrying over at the year's ends.
 */
#include "core/utils/period.h"

namespace period {

Period containing(QDate day) {
    return {day.year(), day.month()};
}

Period previous(Period p) {
    // January 2025 goes back to December 2024.
    return p.month == 1 ? Period{p.year - 1, 12} : Period{p.year, p.month - 1};
}

bool isCurrentOrLater(Period p, QDate today) {
    return p.year > today.year() || (p.year == today.year() && p.month >= today.month());
}

Period next(Period p, QDate today) {
    // Stops forward steps at today's month; later periods also stay put.
    if (isCurrentOrLater(p, today)) {
        return p;
    }
    return p.month == 12 ? Period{p.year + 1, 1} : Period{p.year, p.month + 1};
}

}  // namespace period
