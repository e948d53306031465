#pragma once

// Reading of a week's thresholds, which both breakdowns carry in the same shape. Internal to the
// model readers: it brings in simdjson.

#include "core/json/json_reader.h"

struct ConsumptionStatsJson {
    double threshold_elevated = 0.0;
    double threshold_critical = 0.0;

    // The thresholds are kept; the other statistics are type-checked and dropped.
    static ConsumptionStatsJson read(json::Reader& r, const json::Object& object) {
        ConsumptionStatsJson stats;
        json::Reader::forEachField(object, [&](std::string_view key, const json::Value& field) {
            if (json::keyIs(key, "threshold_elevated")) {
                stats.threshold_elevated = r.numberOr(field, key, 0.0);
            } else if (json::keyIs(key, "threshold_critical")) {
                stats.threshold_critical = r.numberOr(field, key, 0.0);
            } else if (json::keyIs(key, "mean_per_visit") || json::keyIs(key, "median_per_visit") ||
                       json::keyIs(key, "std_dev")) {
                r.numberOr(field, key, 0.0);  // checked only
            } else {
                r.skip(field, key);
            }
        });
        return stats;
    }
};
