#pragma once

#include <QString>

// How a unit of the back office compares with its kin: quantities of one ingredient come in grams one
// month and kilograms the next, and are only comparable in one base unit.
struct UnitScale {
    QString base;   // "g", "mL", or the unit itself (lower case) when it has no kin ("pcs")
    double toBase;  // one of the unit in the base unit: 1000 for "kg"

    bool sameKindAs(const UnitScale& other) const { return base == other.base; }
};

// Mass (mg, g, kg) to grams, volume (mL, cl, dl, L) to millilitres, compared case-insensitively;
// any other unit, or none, counts as its own base.
UnitScale unitScale(const QString& unit);
