/*
 * Checks which signals GridModel sends when one table replaces another, since a view relies on
 * them to stay in step with the model. Each case sets a first table, attaches the signal spies,
 * sets a second table, then compares the signals and the final contents with what the case
 * expects. A second test follows one model through several tables with empty ones between them,
 * where the column count changes without a reset.
 */
#include "features/consumption/grids/grid_model.h"

#include <gtest/gtest.h>
#include <QAbstractItemModelTester>
#include <QSignalSpy>

#include <functional>

namespace {

// A heading and one row per label, each with two weeks of figures.
GridTable table(const std::vector<QString>& labels, const QString& firstWeek = QStringLiteral("W10")) {
    // Figures are built from the label ("A 1", "A 2"), so each cell shows which row and column it
    // belongs to, and renaming a label changes its whole row.
    GridTable t;
    t.rows.push_back({{labelCell({}), figureCell(firstWeek), figureCell(QStringLiteral("W11"))},
                      GridStyle::RowShade::Header,
                      false,
                      {}});
    for (const QString& label : labels) {
        t.rows.push_back({{labelCell(label), figureCell(label + QStringLiteral(" 1")),
                           figureCell(label + QStringLiteral(" 2"))},
                          GridStyle::RowShade::None,
                          false,
                          label});
    }
    return t;
}

// What one change of table must cause. The test reads inserted and removed as yes or no, and works
// out the exact row range from the sizes of the two tables.
struct UpdateCase {
    const char* name;
    GridTable before;
    std::function<GridTable()> after;
    bool reset;
    int inserted;      // rows added at the end
    int removed;       // rows taken from the end
    int firstChanged;  // -1: no data changed
    int lastChanged;
    bool measures;
};

TEST(GridModelUpdates, AGridWithTheSameColumnsIsRewrittenInPlaceAndTheViewToldExactlyWhat) {
    const std::vector<QString> abc = {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")};
    // The lambdas hold abc by reference and run in the loop below, so abc has to outlive them.
    const UpdateCase cases[] = {
        {"identical", table(abc), [&] { return table(abc); }, false, 0, 0, -1, -1, false},
        {"a figure chosen: its row only, the widths kept", table(abc),
         [&] {
             // Row 0 is the heading, so row 2 is "B". Highlight and colour change no text or
             // marker, hence a data change but no new measures.
             GridTable t = table(abc);
             t.rows[2].highlighted = true;
             t.rows[2].cells[1].colorRole = GridStyle::FigureColor::Primary;
             return t;
         },
         false, 0, 0, 2, 2, false},
        {"a figure's text", table(abc),
         [&] {
             GridTable t = table(abc);
             t.rows[3].cells[2].text = QStringLiteral("9 kg");
             return t;
         },
         false, 0, 0, 3, 3, true},
        {"a marker", table(abc),
         [&] {
             // A marker takes room beside the text, so the measures change although every text
             // stays the same.
             GridTable t = table(abc);
             t.rows[1].cells[0].marker = buildStatusDots(StatusLevel::critical);
             return t;
         },
         false, 0, 0, 1, 1, true},
        // Every cell's spoken text names its column.
        {"a heading: every row", table(abc), [&] { return table(abc, QStringLiteral("S10")); }, false, 0, 0,
         0, 3, true},
        {"more rows", table(abc),
         [&] {
             // The first four rows are identical, so only the insertion of row 4 is reported, with
             // no data change.
             return table(
                 {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"), QStringLiteral("D")});
         },
         false, 1, 0, -1, -1, true},
        {"fewer rows, one renamed", table(abc),
         [&] {
             // Four rows become three: row 3 goes, and row 2 turns from "B" into "X". Both signals
             // are expected from a single setTable.
             return table({QStringLiteral("A"), QStringLiteral("X")});
         },
         false, 0, 1, 2, 2, true},
        {"other columns", table(abc),
         [&] {
             // The heading gets the extra cell as well, so that every row has four columns. Going
             // from three columns to four between two filled tables is the case that resets the
             // model, and the reset comes without row, data or measures signals.
             GridTable t = table(abc);
             for (GridRow& row : t.rows) {
                 row.cells.push_back(figureCell(QStringLiteral("3")));
             }
             return t;
         },
         true, 0, 0, -1, -1, false},
        // An empty grid keeps its columns for the next: the view keeps the cells.
        {"to empty", table(abc), [] { return GridTable{}; }, false, 0, 4, -1, -1, true},
        {"from the first empty", GridTable{}, [&] { return table(abc); }, false, 4, 0, -1, -1, true},
    };
    for (const UpdateCase& c : cases) {
        SCOPED_TRACE(c.name);
        GridModel model;
        // Set before the spies exist, so that they count only what the second setTable sends.
        model.setTable(c.before);
        // In Fatal mode, a breach of the item model rules, such as a row count that disagrees with
        // the signals, ends the program at once.
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
        QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
        QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
        QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
        QSignalSpy measures(&model, &GridModel::measuresChanged);
        const GridTable after = c.after();
        model.setTable(after);

        EXPECT_EQ(resets.size(), c.reset ? 1 : 0);
        // An assertion that stops the test, because the lines below read the first recorded signal
        // and there may be none.
        ASSERT_EQ(inserted.size(), c.inserted ? 1 : 0);
        if (c.inserted) {
            // Argument 0 is the parent, 1 and 2 the first and last new row. With "more rows", four
            // rows become five, so both are 4.
            EXPECT_EQ(inserted[0][1].toInt(), static_cast<int>(c.before.rows.size()));
            EXPECT_EQ(inserted[0][2].toInt(), static_cast<int>(after.rows.size()) - 1);
        }
        ASSERT_EQ(removed.size(), c.removed ? 1 : 0);
        if (c.removed) {
            // With "to empty", the range runs from 0, the new size, to 3, the last old row.
            EXPECT_EQ(removed[0][1].toInt(), static_cast<int>(after.rows.size()));
            EXPECT_EQ(removed[0][2].toInt(), static_cast<int>(c.before.rows.size()) - 1);
        }
        ASSERT_EQ(changed.size(), c.firstChanged >= 0 ? 1 : 0);
        if (c.firstChanged >= 0) {
            const auto topLeft = changed[0][0].value<QModelIndex>();
            const auto bottomRight = changed[0][1].value<QModelIndex>();
            EXPECT_EQ(topLeft.row(), c.firstChanged);
            EXPECT_EQ(topLeft.column(), 0);
            EXPECT_EQ(bottomRight.row(), c.lastChanged);
            // A change is reported across the full width of its rows, even when a single cell
            // differs.
            EXPECT_EQ(bottomRight.column(), model.columnCount() - 1);
        }
        EXPECT_EQ(measures.size(), c.measures ? 1 : 0);
        // Whatever the way, the model shows the new table.
        ASSERT_EQ(model.rowCount(), static_cast<int>(after.rows.size()));
        // After "to empty" the model still has columns but no rows, so nothing is read from the
        // empty table.
        for (int row = 0; row < model.rowCount(); ++row) {
            for (int column = 0; column < model.columnCount(); ++column) {
                const GridCell& cell =
                    after.rows[static_cast<std::size_t>(row)].cells[static_cast<std::size_t>(column)];
                EXPECT_EQ(model.data(model.index(row, column), Qt::DisplayRole).toString(), cell.text);
                EXPECT_EQ(model.data(model.index(row, column), GridModel::ColorRoleRole).toInt(),
                          static_cast<int>(cell.colorRole));
            }
        }
    }
}

TEST(GridModelUpdates, AnEmptyGridTakesTheNextOnesColumnsWithoutAReset) {
    GridModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    model.setTable(table({QStringLiteral("A")}));
    QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
    QSignalSpy columnsInserted(&model, &QAbstractItemModel::columnsInserted);
    QSignalSpy columnsRemoved(&model, &QAbstractItemModel::columnsRemoved);
    // Takes the table by value and returns the altered copy. With extra = 2, each row of three
    // cells, heading included, ends with "+0" and "+1".
    const auto widened = [](GridTable t, int extra) {
        for (GridRow& row : t.rows) {
            for (int column = 0; column < extra; ++column) {
                row.cells.push_back(figureCell(QStringLiteral("+%1").arg(column)));
            }
        }
        return t;
    };

    model.setTable({});
    // The label column and two weeks stay although no row is left.
    EXPECT_EQ(model.columnCount(), 3);
    model.setTable(widened(table({QStringLiteral("B"), QStringLiteral("C")}), 2));
    EXPECT_EQ(model.columnCount(), 5);
    EXPECT_EQ(model.data(model.index(2, 4), Qt::DisplayRole).toString(), QStringLiteral("+1"));
    model.setTable({});
    GridTable narrow = table({QStringLiteral("D")});
    for (GridRow& row : narrow.rows) {
        row.cells.pop_back();
    }
    model.setTable(narrow);
    EXPECT_EQ(model.columnCount(), 2);
    EXPECT_EQ(model.data(model.index(1, 1), Qt::DisplayRole).toString(), QStringLiteral("D 1"));

    // Over the four tables set since the spies were attached, the columns go from 3 to 5, then
    // from 5 to 2. Each step is one signal, whatever the number of columns, and the empty tables
    // add none.
    EXPECT_EQ(resets.size(), 0);
    EXPECT_EQ(columnsInserted.size(), 1);
    EXPECT_EQ(columnsRemoved.size(), 1);
}

}  // namespace
