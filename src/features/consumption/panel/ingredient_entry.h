#pragma once

#include <QString>
#include <cstdint>
#include <optional>

// One ingredient's month figures as a tile of the ingredient panel shows them, whichever analysis
// the figures come from.
struct IngredientEntry {
    QString item_name;
    double quantity = 0.0;
    std::optional<QString> unit;
    std::int64_t visit_count = 0;
    // The level the tile's marker shows; "normal" (no marker) for the overview.
    QString status = QStringLiteral("normal");
    // Appended to the tile's second line (" · 2 types"); the same in every language.
    QString suffix;
};
