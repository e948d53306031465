// The unusual refills as the list and the printed report show them.

#include "features/consumption/unusual/unusual_refills_model.h"
#include "features/consumption/unusual/unusual_refills_export.h"
#include "l10n/language_manager.h"

#include <gtest/gtest.h>

#include <QAbstractItemModelTester>

namespace {

using unusual_refills::ComparedWith;
using unusual_refills::Direction;
using unusual_refills::UnusualRefill;

// The change is derived from the two figures, so usual must not be 0: 12 against 18 gives -33.3 %,
// 27 against 18 gives +50 %. The direction is stored as passed, so the caller has to keep it in
// line with that sign. The pair has 10 visits and ten times the quantity per visit, 125 for 12.5.
UnusualRefill refillOf(const char* unit, double perVisit, double usual, Direction direction,
                       ComparedWith comparedWith) {
    UnusualRefill refill;
    refill.pair = {"ana", "Ana", "Café", unit, perVisit * 10, 10};
    refill.perVisit = perVisit;
    refill.usualPerVisit = usual;
    refill.changePercent = (perVisit - usual) / usual * 100.0;
    refill.score = 5.0;
    refill.direction = direction;
    refill.comparedWith = comparedWith;
    return refill;
}

// Reads row 0 alone, which is enough here because each model holds a single refill.
QString shown(const UnusualRefillsModel& model, int role) {
    return model.data(model.index(0), role).toString();
}

// A quantity without a unit shows as in every other view ("-" for its unit), never with a bare
// trailing blank; the list, what the screen reader hears and the printed report agree.
TEST(UnusualRefillsModel, AQuantityWithoutAUnitShowsAsEveryViewShowsIt) {
    struct Case {
        const char* unit;
        const char* perVisit;
        const char* usual;
    };
    const Case cases[] = {{"", "12.5 -", "10 -"}, {"g", "12.5 g", "10 g"}, {"L", "12.5 L", "10 L"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.unit);
        UnusualRefillsModel model;
        // Attached before the refills are set, so that it watches the model go from empty to one
        // row.
        QAbstractItemModelTester tester(&model);
        model.setRefills({refillOf(c.unit, 12.5, 10.0, Direction::over, ComparedWith::ownHistory)});
        EXPECT_EQ(shown(model, UnusualRefillsModel::PerVisitRole), QString::fromUtf8(c.perVisit));
        EXPECT_EQ(shown(model, UnusualRefillsModel::UsualPerVisitRole), QString::fromUtf8(c.usual));
        EXPECT_TRUE(
            shown(model, UnusualRefillsModel::AccessibleTextRole).contains(QString::fromUtf8(c.perVisit)));

        // The report is built from the refills and not from the model's texts, so it has to reach
        // the same wording by itself. The English locale gives the decimal point of 12.5. Row 0 is
        // the header; columns 2 and 3 hold the figure per visit and the usual one.
        const GridTable report = unusualRefillsReportTable(model.refills(), QLocale(QLocale::English));
        ASSERT_EQ(report.rows.size(), 2u);
        EXPECT_EQ(report.rows[1].cells[2].text, QString::fromUtf8(c.perVisit));
        EXPECT_EQ(report.rows[1].cells[3].text, QString::fromUtf8(c.usual));
    }
}

// The screen reader hears what the row shows: the direction in words, the change, and what the pair
// was compared with.
TEST(UnusualRefillsModel, TheScreenReaderHearsTheDirectionTheChangeAndTheReference) {
    struct Case {
        Direction direction;
        ComparedWith comparedWith;
        const char* word;
        const char* heard;
    };
    // A comparison with the pair's own history goes unsaid, while one with other operators is
    // spelled out after the usual figure. The change shows a decimal only where it has one: -33.3
    // % but +50 %.
    const Case cases[] = {
        {Direction::under, ComparedWith::ownHistory, "under",
         "Ana, Café: 12 g per visit, usually 18 g, under (-33.3 %), 10 visits"},
        {Direction::under, ComparedWith::otherOperators, "under",
         "Ana, Café: 12 g per visit, usually 18 g compared with other operators, under (-33.3 %), 10 "
         "visits"},
        {Direction::over, ComparedWith::otherOperators, "over",
         "Ana, Café: 27 g per visit, usually 18 g compared with other operators, over (+50 %), 10 "
         "visits"},
    };
    // The language is held by one shared LanguageManager and has to be set before the texts are
    // read, as the expected words depend on it.
    LanguageManager::instance().setPreferredLanguages({QStringLiteral("en-US")});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.heard);
        UnusualRefillsModel model;
        // Picks the side of 18 that fits the direction, so that the word and the sign of the
        // change agree.
        const double perVisit = c.direction == Direction::over ? 27.0 : 12.0;
        model.setRefills({refillOf("g", perVisit, 18.0, c.direction, c.comparedWith)});
        EXPECT_EQ(shown(model, UnusualRefillsModel::DirectionRole), QString::fromUtf8(c.word));
        EXPECT_EQ(shown(model, UnusualRefillsModel::AccessibleTextRole).toStdString(), c.heard);
    }

    LanguageManager::instance().setPreferredLanguages({QStringLiteral("fr-FR")});
    UnusualRefillsModel model;
    model.setRefills({refillOf("g", 12.0, 18.0, Direction::under, ComparedWith::otherOperators)});
    // French changes more than the words: the change has a decimal comma, and a space precedes the
    // colon.
    EXPECT_EQ(shown(model, UnusualRefillsModel::DirectionRole), QStringLiteral("en dessous"));
    EXPECT_EQ(shown(model, UnusualRefillsModel::AccessibleTextRole),
              QStringLiteral("Ana, Café : 12 g par visite, habituellement 18 g par rapport aux autres "
                             "opérateurs, en dessous (-33,3 %), 10 visites"));
    // The shared language outlives this test, so English is put back for tests that run later in
    // the same process. The checks above are EXPECTs, which carry on after a failure, so a failed
    // one does not skip this line.
    LanguageManager::instance().setPreferredLanguages({QStringLiteral("en-US")});
}

}  // namespace
