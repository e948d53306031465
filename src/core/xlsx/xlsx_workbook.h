#pragma once

#include "core/xlsx/typed_table.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <variant>
#include <vector>

// A line of a workbook's description sheet: a label in bold and its value.
struct WorkbookAboutLine {
    QString label;
    std::variant<QString, QDateTime> value;
};

// What a workbook holds: the table on its first sheet, a description on a second one. Sheet names
// longer than a workbook allows are cut.
struct WorkbookContent {
    QString tableSheetName;
    TypedTable table;
    QString aboutSheetName;
    std::vector<WorkbookAboutLine> about;
};

// The content as an .xlsx workbook. Every cell is a value, never a formula: a text starting with "="
// stays that text. Cells follow their column's type where they fit it (a number in a number column, an
// ISO date in a date column) and are otherwise written as the CSV writes them; an empty text is an
// empty cell. The header row is bold and frozen, each column about as wide as its widest text.
// std::runtime_error when the workbook cannot be made (a text past a cell's limit, too many rows).
QByteArray xlsxWorkbook(const WorkbookContent& content);
