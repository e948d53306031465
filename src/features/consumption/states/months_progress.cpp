/*
 * Builds the translated progress text, capped so that seven of seven never reads month 8.
 */
#include "features/consumption/states/months_progress.h"

#include <QCoreApplication>
#include <algorithm>

QString MonthsProgress::text() const {
    return QCoreApplication::translate("MonthView", "Reading month %1 of %2")
        .arg(std::min(done_ + 1, toRead_))
        .arg(toRead_);
}
