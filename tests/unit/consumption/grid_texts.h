#pragma once

#include "features/consumption/grids/grid_table.h"

#include <QStringList>
#include <string>
#include <vector>

// A grid's texts, row by row, cells joined by "|": what a reader sees, for comparing in one line.
inline std::vector<std::string> gridTexts(const GridTable& grid) {
    std::vector<std::string> rows;
    for (const GridRow& row : grid.rows) {
        QStringList cells;
        for (const GridCell& cell : row.cells) {
            cells << cell.text;
        }
        rows.push_back(cells.join(u'|').toStdString());
    }
    return rows;
}
