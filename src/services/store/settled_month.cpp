/*
 * Decides from dates alone whether a fetched month can still change.
 */
#include "services/store/settled_month.h"

#include <QDate>
#include <QTime>

namespace {

constexpr int kLateRefillDays = 10;

}  // namespace

bool isSettled(int year, int month, const QDateTime& fetchedAt) {
    const QDate first(year, month, 1);
    if (!first.isValid() || !fetchedAt.isValid()) {
        return false;
    }
    // For January 2024 the end is 1 February, so fetches from 11 February 00:00 UTC count.
    const QDateTime end(first.addMonths(1), QTime(0, 0), Qt::UTC);
    return fetchedAt.toUTC() >= end.addDays(kLateRefillDays);
}
