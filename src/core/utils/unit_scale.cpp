/*
 * Looks a unit up in a short table of mass and volume units after trimming and lower-casing it.
 */
#include "core/utils/unit_scale.h"

#include <array>

namespace {

struct KnownUnit {
    const char* name;  // lower case
    const char* base;
    double toBase;
};

constexpr std::array<KnownUnit, 7> kKnownUnits = {{
    {"mg", "g", 0.001},
    {"g", "g", 1.0},
    {"kg", "g", 1000.0},
    {"ml", "mL", 1.0},
    {"cl", "mL", 10.0},
    {"dl", "mL", 100.0},
    {"l", "mL", 1000.0},
}};

}  // namespace

UnitScale unitScale(const QString& unit) {
    const QString lower = unit.trimmed().toLower();
    for (const KnownUnit& known : kKnownUnits) {
        if (lower == QLatin1String(known.name)) {
            return {QString::fromLatin1(known.base), known.toBase};
        }
    }
    // The base is the cleaned text, so " Pcs" and "pcs" are of the same kind; an empty unit gets
    // an empty base.
    return {lower, 1.0};
}
