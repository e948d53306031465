/*
 * Drives a ConsumptionOverviewState as its screen would, against the fixture's loopback server:
 * choosing months, selecting an ingredient, filtering the tiles and exporting. Each test registers
 * its answers before opening a view, because opening starts the first load, and then waits on the
 * event loop for the state to settle. Two holds make the timing certain: an AnswerGate keeps back
 * a server answer, a ReadingThreadHold keeps back the reading thread. The item name put into the
 * generated document tells which month is on screen.
 */
#include "features/consumption/views/consumption_overview_view.h"

#include "l10n/language_manager.h"
#include "support/reading_thread_hold.h"

#include "analysis_state_test_base.h"
#include "panel_tiles.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {

using namespace std::chrono_literals;

// One item with the same figures in the month's totals and in week 10. The name is pasted into the
// JSON as it is, so it must not contain quotes or backslashes.
std::string monthWith(const char* itemName) {
    return std::string(R"({"year": 2025, "month": 3, "totals": [{"item_name": ")") + itemName +
           R"(", "quantity": 2, "unit": "kg", "visit_count": 4}], "weeks": [{"week": 10, "totals": [{"item_name": ")" +
           itemName + R"(", "quantity": 2, "unit": "kg", "visit_count": 4}], "days": []}]})";
}

// An answer registered under this bare path serves requests for different months; one registered
// under monthTarget() serves that month.
const std::string kPath = "/api/results/monthly-breakdown";

std::string monthTarget(int month) {
    return kPath + "?year=2025&month=" + std::to_string(month);
}

class ConsumptionOverviewStateTest : public AnalysisStateTestBase {
protected:
    std::unique_ptr<ConsumptionOverviewState> openView(int month) {
        // The function declared here hides the base's template of the same name, hence the
        // qualified call.
        return AnalysisStateTestBase::openView<ConsumptionOverviewState>(2025, month);
    }
    // Compares the whole target, so a request for month=12 does not count as one for month=1.
    std::size_t requestCount(const std::string& target) const {
        const auto requests = server.requests();
        return std::count_if(requests.begin(), requests.end(),
                             [&](const auto& r) { return r.target == target; });
    }
    static QString firstTile(ConsumptionOverviewState& view) {
        const QVariantList tiles = panelTiles(*view.panel(), 0);
        // A panel without tiles gives a null text, which fails a comparison with a name; first()
        // on an empty list would be undefined.
        return tiles.isEmpty() ? QString()
                               : tiles.first().toMap().value(QStringLiteral("itemName")).toString();
    }
};

// Which answer may write is the load guard's decision, table-tested without a network; this is the
// same rule seen through a real request that the test holds back.
TEST_F(ConsumptionOverviewStateTest, TheNewerMonthShowsWhileTheOlderIsStillOnItsWay) {
    const auto march = std::make_shared<AnswerGate>();
    server.answer(monthTarget(3), {200, std::string("application/json"), monthWith("Mars"), {}, {}, march});
    server.answer(monthTarget(4), {200, std::string("application/json"), monthWith("Avril"), {}, {}});
    auto view = openView(3);
    // Without this wait the month could change before March was asked for, and the two loads would
    // not overlap.
    ASSERT_TRUE(QTest::qWaitFor([&] { return requestCount(monthTarget(3)) == 1; }, 2000))
        << "March is on its way";
    EXPECT_TRUE(view->load()->isLoading());

    view->chosenMonth()->choose(view->period().year, 4);
    waitUntilShown(*view);
    EXPECT_EQ(firstTile(*view), QStringLiteral("Avril"));
    EXPECT_FALSE(view->load()->isLoading()) << "March's answer, still held, does not keep April loading";
    EXPECT_EQ(view->contentState(), AnalysisViewState::ContentState::Data);
    // Let go after all the checks, which have thus run with March's answer still held.
    march->release();
}

TEST_F(ConsumptionOverviewStateTest, SelectionDetailAndReload) {
    server.answer(kPath, {200, std::string("application/json"), monthWith("Lait"), {}, 0ms});
    auto view = openView(3);
    waitUntilShown(*view);
    EXPECT_EQ(view->grid()->rowCount(), 0) << "nothing selected, no grid";

    view->select(QStringLiteral("Lait"));
    EXPECT_EQ(view->selectedItem(), QStringLiteral("Lait"));
    EXPECT_EQ(view->summaryQuantity(), QStringLiteral("2 kg"));
    // From the document's figures: 2 kg over 4 visits is 0.5 kg a visit.
    EXPECT_EQ(view->summaryDetails(), QStringLiteral("4 visits · avg/vis 0.5 kg"));
    EXPECT_EQ(view->grid()->rowCount(), 9);

    // A new month clears the selection; one load for a change of both year and month. (The selection
    // also asked for the chart's months of 2025: only 2026's requests are this load's.)
    view->chosenMonth()->choose(2026, 1);
    EXPECT_TRUE(QTest::qWaitFor([&] { return requestCount(kPath + "?year=2026&month=1") > 0; }, 2000));
    waitUntilShown(*view);
    // The wait above is content with one request or more; this shows that there was no second.
    EXPECT_EQ(requestCount(kPath + "?year=2026&month=1"), 1u);
    // March is the month that was on screen: taking over the year first and the month afterwards
    // would have asked for it.
    EXPECT_EQ(requestCount(kPath + "?year=2026&month=3"), 0u) << "no load for the year alone";
    EXPECT_FALSE(view->hasSelection());
    EXPECT_EQ(view->grid()->rowCount(), 0);
}

TEST_F(ConsumptionOverviewStateTest, AnIngredientNamedWithTheEmptyTextIsSelectedLikeAnyOther) {
    server.answer(kPath, {200, std::string("application/json"), monthWith(""), {}, {}});
    auto view = openView(3);
    waitUntilShown(*view);
    // Fetches the tiles again on each call, since a list taken earlier would not show a later
    // selection.
    const auto tileSelected = [&] {
        const QVariantList tiles = panelTiles(*view->panel(), 0);
        return tiles.first().toMap().value(QStringLiteral("selected")).toBool();
    };
    EXPECT_FALSE(view->hasSelection());
    EXPECT_FALSE(tileSelected()) << "no selection is not the ingredient called \"\"";

    // A null QString equals the empty name in the document. An empty selectedItem() therefore
    // cannot stand for "nothing selected", and hasSelection() has to be asked.
    view->select(QString());
    EXPECT_TRUE(view->hasSelection());
    EXPECT_TRUE(tileSelected());
    EXPECT_EQ(view->summaryQuantity(), QStringLiteral("2 kg"));
    EXPECT_EQ(view->grid()->rowCount(), 9) << "its grid opens";
}

TEST_F(ConsumptionOverviewStateTest, TheFilterKeepsAShownSelectionDropsAHiddenOneAndOutlivesAMonth) {
    server.answer(kPath, {200, std::string("application/json"), monthWith("Café au lait"), {}, 0ms});
    auto view = openView(3);
    waitUntilShown(*view);
    view->select(QStringLiteral("Café au lait"));

    // Finds "Café au lait" although both the case and the accent differ.
    view->setFilterText(QStringLiteral("CAFE"));
    EXPECT_EQ(view->selectedItem(), QStringLiteral("Café au lait")) << "its tile is still shown";
    EXPECT_EQ(view->summaryQuantity(), QStringLiteral("2 kg"));

    view->setFilterText(QStringLiteral("thé"));
    EXPECT_FALSE(view->hasSelection()) << "its tile is hidden";
    EXPECT_TRUE(view->panel()->noMatch());
    EXPECT_EQ(view->contentState(), AnalysisViewState::ContentState::Data)
        << "a search without a match leaves the month on screen";

    // Matches the tile again before the month changes. April gets the same document, so the tile
    // must come through the filter that was kept.
    view->setFilterText(QStringLiteral("lait"));
    view->chosenMonth()->choose(view->period().year, 4);
    // March's content is still up just after the choice. Waiting for the load to begin keeps
    // waitUntilShown() from returning at once on the old month.
    ASSERT_TRUE(QTest::qWaitFor([&] { return view->load()->isLoading(); }, 2000));
    waitUntilShown(*view);
    EXPECT_EQ(view->filterText(), QStringLiteral("lait")) << "a month change keeps the filter";
    EXPECT_EQ(firstTile(*view), QStringLiteral("Café au lait"));
}

TEST_F(ConsumptionOverviewStateTest, ExportMessages) {
    server.answer(kPath, {200, std::string("application/json"), monthWith("Lait"), {}, 0ms});
    auto view = openView(3);
    waitUntilShown(*view);
    struct Export {
        const char* name;
        // A pointer to a member of the base class. Its call needs the outer parentheses, as in
        // ((*view).*e.run)(), because a call binds more tightly than .* does.
        QCoro::Task<bool> (AnalysisViewState::*run)();
        QString asked;  // "title|suggested name|extension"
        // Enough to recognise the format: a PDF opens with "%PDF-", and an xlsx workbook is a ZIP
        // archive, which opens with "PK\x03\x04".
        QByteArray starts;
    };
    const Export exports[] = {
        {"CSV", &AnalysisViewState::exportCsv, QStringLiteral("Exporter en CSV|consumption_2025-03.csv|csv"),
         "Category,Item"},
        {"PDF", &AnalysisViewState::exportPdf, QStringLiteral("Save as PDF|consumption_2025-03.pdf|pdf"),
         "%PDF-"},
        {"workbook", &AnalysisViewState::exportXlsx,
         QStringLiteral("Download spreadsheet|consumption_2025-03.xlsx|xlsx"), "PK\x03\x04"},
    };
    for (const Export& e : exports) {
        SCOPED_TRACE(e.name);
        QSignalSpy messages(view.get(), &AnalysisViewState::exportFinished);
        dialog->asked.clear();
        // With no answer the dialog counts as cancelled. The three runs that follow give the three
        // messages checked below: cancelled, failed, completed.
        dialog->answer.reset();
        EXPECT_FALSE(runTask(((*view).*e.run)()));
        dialog->answer = QStringLiteral("/nonexistent-folder/file");
        EXPECT_FALSE(runTask(((*view).*e.run)()));
        QTemporaryDir dir;
        // No extension on purpose of the check: the file is read back under exactly this path, so
        // the export must write where the dialog said.
        dialog->answer = dir.filePath(QStringLiteral("march"));
        EXPECT_TRUE(runTask(((*view).*e.run)()));

        ASSERT_EQ(messages.size(), 3);
        EXPECT_EQ(messages[0][0].toString(), QStringLiteral("Export cancelled"));
        EXPECT_EQ(messages[1][0].toString(), QStringLiteral("Export failed: the folder does not exist"));
        EXPECT_EQ(messages[2][0].toString(), QStringLiteral("Export completed"));
        EXPECT_EQ(dialog->asked.first(), e.asked);
        QFile written(*dialog->answer);
        ASSERT_TRUE(written.open(QIODevice::ReadOnly));
        EXPECT_TRUE(written.readAll().startsWith(e.starts));
    }
}

// Each export's file is made on the reading thread: while that thread is held, the window's thread
// goes on (here it starts the next month's load) and no dialog opens; the view says which export is
// under way. What is saved is the month shown when the export was asked for, under its name.
TEST_F(ConsumptionOverviewStateTest, AnExportIsMadeOnTheReadingThreadFromTheMonthShownThen) {
    server.answer(monthTarget(3), {200, std::string("application/json"), monthWith("Mars"), {}, {}});
    server.answer(monthTarget(4), {200, std::string("application/json"), monthWith("Avril"), {}, {}});
    auto view = openView(3);
    struct Export {
        const char* name;
        QCoro::Task<bool> (AnalysisViewState::*run)();
        MonthViewState::ExportFormat format;
        QString asked;
        QByteArray starts;
    };
    // The expected CSV comes from the same document by way of the same table. It holds the item
    // name "Mars", so a file made from April would not match; the PDF and the workbook are checked
    // by their first bytes alone.
    const QByteArray march = csvText(consumptionOverviewTable(MonthlyBreakdown::fromJson(monthWith("Mars"))));
    const Export exports[] = {
        {"CSV", &AnalysisViewState::exportCsv, MonthViewState::ExportFormat::Csv,
         QStringLiteral("Exporter en CSV|consumption_2025-03.csv|csv"), march},
        {"PDF", &AnalysisViewState::exportPdf, MonthViewState::ExportFormat::Pdf,
         QStringLiteral("Save as PDF|consumption_2025-03.pdf|pdf"), "%PDF-"},
        {"workbook", &AnalysisViewState::exportXlsx, MonthViewState::ExportFormat::Xlsx,
         QStringLiteral("Download spreadsheet|consumption_2025-03.xlsx|xlsx"), "PK\x03\x04"},
    };
    for (const Export& e : exports) {
        SCOPED_TRACE(e.name);
        view->chosenMonth()->choose(view->period().year, 3);
        // From the second round on, April is on screen at this point, so the wait is for March's
        // tile and not just for the end of a load.
        ASSERT_TRUE(QTest::qWaitFor([&] { return firstTile(*view) == QStringLiteral("Mars"); }, 5000));
        QTemporaryDir dir;
        dialog->asked.clear();
        dialog->answer = dir.filePath(QStringLiteral("march"));

        ReadingThreadHold hold;
        // A QCoro task starts running when it is called and returns at its first suspension, which
        // is why exporting() is already set on the next line.
        QCoro::Task<bool> exporting = ((*view).*e.run)();
        EXPECT_EQ(view->exporting(), e.format);
        view->chosenMonth()->choose(view->period().year, 4);
        ASSERT_TRUE(QTest::qWaitFor([&] { return view->load()->isLoading(); }, 2000));
        EXPECT_TRUE(dialog->asked.isEmpty()) << "the dialog opened before the file was made";

        hold.release();
        // The task can be moved but not copied, so runTask() takes it over and waits for its end.
        EXPECT_TRUE(runTask(std::move(exporting)));
        EXPECT_EQ(view->exporting(), MonthViewState::ExportFormat::None);
        // Comparing the whole list proves that one dialog opened, and its suggested name still
        // says 2025-03 although April has been chosen since.
        EXPECT_EQ(dialog->asked, QStringList{e.asked});
        QFile written(*dialog->answer);
        ASSERT_TRUE(written.open(QIODevice::ReadOnly));
        EXPECT_TRUE(written.readAll().startsWith(e.starts));
        // The load started during the hold must also reach the screen, undisturbed by the export.
        waitUntilShown(*view);
        EXPECT_EQ(firstTile(*view), QStringLiteral("Avril"));
    }
}

// A view closed while its file is made opens no dialog and writes nothing; a press while an export
// is under way starts no second one.
TEST_F(ConsumptionOverviewStateTest, AnExportEndsQuietlyWithItsViewAndIsNotStartedTwice) {
    server.answer(kPath, {200, std::string("application/json"), monthWith("Lait"), {}, {}});
    auto view = openView(3);
    waitUntilShown(*view);
    QTemporaryDir dir;
    dialog->answer = dir.filePath(QStringLiteral("march"));
    {
        // Lives to the end of the block, so all three requests arrive while the first export is
        // still unable to finish.
        ReadingThreadHold hold;
        view->requestExportPdf();
        view->requestExportCsv();
        view->requestExportXlsx();
        EXPECT_EQ(view->exporting(), MonthViewState::ExportFormat::Pdf);
    }
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return view->exporting() == MonthViewState::ExportFormat::None; }, 5000));
    // One entry, and it is the PDF's: the CSV and workbook requests were dropped, not queued for
    // later.
    EXPECT_EQ(dialog->asked, QStringList{QStringLiteral("Save as PDF|consumption_2025-03.pdf|pdf")});

    dialog->asked.clear();
    // The PDF was saved under this path; left there, it would make the last check fail.
    QFile::remove(*dialog->answer);
    ReadingThreadHold hold;
    QCoro::Task<bool> exporting = view->exportXlsx();
    // The order matters: the export is under way and held when its view goes, and the thread is
    // released afterwards. The task must then end with false without touching the view.
    view.reset();
    hold.release();
    EXPECT_FALSE(runTask(std::move(exporting)));
    EXPECT_TRUE(dialog->asked.isEmpty());
    // The dialog still has an answer ready, so an export that went on would have left a file here.
    EXPECT_FALSE(QFile::exists(*dialog->answer));
}

TEST_F(ConsumptionOverviewStateTest, AFailedExportSaysWhyInTheActiveLanguage) {
    server.answer(kPath, {200, std::string("application/json"), monthWith("Lait"), {}, {}});
    auto view = openView(3);
    waitUntilShown(*view);
    // Switched after the view has opened: the message must follow the language in force when the
    // export fails.
    LanguageManager::instance().setPreferredLanguages({QStringLiteral("fr")});
    const auto english =
        qScopeGuard([] { LanguageManager::instance().setPreferredLanguages({QStringLiteral("en")}); });
    QSignalSpy messages(view.get(), &AnalysisViewState::exportFinished);

    dialog->answer = QStringLiteral("/nonexistent-folder/mars.csv");
    EXPECT_FALSE(runTask(view->exportCsv()));
    dialog->answer = QStringLiteral("/nonexistent-folder/mars.pdf");
    EXPECT_FALSE(runTask(view->exportPdf()));
    // Wins over the answer still set from the PDF run. The detail "no engine" does not appear in
    // the message, which is compared as a whole.
    dialog->failure = ExportFailure(ExportFailure::Reason::dialogUnavailable, QStringLiteral("no engine"));
    EXPECT_FALSE(runTask(view->exportCsv()));

    ASSERT_EQ(messages.size(), 3);
    EXPECT_EQ(messages[0][0].toString(), QStringLiteral("Échec de l'export : le dossier n'existe pas"));
    EXPECT_EQ(messages[1][0].toString(), QStringLiteral("Échec de l'export : le dossier n'existe pas"));
    EXPECT_EQ(messages[2][0].toString(),
              QStringLiteral("Échec de l'export : la fenêtre d'enregistrement n'est pas disponible"));
}

}  // namespace
