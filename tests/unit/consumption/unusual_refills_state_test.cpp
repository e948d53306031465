/*
 * Drives the view of unusual refills against a test server that answers month by month, and checks
 * what the view shows, exports and asks for. The fixture serves seven months and April 2025; a
 * test then replaces single answers, opens a view and waits until it is shown before it reads the
 * findings. Request counts tell whether a month was read from the server again or came from memory
 * or disk. Where timing matters, an AnswerGate is handed over with the answer before the view
 * opens, and released once the test has seen the request it needs.
 */
#include "features/consumption/states/unusual_refills_state.h"
#include "features/consumption/views/operator_view.h"

#include "analysis_state_test_base.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <map>

namespace {

using ContentState = MonthViewState::ContentState;

const std::string kOperatorPath = "/api/results/monthly-breakdown-by-operator";

// Requests are counted under this whole target, query included, so it must be spelled just as the
// view asks: March 2025 ends in "?year=2025&month=3", with no zero before the 3.
std::string operatorTarget(int year, int month) {
    return kOperatorPath + "?year=" + std::to_string(year) + "&month=" + std::to_string(month);
}

// The document carries totals, not figures per visit: 12 g over the default 10 visits is written
// as a quantity of 120, which the view has to divide back.
struct Refills {
    const char* operatorId;
    double perVisit;
    int visits = 10;
};

// A month of coffee in one week, each operator with its grams per visit.
std::string operatorMonth(int year, int month, const std::vector<Refills>& operators) {
    // A comma goes before each operator but the first. The ids are pasted in unescaped, so they
    // must hold nothing JSON would need escaped; std::to_string writes 120 as 120.000000, still a
    // valid number.
    std::string list;
    for (const Refills& op : operators) {
        list += std::string(list.empty() ? "" : ",") + R"({"operator_id": ")" + op.operatorId +
                R"(", "operator_name": "Op )" + op.operatorId + R"(", "quantity": )" +
                std::to_string(op.perVisit * op.visits) + R"(, "unit": "g", "visit_count": )" +
                std::to_string(op.visits) + "}";
    }
    // The ingredient's own quantity of 1 does not match its operators' sum. The figures the tests
    // expect come from the operators' entries alone.
    return R"({"year": )" + std::to_string(year) + R"(, "month": )" + std::to_string(month) +
           R"(, "items": [{"item_name": "Café", "quantity": 1, "unit": "g", "weeks": [{"week": 10, "operators": [)" +
           list + "]}]}]}";
}

// March 2025 and the six months before it: Ana and Bob steady at 18 g a visit until March, when Ana
// under-fills by a third and Bob over-fills by half; Cy steady throughout. April is steady for all.
const std::vector<std::pair<int, int>> kSevenMonths = {{2024, 9}, {2024, 10}, {2024, 11}, {2024, 12},
                                                       {2025, 1}, {2025, 2},  {2025, 3}};

class UnusualRefillsStateTest : public AnalysisStateTestBase {
protected:
    void SetUp() override {
        // The base goes first, because the answers below are set on its server.
        AnalysisStateTestBase::SetUp();
        for (const auto& [year, month] : kSevenMonths) {
            answerMonth(year, month, 200);
        }
        // April is outside kSevenMonths. It serves the tests that move on a month, with March then
        // part of the history.
        answerMonth(2025, 4, 200);
    }

    // Sets what the server answers for one month; a second call for the same month replaces the
    // first, which is how tests make a month fail or recover. A status other than 200 gets an
    // error body instead of figures. With a gate, the answer is held until the test releases it;
    // without one it comes at once.
    void answerMonth(int year, int month, int status, const std::shared_ptr<AnswerGate>& gate = nullptr) {
        const bool march = year == 2025 && month == 3;
        const std::string body =
            status == 200
                ? operatorMonth(year, month,
                                {{"ana", march ? 12.0 : 18.0}, {"bob", march ? 27.0 : 18.0}, {"cy", 18.0}})
                : std::string(R"({"error": "no"})");
        server.answer(operatorTarget(year, month),
                      {status, std::string("application/json"), body, {}, {}, gate});
    }

    // Looks at the figures held in memory under the view's own name for them, so a test can tell
    // whether a month is kept without causing a request.
    bool remembered(int year, int month) const {
        return months->remembers(UnusualRefillsState::figuresName(), year, month);
    }

    // The map is a copy, so indexing it with a month nobody asked for gives 0 and leaves the
    // server's counts alone.
    std::map<std::string, int> monthRequests() const { return server.targetCounts(kOperatorPath); }
    // Counts the path whatever its query: seven different months read once make 7.
    int monthRequestCount() const { return server.count(kOperatorPath); }

    // For tests that only need the finished view. Those that must act while the months are still
    // being read call openView themselves and wait later.
    std::unique_ptr<UnusualRefillsState> openShown(int year, int month) {
        auto view = openView<UnusualRefillsState>(year, month);
        waitUntilShown(*view);
        return view;
    }

    // Keeps the order of the findings, so comparing the result also checks the ranking. The view
    // must hold findings, as they are dereferenced unchecked.
    static std::vector<QString> flaggedOperators(const UnusualRefillsState& view) {
        std::vector<QString> ids;
        for (const auto& refill : view.findings()->refills) {
            ids.push_back(refill.pair.operatorId);
        }
        return ids;
    }
};

// Six months at 18 g have no scatter, so the spread is its floor, 5 % of 18 = 0.9. Bob scores (27
// - 18) / 0.9 = 10 and Ana (12 - 18) / 0.9 = -6.67; Cy scores 0 and is looked at but not flagged.
TEST_F(UnusualRefillsStateTest, RanksTheRefillsOutOfLineAndReadsEachMonthOnce) {
    auto view = openView<UnusualRefillsState>(2025, 3);
    // Attached before the wait, since the wait is what lets the reads go on; afterwards the
    // signals would be missed.
    QSignalSpy progress(view.get(), &UnusualRefillsState::progressChanged);
    waitUntilShown(*view);
    ASSERT_EQ(view->contentState(), ContentState::Data);
    EXPECT_EQ(flaggedOperators(*view), (std::vector<QString>{"bob", "ana"})) << "Bob's change scores higher";
    EXPECT_EQ(view->findings()->pairsLookedAt, 3);
    EXPECT_EQ(view->countsText(),
              QStringLiteral("3 pairs looked at · 0 left out for too few visits (fewer than 5)"));
    EXPECT_DOUBLE_EQ(view->progress(), 1.0);
    EXPECT_GE(progress.count(), 7) << "each month read moves the progress";
    EXPECT_EQ(view->progressText(), QStringLiteral("Reading month 7 of 7"));
    EXPECT_TRUE(view->missingMonthsText().isEmpty());
    // Comparing whole maps also shows that no month outside the seven was asked for, which a total
    // of 7 could not tell.
    std::map<std::string, int> expected;
    for (const auto& [year, month] : kSevenMonths) {
        expected[operatorTarget(year, month)] = 1;
    }
    EXPECT_EQ(monthRequests(), expected);

    const CsvTable rows = view->exportTable().rows;
    // The header and the two flagged pairs; Cy has no row.
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0], (CsvRow{"operator_id", "operator_name", "item_name", "unit", "visits", "per_visit",
                               "usual_per_visit", "change_percent", "score", "direction", "compared_with"}));
    EXPECT_EQ(rows[1], (CsvRow{"bob", "Op bob", "Café", "g", std::int64_t{10}, 27.0, 18.0, 50.0, 10.0, "over",
                               "own_history"}));
    // -33.333 and -6.667 are expected rounded to two decimals, with the sign kept: under-fills are
    // negative.
    EXPECT_EQ(rows[2], (CsvRow{"ana", "Op ana", "Café", "g", std::int64_t{10}, 12.0, 18.0, -33.33, -6.67,
                               "under", "own_history"}));

    dialog->answer = QDir::temp().filePath(QStringLiteral("pellmore_unusual_test.csv"));
    EXPECT_TRUE(runTask(view->exportCsv()));
    // The questions are joined with a semicolon, so a single entry also shows that the dialog was
    // asked only once.
    EXPECT_EQ(dialog->asked.join(u';').toStdString(), "Exporter en CSV|unusual_refills_2025-03.csv|csv");
    QFile::remove(*dialog->answer);

    // A second visit asks for nothing; the month after asks only for itself.
    auto again = openShown(2025, 3);
    EXPECT_EQ(flaggedOperators(*again), flaggedOperators(*view));
    EXPECT_EQ(monthRequestCount(), 7);
    // April's history runs from October 2024 to March 2025, all read for the first view, so the
    // total goes from 7 to 8.
    auto april = openShown(2025, 4);
    EXPECT_EQ(april->contentState(), ContentState::Data);
    EXPECT_EQ(monthRequestCount(), 8);
    EXPECT_EQ(monthRequests()[operatorTarget(2025, 4)], 1);
}

// A 500 means the month may exist but could not be read, so the view names it; a 404 means there
// is no such month, and it is passed over in silence. October, December, January and February
// remain.
TEST_F(UnusualRefillsStateTest, HistoryMonthsThatFailAreNamedAndThoseNotServedAreAbsent) {
    answerMonth(2024, 11, 500);
    answerMonth(2024, 9, 404);
    auto view = openShown(2025, 3);
    ASSERT_EQ(view->contentState(), ContentState::Data);
    EXPECT_EQ(flaggedOperators(*view), (std::vector<QString>{"bob", "ana"}))
        << "four months still make a history";
    // September is missing from the list too, though it gave no figures either.
    EXPECT_EQ(view->missingMonths(), (std::vector<std::pair<int, int>>{{2024, 11}}));
    EXPECT_TRUE(view->missingMonthsText().contains(QStringLiteral("November 2024")))
        << view->missingMonthsText().toStdString();
    EXPECT_FALSE(view->missingMonthsText().contains(QStringLiteral("September")));
    const std::vector<WorkbookAboutLine> about = view->aboutLines();
    ASSERT_EQ(about.size(), 2u);
    EXPECT_EQ(about[1].label, QStringLiteral("History months not read"));
    EXPECT_EQ(std::get<QString>(about[1].value), QStringLiteral("November 2024"));
}

// For the shown month the same two statuses decide the whole view instead of one history entry.
// The second pass gets its 404 only if the first pass's failure was not kept as the month's
// answer.
TEST_F(UnusualRefillsStateTest, TheMonthsOwnFailureIsTheViewsAsInTheOtherViews) {
    const std::pair<int, ContentState> cases[] = {{500, ContentState::Error}, {404, ContentState::NoData}};
    for (const auto& [status, shown] : cases) {
        SCOPED_TRACE(status);
        answerMonth(2025, 3, status);
        auto view = openShown(2025, 3);
        EXPECT_EQ(view->contentState(), shown);
        EXPECT_FALSE(view->canExport());
    }
}

// The history months come slowly. Once nobody waits for them, the months still coming are aborted:
// the month's failure shows without them, and a closed view leaves none behind.
TEST_F(UnusualRefillsStateTest, ReadsNobodyWaitsForAreAbortedAndTheMonthsFailureDoesNotWaitForThem) {
    struct Case {
        const char* name;
        int year;
        int month;  // the shown month, whose six before it come slowly
        bool monthFails;
    };
    // The two cases lie a year apart so that their months never overlap: the second reads
    // September 2025 to March 2026, and the requests of the first cannot be mistaken for its own.
    for (const Case c :
         {Case{"the month fails", 2025, 3, true}, Case{"the view is closed", 2026, 3, false}}) {
        SCOPED_TRACE(c.name);
        const QDate shown(c.year, c.month, 1);
        for (int back = 0; back <= 6; ++back) {
            const QDate read = shown.addMonths(-back);
            server.answer(operatorTarget(read.year(), read.month()),
                          slowAnswer(operatorMonth(read.year(), read.month(), {{"ana", 18.0}})));
        }
        // The month's failure is held until the history reads are under way.
        auto gate = std::make_shared<AnswerGate>();
        // Has to follow the loop above, which also gave the shown month a slow answer; this one
        // replaces it.
        if (c.monthFails) {
            answerMonth(c.year, c.month, 500, gate);
        }
        auto view = openView<UnusualRefillsState>(c.year, c.month);
        std::vector<std::string> coming;  // the slow answers asked for
        // Starts at 1 when the month fails, as its own short error is sent in full and must not be
        // expected to be cut off.
        for (int back = c.monthFails ? 1 : 0; back <= 6; ++back) {
            const QDate read = shown.addMonths(-back);
            coming.push_back(operatorTarget(read.year(), read.month()));
        }
        // Looks at the server afresh on each call, so it serves both as the condition to wait for
        // and as the final list. Months whose turn never came are left out.
        const auto asked = [&] {
            std::vector<std::string> found;
            for (const std::string& target : coming) {
                if (monthRequests().count(target) > 0) {
                    found.push_back(target);
                }
            }
            return found;
        };
        if (c.monthFails) {
            // The held month takes one of the places for reads under way, so the history can fill
            // only the others. Waiting for all of them makes sure there is something to abort when
            // the failure arrives.
            ASSERT_TRUE(QTest::qWaitFor(
                [&] { return asked().size() == std::size_t{MonthSource::kMaxInFlight - 1}; }, 5000));
            gate->release();
            waitUntilShown(*view);
            EXPECT_EQ(view->contentState(), ContentState::Error);
        } else {
            ASSERT_TRUE(QTest::qWaitFor([&] { return !asked().empty(); }, 5000));
            // Destroying the view is the whole event under test: nothing else tells the reads to
            // stop.
            view.reset();
        }
        // Without this an empty list would let the loop below pass without checking anything.
        ASSERT_FALSE(asked().empty());
        for (const std::string& target : asked()) {
            const TestHttpServer::Sent sent = sentOnceOver(target);
            EXPECT_TRUE(sent.cutShort()) << target << ": " << sent.bytes << " of " << sent.size << " bytes";
        }
    }
}

// March would flag Bob and Ana, so any refill shown at the end would come from the abandoned load.
// April itself has none: Ana's history of five months at 18 and one at 12 still has the median 18,
// and her April 18 scores 0.
TEST_F(UnusualRefillsStateTest, AMonthChangedMidLoadShowsOnlyTheNewMonth) {
    auto gate = std::make_shared<AnswerGate>();
    answerMonth(2025, 3, 200, gate);
    auto view = openView<UnusualRefillsState>(2025, 3);
    ASSERT_TRUE(QTest::qWaitFor([&] { return monthRequests().count(operatorTarget(2025, 3)) > 0; }, 5000));
    view->chosenMonth()->choose(view->period().year, 4);
    // The new load must be under way before March is released, or the old answer would not arrive
    // late.
    ASSERT_TRUE(QTest::qWaitFor([&] { return monthRequests().count(operatorTarget(2025, 4)) > 0; }, 5000));
    // March is also April's history: both loads get its answer, the first one late.
    gate->release();
    waitUntilShown(*view);
    // Lets the event loop run on after the view is shown, so that a late answer has time to do its
    // damage before the checks.
    QTest::qWait(50);
    ASSERT_EQ(view->contentState(), ContentState::Data);
    EXPECT_TRUE(view->findings()->refills.empty()) << "April is steady; March's late answer changed nothing";
}

// Seven more requests, not one: a refresh gives up the history months as well as the shown one.
TEST_F(UnusualRefillsStateTest, RefreshReadsTheMonthsAgain) {
    auto view = openShown(2025, 3);
    ASSERT_EQ(monthRequestCount(), 7);
    view->requestRefresh();
    waitUntilShown(*view);
    EXPECT_EQ(monthRequestCount(), 14);
    EXPECT_EQ(flaggedOperators(*view), (std::vector<QString>{"bob", "ana"}));
}

// The months kept on this computer: a new session reads the settled history from disk and finds the
// same refills; only the month shown goes to the back office.
TEST_F(UnusualRefillsStateTest, ANewSessionAsksTheBackOfficeForTheShownMonthOnly) {
    QTemporaryDir folder;
    months->openStore(folder.path(), MonthStore::kDefaultBudget);
    // The view is dropped as soon as it is shown; what the next session finds can only come from
    // the store.
    openShown(2025, 3);
    ASSERT_EQ(monthRequestCount(), 7);
    // Ends the session but leaves the files in the folder, which the next openStore reads.
    months->endSession(false);
    months->openStore(folder.path(), MonthStore::kDefaultBudget);

    auto view = openShown(2025, 3);
    // The 7 of the first session and one more, for March.
    EXPECT_EQ(monthRequestCount(), 8);
    EXPECT_EQ(monthRequests()[operatorTarget(2025, 3)], 2);
    EXPECT_EQ(flaggedOperators(*view), (std::vector<QString>{"bob", "ana"}));
}

// The time on the workbook's About line of that label, if it has one.
std::optional<QDateTime> aboutLine(const WorkbookContent& workbook, const char* label) {
    for (const WorkbookAboutLine& line : workbook.about) {
        if (line.label == QString::fromUtf8(label)) {
            return std::get<QDateTime>(line.value);
        }
    }
    return std::nullopt;
}

// The back office down: the month kept on this computer shows, said to be offline and how old, and so
// do the files made from it; once the back office answers again, nothing says so any more.
TEST_F(UnusualRefillsStateTest, AKeptMonthShowsOfflineWhileTheBackOfficeIsDownAndItsFilesSaySo) {
    QTemporaryDir folder;
    months->openStore(folder.path(), MonthStore::kDefaultBudget);
    auto view = openShown(2025, 3);
    // Taken while the server still answers, so that the time shown later can be compared with when
    // the month was really fetched.
    const std::optional<MonthStore::Kept> kept = months->store()->find(MonthStore::Kind::operators, 2025, 3);
    ASSERT_TRUE(kept.has_value());
    EXPECT_FALSE(view->isOffline());

    // Only the shown month goes down; the history months go on answering.
    answerMonth(2025, 3, 503);
    view->requestRefresh();
    waitUntilShown(*view);
    ASSERT_EQ(view->contentState(), ContentState::Data) << "the kept month, not the connection page";
    EXPECT_EQ(flaggedOperators(*view), (std::vector<QString>{"bob", "ana"}));
    EXPECT_TRUE(view->isOffline());
    EXPECT_EQ(view->keptAt(), kept->fetchedAt);
    EXPECT_TRUE(view->offlineText().startsWith(QStringLiteral("Offline — figures of ")))
        << view->offlineText().toStdString();
    EXPECT_TRUE(view->report().printedOn.contains(QStringLiteral(" · Figures of ")))
        << view->report().printedOn.toStdString();
    const std::optional<QDateTime> figuresOf = aboutLine(view->workbookHead(), "Figures of");
    ASSERT_TRUE(figuresOf.has_value());
    EXPECT_EQ(*figuresOf, kept->fetchedAt.toLocalTime());

    // The same view recovers by a refresh, and the notice has to leave the screen, the report and
    // the workbook alike.
    answerMonth(2025, 3, 200);
    view->requestRefresh();
    waitUntilShown(*view);
    EXPECT_FALSE(view->isOffline());
    EXPECT_TRUE(view->offlineText().isEmpty());
    EXPECT_FALSE(view->report().printedOn.contains(QStringLiteral("Figures of")));
    EXPECT_FALSE(aboutLine(view->workbookHead(), "Figures of").has_value());
}

// The session ended (logout) or Refresh was pressed while a month was being read: what that reading
// brings is the old session's, and the next view must read the month again.
TEST_F(UnusualRefillsStateTest, AReadingUnderWayWhenTheFiguresAreClearedIsNotKept) {
    auto gate = std::make_shared<AnswerGate>();
    answerMonth(2024, 10, 200, gate);
    auto view = openView<UnusualRefillsState>(2025, 3);
    // The reading must have started before the session ends; one started afterwards would belong
    // to the new session and could rightly be kept.
    ASSERT_TRUE(QTest::qWaitFor([&] { return monthRequests().count(operatorTarget(2024, 10)) > 0; }, 5000));
    months->endSession(false);
    gate->release();
    waitUntilShown(*view);
    EXPECT_FALSE(remembered(2024, 10)) << "read before the clearing";

    // The first view was still shown to the end, so only this second request proves that its
    // October figures were not passed on.
    auto again = openShown(2025, 3);
    EXPECT_EQ(monthRequests()[operatorTarget(2024, 10)], 2) << "the next view reads it again";
}

// By Operator reads the same document: its Refresh reads the month again for the unusual refills too.
TEST_F(UnusualRefillsStateTest, RefreshInByOperatorReadsItsMonthAgainForTheUnusualRefills) {
    openShown(2025, 3);
    ASSERT_TRUE(remembered(2025, 3));
    auto byOperator = openView<OperatorState>(2025, 3);
    waitUntilShown(*byOperator);
    byOperator->requestRefresh();
    // Checked right after the call, with no waiting: the month is forgotten by the request itself,
    // not when the new answer arrives.
    EXPECT_FALSE(remembered(2025, 3));
    EXPECT_TRUE(remembered(2025, 2)) << "the other months are kept";
    // The third request: the first view's, By Operator's own on opening, and its refresh.
    ASSERT_TRUE(QTest::qWaitFor([&] { return monthRequests()[operatorTarget(2025, 3)] == 3; }, 5000));
    waitUntilShown(*byOperator);

    auto again = openShown(2025, 3);
    EXPECT_EQ(monthRequests()[operatorTarget(2025, 3)], 4) << "By Operator's two reads, and the view's two";
    EXPECT_EQ(monthRequests()[operatorTarget(2025, 2)], 1);
}

// Without a history month, each of the three operators has only two others to compare with: none is
// judged, and the counts say so on screen, in the report and in the workbook.
TEST_F(UnusualRefillsStateTest, PairsWithNothingToCompareWithAreCountedApart) {
    for (const auto& [year, month] : kSevenMonths) {
        // Only the shown month keeps its figures. The others answer 404, not 500, so they leave no
        // line about months not read.
        if (year != 2025 || month != 3) {
            answerMonth(year, month, 404);
        }
    }
    auto view = openShown(2025, 3);
    ASSERT_EQ(view->contentState(), ContentState::Data);
    EXPECT_EQ(view->findings()->pairsLookedAt, 0);
    EXPECT_EQ(view->findings()->pairsWithoutReference, 3);
    // The third part appears only when there are such pairs; in the ranking test, where there are
    // none, the text stops after the second.
    const QString counts = QStringLiteral(
        "0 pairs looked at · 0 left out for too few visits (fewer than 5) · 3 without anything to compare "
        "with");
    EXPECT_EQ(view->countsText(), counts);
    const MonthReport report = view->report();
    ASSERT_EQ(report.sections.size(), 1u);
    EXPECT_EQ(report.sections[0].itemName, counts);
    const std::vector<WorkbookAboutLine> about = view->aboutLines();
    ASSERT_EQ(about.size(), 1u) << "no history month failed";
    EXPECT_EQ(about[0].label, QStringLiteral("Pairs"));
    EXPECT_EQ(std::get<QString>(about[0].value), counts);
}

TEST_F(UnusualRefillsStateTest, TheFilterKeepsTheRowsOfAnOperatorOrIngredientAccentsAside) {
    auto view = openShown(2025, 3);
    // Bob and Ana both refill Café, so "CAFE" keeps both rows, whatever the case or accent; "op
    // ana" matches one operator's name, and "thé" nothing.
    const std::pair<const char*, int> cases[] = {{"", 2}, {"CAFE", 2}, {"op ana", 1}, {"thé", 0}};
    for (const auto& [filter, rows] : cases) {
        SCOPED_TRACE(filter);
        view->setFilterText(QString::fromUtf8(filter));
        EXPECT_EQ(view->refills()->rowCount(), rows);
    }
    // The last filter leaves no row on screen, yet the export still has its header and two
    // refills.
    EXPECT_EQ(view->exportTable().rows.size(), 3u) << "the export keeps every unusual refill";
}

}  // namespace
