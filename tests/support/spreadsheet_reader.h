#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <map>
#include <vector>

// Workbooks as a spreadsheet application sees them: LibreOffice, headless, in a throw-away profile
// and home of its own (tests may run side by side).

// A cell as the application shows it, and whether it holds text (rather than a number or a date).
struct SheetCell {
    QString text;
    bool isText = false;
    bool operator==(const SheetCell&) const = default;
};
using SheetRows = std::vector<std::vector<SheetCell>>;
// A workbook's sheets by name.
using SheetsByName = std::map<QString, SheetRows>;

// Every sheet of each workbook, read in one run of the application: each is written as UTF-8 CSV,
// cells as shown, every text cell quoted. A workbook the application could not read has no sheets.
std::vector<SheetsByName> readWithSpreadsheet(const QStringList& workbookPaths);

// CSV text as rows of cells; a quoted cell counts as text.
SheetRows parseCsv(const QByteArray& text);

// The sheet holds the CSV's cells, row by row: the same texts, numbers equal as numbers (the CSV's
// "12.0" is the sheet's 12), dates as the CSV writes them. Reports each difference to the test.
void expectSameCells(const SheetRows& sheet, const QByteArray& csv);

// Each workbook printed to PDF by the application, beside it in `folder`, and its pages as PNG
// images ("NAME-1.png"), to look at.
void pictureWithSpreadsheet(const QStringList& workbookPaths, const QString& folder);
