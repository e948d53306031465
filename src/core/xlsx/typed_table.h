#pragma once

#include "core/csv/csv_table.h"

#include <vector>

// What a column of an exported table holds, for a format that keeps types (a workbook); the CSV
// ignores it.
enum class ColumnType {
    text,
    // Whole numbers (visits) shown without decimals, reals with the decimals of their CSV text.
    number,
    // "yyyy-MM-dd" texts are dates; any other text in the column ("TOTAL", "W10") stays text.
    date,
};

// The rows a CSV export writes, header first, with one type per column.
struct TypedTable {
    CsvTable rows;
    std::vector<ColumnType> columns;
};
