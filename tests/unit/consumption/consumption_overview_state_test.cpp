#include "features/consumption/controllers/consumption_overview_state.h"

#include "analysis_state_test_base.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QSignalSpy>
#include <QTest>

namespace {

using namespace std::chrono_literals;

std::string monthWith(const char* itemName) {
    return std::string(R"({"year": 2025, "month": 3, "totals": [{"item_name": ")") + itemName +
           R"(", "quantity": 2, "unit": "kg", "visit_count": 4}], "weeks": [{"week": 10, "totals": [{"item_name": ")" +
           itemName + R"(", "quantity": 2, "unit": "kg", "visit_count": 4}], "days": []}]})";
}

const std::string kPath = "/api/results/monthly-breakdown";

std::string monthTarget(int month) {
    return kPath + "?year=2025&month=" + std::to_string(month);
}

class ConsumptionOverviewStateTest : public AnalysisStateTestBase {
protected:
    std::unique_ptr<ConsumptionOverviewState> openView(int month) {
        return AnalysisStateTestBase::openView<ConsumptionOverviewState>(2025, month);
    }
    static QString firstTile(ConsumptionOverviewState& view) {
        const QVariantList tiles =
            view.panel()->data(view.panel()->index(0), IngredientPanelModel::TilesRole).toList();
        return tiles.isEmpty() ? QString()
                               : tiles.first().toMap().value(QStringLiteral("itemName")).toString();
    }
};

TEST_F(ConsumptionOverviewStateTest, TheNewerMonthStaysWhenTheOlderAnswerComesLast) {
    server.answer(monthTarget(3), {200, std::string("application/json"), monthWith("Mars"), {}, 600ms});
    server.answer(monthTarget(4), {200, std::string("application/json"), monthWith("Avril"), {}, 0ms});
    auto view = openView(3);
    ASSERT_TRUE(QTest::qWaitFor([&] { return view->load()->isLoading(); }, 2000)) << "March is on its way";
    view->setMonth(4);
    waitUntilShown(*view);
    EXPECT_EQ(firstTile(*view), QStringLiteral("Avril"));

    // The March answer arrives after April's and changes nothing.
    QTest::qWait(800);
    EXPECT_EQ(server.requests().size(), 4u) << "items, categories and the two months";
    EXPECT_EQ(firstTile(*view), QStringLiteral("Avril"));
    EXPECT_FALSE(view->load()->isLoading());
    EXPECT_EQ(view->contentState(), AnalysisViewState::ContentState::Data);
}

TEST_F(ConsumptionOverviewStateTest, AnAnswerForAClosedViewIsDropped) {
    server.answer(monthTarget(3), {200, std::string("application/json"), monthWith("Mars"), {}, 300ms});
    auto view = openView(3);
    view.reset();
    QTest::qWait(500);  // the answer arrives for nobody; nothing may crash
    SUCCEED();
}

TEST_F(ConsumptionOverviewStateTest, StatesOfTheContent) {
    struct Case {
        const char* name;
        int status;
        std::string body;
        AnalysisViewState::ContentState state;
        bool canExport;
        const char* errorText;
    };
    const std::vector<Case> cases = {
        {"a month with figures", 200, monthWith("Lait"), AnalysisViewState::ContentState::Data, true, ""},
        {"an empty month", 200,
         R"({"year": 2025, "month": 3, "totals": [], "weeks": [{"week": 10, "totals": [], "days": []}]})",
         AnalysisViewState::ContentState::NoData, true, ""},
        {"404 is no data", 404, R"({"error": "Not found"})", AnalysisViewState::ContentState::NoData, false,
         "ApiException: 404 - Not found"},
        {"500 shows its text", 500, R"({"error": "Boom"})", AnalysisViewState::ContentState::Error, false,
         "ApiException: 500 - Boom"},
        {"a malformed document", 200, R"({"year": 2025, "month": 3, "totals": 3})",
         AnalysisViewState::ContentState::Error, false, "totals"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server.answer(kPath, {c.status, std::string("application/json"), c.body, {}, 0ms});
        auto view = openView(3);
        EXPECT_EQ(view->contentState(), AnalysisViewState::ContentState::Loading);
        EXPECT_FALSE(view->canExport()) << "not while loading";
        waitUntilShown(*view);
        EXPECT_EQ(view->contentState(), c.state);
        EXPECT_EQ(view->canExport(), c.canExport);
        EXPECT_TRUE(view->load()->errorText().contains(QString::fromUtf8(c.errorText)))
            << view->load()->errorText().toStdString();
    }
}

TEST_F(ConsumptionOverviewStateTest, AConnectionFailureCallsForTheConnectionPage) {
    config.loadFromText(QStringLiteral("PELLMORE_API_URL=http://127.0.0.1:1/api"));
    auto unreachable = std::make_shared<ApiService>(config, preferences, secure);
    runTask(unreachable->init());
    ServiceRegistry::instance().clear();
    ServiceRegistry::instance().putPermanent<ApiService>(unreachable);
    ServiceRegistry::instance().putPermanent<MonthTotalsCache>(
        std::make_shared<MonthTotalsCache>(*unreachable));
    auto view = openView(3);
    waitUntilShown(*view);
    EXPECT_EQ(view->contentState(), AnalysisViewState::ContentState::ConnectionError);
    EXPECT_EQ(view->load()->connectionErrorType(), ConnectionErrorType::ServerUnavailable);
}

TEST_F(ConsumptionOverviewStateTest, SelectionDetailAndReload) {
    server.answer(kPath, {200, std::string("application/json"), monthWith("Lait"), {}, 0ms});
    auto view = openView(3);
    waitUntilShown(*view);
    EXPECT_EQ(view->grid()->rowCount(), 0) << "nothing selected, no grid";

    view->select(QStringLiteral("Lait"));
    EXPECT_EQ(view->selectedItem(), QStringLiteral("Lait"));
    EXPECT_EQ(view->summaryQuantity(), QStringLiteral("2 kg"));
    EXPECT_EQ(view->summaryDetails(), QStringLiteral("4 visits · avg/vis 0.5 kg"));
    EXPECT_EQ(view->grid()->rowCount(), 9);

    // A new month clears the selection; one load for a change of both year and month. (The selection
    // also asked for the chart's months of 2025: only 2026's requests are this load's.)
    const auto requestsFor = [&](const std::string& target) {
        const auto requests = server.requests();
        return std::count_if(requests.begin(), requests.end(),
                             [&](const auto& r) { return r.target == target; });
    };
    view->setYear(2026);
    view->setMonth(1);
    EXPECT_TRUE(QTest::qWaitFor([&] { return requestsFor(kPath + "?year=2026&month=1") > 0; }, 2000));
    waitUntilShown(*view);
    EXPECT_EQ(requestsFor(kPath + "?year=2026&month=1"), 1);
    EXPECT_EQ(requestsFor(kPath + "?year=2026&month=3"), 0) << "no load for the year alone";
    EXPECT_EQ(view->selectedItem(), QString());
    EXPECT_EQ(view->grid()->rowCount(), 0);
}

TEST_F(ConsumptionOverviewStateTest, TheFilterKeepsAShownSelectionDropsAHiddenOneAndOutlivesAMonth) {
    server.answer(kPath, {200, std::string("application/json"), monthWith("Café au lait"), {}, 0ms});
    auto view = openView(3);
    waitUntilShown(*view);
    view->select(QStringLiteral("Café au lait"));

    view->setFilterText(QStringLiteral("CAFE"));
    EXPECT_EQ(view->selectedItem(), QStringLiteral("Café au lait")) << "its tile is still shown";
    EXPECT_EQ(view->summaryQuantity(), QStringLiteral("2 kg"));

    view->setFilterText(QStringLiteral("thé"));
    EXPECT_EQ(view->selectedItem(), QString()) << "its tile is hidden";
    EXPECT_TRUE(view->panel()->noMatch());
    EXPECT_EQ(view->contentState(), AnalysisViewState::ContentState::Data)
        << "a search without a match leaves the month on screen";

    view->setFilterText(QStringLiteral("lait"));
    view->setMonth(4);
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
        QCoro::Task<bool> (AnalysisViewState::*run)();
        QString asked;  // "title|suggested name|extension"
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
        dialog->answer.reset();
        EXPECT_FALSE(runTask(((*view).*e.run)()));
        dialog->answer = QStringLiteral("/nonexistent-folder/file");
        EXPECT_FALSE(runTask(((*view).*e.run)()));
        QTemporaryDir dir;
        dialog->answer = dir.filePath(QStringLiteral("march"));
        EXPECT_TRUE(runTask(((*view).*e.run)()));

        ASSERT_EQ(messages.size(), 3);
        EXPECT_EQ(messages[0][0].toString(), QStringLiteral("Export cancelled"));
        EXPECT_TRUE(messages[1][0].toString().startsWith(QStringLiteral("Export failed: ")))
            << messages[1][0].toString().toStdString();
        EXPECT_EQ(messages[2][0].toString(), QStringLiteral("Export completed"));
        EXPECT_EQ(dialog->asked.first(), e.asked);
        QFile written(*dialog->answer);
        ASSERT_TRUE(written.open(QIODevice::ReadOnly));
        EXPECT_TRUE(written.readAll().startsWith(e.starts));
    }
}

}  // namespace
