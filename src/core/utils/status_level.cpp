/*
 * Recognises two status texts by exact comparison; the anomaly test and the level both build on
 * those two comparisons, so they cannot disagree about a text.
 */
#include "core/utils/status_level.h"

bool isElevated(QStringView status) {
    return status == QLatin1String("elevated");
}

bool isCritical(QStringView status) {
    return status == QLatin1String("critical");
}

bool hasAnomaly(QStringView status) {
    return isElevated(status) || isCritical(status);
}

StatusLevel statusLevelOf(QStringView status) {
    if (isCritical(status)) {
        return StatusLevel::critical;
    }
    if (isElevated(status)) {
        return StatusLevel::elevated;
    }
    return StatusLevel::normal;
}
