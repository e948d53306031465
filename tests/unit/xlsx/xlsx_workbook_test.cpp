// Workbooks read back by a spreadsheet application: the CSV's cells with their types, texts that look
// like formulas left as texts, the header alone for an empty month, and the sheet about the export.

#include "core/xlsx/xlsx_workbook.h"
#include "core/services/csv_export_service.h"
#include "features/consumption/views/consumption_overview_view.h"
#include "features/consumption/views/machine_type_view.h"
#include "features/consumption/views/operator_view.h"
#include "services/documents/machine_breakdown.h"
#include "services/documents/operator_breakdown.h"
#include "services/documents/tally.h"
#include "support/spreadsheet_reader.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <cmath>
#include <limits>

namespace {

// Fixes the sheet names "Table" and "About" that the tests look up afterwards. The export time
// carries 30 seconds on purpose: the sheet about the export is expected to show it to the minute.
WorkbookContent contentOf(TypedTable table) {
    return {QStringLiteral("Table"),
            std::move(table),
            QStringLiteral("About"),
            {{QStringLiteral("View"), QStringLiteral("Analysis by Operator")},
             {QStringLiteral("Month"), QStringLiteral("February 2026")},
             {QStringLiteral("Exported"), QDateTime(QDate(2026, 3, 1), QTime(14, 5, 30))}}};
}

// Writes each workbook into `folder` under its name and reads them all back in one run.
std::vector<SheetsByName> writeAndReadBack(const QTemporaryDir& folder,
                                           const std::vector<std::pair<QString, QByteArray>>& workbooks) {
    // The paths keep the order of `workbooks`, and the tests rely on getting the sheets back in
    // that order.
    QStringList paths;
    for (const auto& [name, bytes] : workbooks) {
        QFile file(folder.filePath(name + QStringLiteral(".xlsx")));
        // EXPECT rather than ASSERT, because ASSERT returns without a value and this function has
        // one to return. The file is closed at the end of each round, so its bytes are on disk
        // before the reader opens it.
        EXPECT_TRUE(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size());
        paths << file.fileName();
    }
    return readWithSpreadsheet(paths);
}

// Gathers a row's flags so that one comparison covers the whole row and a failure prints all of
// them.
std::vector<bool> textFlags(const std::vector<SheetCell>& row) {
    std::vector<bool> flags;
    for (const SheetCell& cell : row) {
        flags.push_back(cell.isText);
    }
    return flags;
}

TEST(XlsxWorkbook, TheSpreadsheetReadsTheCsvCellsWithTheirTypes) {
    using enum ColumnType;
    // The first row is the header, and the types at the end apply by position to the rows below
    // it. Each column mixes values that fit its type with some that do not: the date column holds
    // real days, but also "TOTAL", "W9" and February 30.
    const TypedTable table{
        {
            {QStringLiteral("Name"), QStringLiteral("Day"), QStringLiteral("Quantity"),
             QStringLiteral("Visits"), QStringLiteral("Note")},
            {QStringLiteral("Zoé Lefèvre, \"Café\""), QStringLiteral("2026-02-03"), 12.0, std::int64_t{7},
             QStringLiteral("12")},
            {QStringLiteral("=1+2"), QStringLiteral("TOTAL"), 1.25, std::int64_t{0},
             QStringLiteral("+33 6 12")},
            {QStringLiteral("@SUM(A1:A3)"), QStringLiteral("W9"), 0.1, std::int64_t{-3},
             QStringLiteral("=HYPERLINK(\"http://example.invalid\")")},
            {QStringLiteral("-2"), QStringLiteral("2026-02-30"), 1234567.89, std::int64_t{1000000},
             QStringLiteral("-A1")},
            {QStringLiteral("Crème brûlée"), QString(), QString(), std::int64_t{2}, QString()},
            {QStringLiteral("NaN"), QStringLiteral("2025-12-31"), std::numeric_limits<double>::quiet_NaN(),
             std::int64_t{1}, QStringLiteral("0042")},
        },
        {text, date, number, number, text}};
    QTemporaryDir folder;
    const std::vector<SheetsByName> read =
        writeAndReadBack(folder, {{QStringLiteral("typed"), xlsxWorkbook(contentOf(table))}});
    ASSERT_EQ(read.size(), 1u);
    ASSERT_EQ(read[0].size(), 2u) << "the table and the sheet about it";
    const SheetRows& sheet = read[0].at(QStringLiteral("Table"));
    // The CSV text of the same rows is the yardstick, so workbook and CSV cannot drift apart
    // unnoticed.
    expectSameCells(sheet, csvText(table.rows));
    // Has to stop the test on failure, since the checks below index the rows directly.
    ASSERT_EQ(sheet.size(), table.rows.size());

    // The same decimals as the CSV, and no formula evaluated: each text as written.
    EXPECT_EQ(sheet[1][2].text, QStringLiteral("12.0"));
    EXPECT_EQ(sheet[2][2].text, QStringLiteral("1.25"));
    EXPECT_EQ(sheet[4][2].text, QStringLiteral("1234567.89"));
    // Row 0 is the header, so this is the second row of data. Had the cell been taken as a
    // formula, it would read 3.
    EXPECT_EQ(sheet[2][0].text, QStringLiteral("=1+2"));
    EXPECT_EQ(sheet[3][4].text, QStringLiteral("=HYPERLINK(\"http://example.invalid\")"));

    // Which cells hold text: a real date is a date, an impossible one text; a real that is not a
    // number is the CSV's text; an empty cell is empty.
    const std::vector<std::vector<bool>> isText = {
        {true, true, true, true, true},   {true, false, false, false, true},
        {true, true, false, false, true}, {true, true, false, false, true},
        {true, true, false, false, true}, {true, false, false, false, false},
        {true, false, true, false, true},
    };
    // In the text column even "12" and "0042" must come back as text; read as a number, the latter
    // would lose its zeros. The header is text in all columns, including those typed as date or
    // number.
    for (std::size_t r = 0; r < isText.size(); ++r) {
        EXPECT_EQ(textFlags(sheet[r]), isText[r]) << "row " << r;
    }
}

TEST(XlsxWorkbook, TheAboutSheetNamesTheViewTheMonthAndTheTime) {
    QTemporaryDir folder;
    const std::vector<SheetsByName> read = writeAndReadBack(
        folder, {{QStringLiteral("about"),
                  xlsxWorkbook(contentOf({{{QStringLiteral("Name")}}, {ColumnType::text}}))}});
    ASSERT_EQ(read.size(), 1u);
    // The flag beside each text says whether the cell holds text. The export time is the one that
    // does not: 14:05:30 is stored as a date with a time and shown as 14:05.
    const SheetRows expected = {
        {{QStringLiteral("View"), true}, {QStringLiteral("Analysis by Operator"), true}},
        {{QStringLiteral("Month"), true}, {QStringLiteral("February 2026"), true}},
        {{QStringLiteral("Exported"), true}, {QStringLiteral("2026-03-01 14:05"), false}},
    };
    ASSERT_TRUE(read[0].contains(QStringLiteral("About")));
    EXPECT_EQ(read[0].at(QStringLiteral("About")), expected);
}

TEST(XlsxWorkbook, AnEmptyMonthIsTheHeaderAlone) {
    // Each view's table is built from a month without any entries, one parsed from JSON and two
    // default-constructed. The tables are kept because their CSV text is compared with the sheets
    // further down.
    const std::vector<std::pair<QString, TypedTable>> views = {
        {QStringLiteral("consumption"), consumptionOverviewTypedTable(MonthlyBreakdown::fromJson(
                                            R"({"year": 2025, "month": 3, "totals": [], "weeks": []})"))},
        {QStringLiteral("machine_type"), machineTypeTypedTable(MonthlyMachineBreakdown())},
        {QStringLiteral("operator"), operatorTypedTable(MonthlyOperatorBreakdown())},
    };
    std::vector<std::pair<QString, QByteArray>> workbooks;
    for (const auto& [name, table] : views) {
        workbooks.emplace_back(name, xlsxWorkbook(contentOf(table)));
    }
    QTemporaryDir folder;
    const std::vector<SheetsByName> read = writeAndReadBack(folder, workbooks);
    // The loop below pairs read[v] with views[v], so a missing workbook has to end the test here.
    ASSERT_EQ(read.size(), views.size());
    for (std::size_t v = 0; v < views.size(); ++v) {
        SCOPED_TRACE(views[v].first.toStdString());
        ASSERT_TRUE(read[v].contains(QStringLiteral("Table")));
        const SheetRows& sheet = read[v].at(QStringLiteral("Table"));
        // Exactly one row, which the CSV comparison then shows to be that view's own header.
        ASSERT_EQ(sheet.size(), 1u);
        expectSameCells(sheet, csvText(views[v].second.rows));
    }
}

TEST(XlsxWorkbook, FormulaLookingNamesOfAMonthStayText) {
    // The names begin with =, @, - and +, the signs with which a spreadsheet may start a formula.
    const auto month = MonthlyOperatorBreakdown::fromJson(R"json({"year": 2026, "month": 2, "items": [
        {"item_name": "=1+2", "weeks": [{"week": 6, "operators": [
            {"operator_id": "a", "operator_name": "@SUM(A1)", "quantity": 1.5, "unit": "kg", "visit_count": 3,
             "quantity_per_visit": 0.5, "machines": [
                {"machine_type": "-T1", "serial_number": "+33", "client_name": "=HYPERLINK(\"x\")",
                 "quantity": 1.5, "unit": "kg", "visit_count": 3}]}]}]}]})json");
    const TypedTable table = operatorTypedTable(month);
    QTemporaryDir folder;
    const std::vector<SheetsByName> read =
        writeAndReadBack(folder, {{QStringLiteral("formulas"), xlsxWorkbook(contentOf(table))}});
    ASSERT_EQ(read.size(), 1u);
    const SheetRows& sheet = read[0].at(QStringLiteral("Table"));
    expectSameCells(sheet, csvText(table.rows));
    // One item, one week, one operator and one machine give the header, a row for the operator and
    // a row for its machine.
    ASSERT_EQ(sheet.size(), 3u);
    // The five cells that hold those names: the item and the operator in row 1, then the machine's
    // type, serial number and client in row 2. The serial number "+33" would otherwise turn into
    // the number 33.
    for (const auto& [row, column] :
         {std::pair(1, 0), std::pair(1, 2), std::pair(2, 3), std::pair(2, 4), std::pair(2, 5)}) {
        EXPECT_TRUE(sheet[row][column].isText) << sheet[row][column].text.toStdString();
    }
}

TEST(XlsxWorkbook, WhatAWorkbookCannotHoldIsAnError) {
    using enum ColumnType;
    // The first table has two columns but a row with one cell. The second has a text of 40,000
    // characters, above the 32,767 that a spreadsheet cell can hold.
    const std::vector<std::pair<const char*, TypedTable>> cases = {
        {"a row shorter than the columns",
         {{{QStringLiteral("A"), QStringLiteral("B")}, {QStringLiteral("a")}}, {text, text}}},
        {"a text longer than a cell holds", {{{QStringLiteral("A")}, {QString(40000, u'x')}}, {text}}},
    };
    for (const auto& [name, table] : cases) {
        SCOPED_TRACE(name);
        // Any exception will do; what counts is that no workbook comes back with a cell missing or
        // a text cut.
        EXPECT_ANY_THROW(xlsxWorkbook(contentOf(table)));
    }
}

}  // namespace
