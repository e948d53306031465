#pragma once

#include "features/consumption/grids/status_presentation.h"

#include <QString>
#include <cstdint>
#include <vector>

// A grid of an analysis view as it is drawn: rows of cells with their text and style. The grids
// are built by pure functions from the records; `GridModel` shows them.

// The words of the analysis grids, in the active language.
struct AnalysisGridTexts {
    QString weekPrefix;  // "W" or "S"
    QString total;
    QString visits;
};

struct GridCell {
    QString text;
    int fontWeight = 400;
    bool alignRight = true;
    GridStyle::FigureColor colorRole = GridStyle::FigureColor::DefaultText;
    // The row's status marker, drawn before the text of a label cell.
    StatusDots marker;
    // A figure the user can click to choose it.
    bool clickable = false;
    bool operator==(const GridCell&) const = default;
};

// A text cell on the left (a row's label) and a figure on the right, unstyled otherwise.
inline GridCell labelCell(const QString& text, int weight = 400) {
    return GridCell{text, weight, false, GridStyle::FigureColor::DefaultText, {}, false};
}
inline GridCell figureCell(const QString& text, int weight = 400) {
    return GridCell{text, weight, true, GridStyle::FigureColor::DefaultText, {}, false};
}

struct GridRow {
    std::vector<GridCell> cells;
    GridStyle::RowShade shade = GridStyle::RowShade::None;
    // Highlighted as the row of the chosen cell.
    bool highlighted = false;
    // What choosing one of the row's figures names (a machine type, an operator id); empty for none.
    QString key;
};

// The least width of a figure column; the label column takes what its widest label needs.
inline constexpr int kFigureColumnWidth = 70;

struct GridTable {
    std::vector<GridRow> rows;
    // The width under which the grid scrolls horizontally.
    int minimumWidth = 0;
    // How many of the last columns stay in view while the others scroll sideways (a week grid's
    // total and visits); the first column, the rows' labels, always does.
    int pinnedEndColumns = 0;
    // The week of each figure column of a week grid, left to right.
    std::vector<std::int64_t> weeks;

    int columnCount() const { return rows.empty() ? 0 : static_cast<int>(rows.front().cells.size()); }
};
