/*
 * Puts three analysis views through one table of server answers and checks what content each
 * settles on, whether it can export and what error text it holds. views() describes the views as
 * data, and the main test crosses that list with its cases: register an answer, open the view, see
 * it loading, wait, compare. The views part ways on failures that are not connection failures: the
 * overview shows an error card, the other two the connection page. A second test points the same
 * views at an address that is expected to refuse connections.
 */
#include "features/consumption/views/consumption_overview_view.h"
#include "features/consumption/views/machine_type_view.h"
#include "features/consumption/views/operator_view.h"

#include "analysis_state_test_base.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using ContentState = AnalysisViewState::ContentState;

// One analysis view as the table below sees it: where it asks for its month, a month with figures, an
// empty one, and whether failures other than connection failures get the error card.
struct ViewUnderTest {
    const char* name;
    std::string path;
    std::string month;
    std::string emptyMonth;
    bool errorCard;
    // Hides the concrete state class, so one loop can open all three views through their common
    // base; the caller owns the result.
    std::function<std::unique_ptr<AnalysisViewState>(AnalysisServices&)> open;
};

// State appears in no parameter, so it has to be named at the call. The lambda captures nothing
// and can therefore live in the static table below.
template <typename State>
std::function<std::unique_ptr<AnalysisViewState>(AnalysisServices&)> opener() {
    return [](AnalysisServices& services) -> std::unique_ptr<AnalysisViewState> {
        // The same month as in the documents of views().
        return openMonthView<State>(services, Period{2025, 3});
    };
}

const std::vector<ViewUnderTest>& views() {
    // Built on the first call and shared by both tests.
    static const std::vector<ViewUnderTest> all = {
        {"overview", "/api/results/monthly-breakdown",
         R"({"year": 2025, "month": 3, "totals": [{"item_name": "Lait", "quantity": 2, "unit": "kg", "visit_count": 4}],
             "weeks": [{"week": 10, "totals": [{"item_name": "Lait", "quantity": 2, "unit": "kg", "visit_count": 4}],
                        "days": []}]})",
         R"({"year": 2025, "month": 3, "totals": [], "weeks": [{"week": 10, "totals": [], "days": []}]})",
         true, opener<ConsumptionOverviewState>()},
        {"by machine type", "/api/results/monthly-breakdown-by-machine-type",
         R"({"year": 2025, "month": 3, "items": [{"item_name": "Café", "quantity": 1, "unit": "g", "machine_types": [
             {"machine_type": "Espresso", "weeks": [{"week": 10, "quantity": 1, "unit": "g", "visit_count": 1}]}]}]})",
         R"({"year": 2025, "month": 3, "items": []})", false, opener<MachineTypeState>()},
        {"by operator", "/api/results/monthly-breakdown-by-operator",
         R"({"year": 2025, "month": 3, "items": [{"item_name": "Café", "quantity": 1, "unit": "g", "weeks": [
             {"week": 10, "operators": [{"operator_id": "a", "operator_name": "OP-A", "quantity": 1, "unit": "g"}]}]}]})",
         R"({"year": 2025, "month": 3, "items": []})", false, opener<OperatorState>()},
    };
    return all;
}

class AnalysisContentStatesTest : public AnalysisStateTestBase {};

TEST_F(AnalysisContentStatesTest, WhatEachViewShowsForEachAnswer) {
    // The three paths answer with documents of different shapes, so Month and EmptyMonth pick the
    // view's own text, while Given sends the case's text to whichever view is open.
    enum class Body { Month, EmptyMonth, Given };
    struct Case {
        const char* name;
        int status;
        Body body;
        std::string given;
        // What a view with the error card shows, and what a view without one shows.
        ContentState withCard;
        ContentState withoutCard;
        // The connection page's kind, wherever that page is shown.
        ConnectionErrorType page;
        bool canExport;
        // Looked for as a part of the view's error text. An empty string is contained in any text,
        // so a row with "" checks nothing here.
        const char* errorText;
    };
    const auto unavailable = ConnectionErrorType::ServerUnavailable;
    // Take the 500 row: the overview ends in Error, the other two in ConnectionError with the
    // ServerUnavailable page, and all three hold "ApiException: 500 - Boom". The malformed row has
    // the number 3 for both "totals" and "items", so one text fails in every view despite its
    // status 200.
    const std::vector<Case> cases = {
        {"a month with figures", 200, Body::Month, "", ContentState::Data, ContentState::Data, unavailable,
         true, ""},
        {"an empty month, which can be exported", 200, Body::EmptyMonth, "", ContentState::NoData,
         ContentState::NoData, unavailable, true, ""},
        {"404 is no data, with nothing to export", 404, Body::Given, R"({"error": "Not found"})",
         ContentState::NoData, ContentState::NoData, unavailable, false, "ApiException: 404 - Not found"},
        {"500 shows its text, or the server page", 500, Body::Given, R"({"error": "Boom"})",
         ContentState::Error, ContentState::ConnectionError, unavailable, false, "ApiException: 500 - Boom"},
        // Not a connection failure (the phrase is not in its usual case), but its text says no network.
        {"an answer whose text says the name did not resolve", 502, Body::Given,
         R"({"error": "upstream: failed host lookup"})", ContentState::Error, ContentState::ConnectionError,
         ConnectionErrorType::NoNetwork, false, "ApiException: 502 - upstream: failed host lookup"},
        {"an answer that names a connection failure in its usual words", 503, Body::Given,
         R"({"error": "Failed host lookup: db"})", ContentState::ConnectionError,
         ContentState::ConnectionError, ConnectionErrorType::NoNetwork, false,
         "ApiException: 503 - Failed host lookup: db"},
        {"a malformed document", 200, Body::Given, R"({"year": 2025, "month": 3, "totals": 3, "items": 3})",
         ContentState::Error, ContentState::ConnectionError, unavailable, false, ""},
    };
    for (const ViewUnderTest& view : views()) {
        SCOPED_TRACE(view.name);
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            const std::string& body = c.body == Body::Month        ? view.month
                                      : c.body == Body::EmptyMonth ? view.emptyMonth
                                                                   : c.given;
            // Has to be in place before the view opens, because opening starts the load.
            server.answer(view.path, {c.status, std::string("application/json"), body, {}, {}});
            auto state = view.open(*services);
            // Looked at before the wait below lets the event loop run.
            EXPECT_EQ(state->contentState(), ContentState::Loading);
            EXPECT_FALSE(state->canExport()) << "not while loading";
            // A timeout in this helper is a fatal failure that leaves the helper alone; the test
            // itself goes on to the checks below.
            waitUntilShown(*state);

            const ContentState expected = view.errorCard ? c.withCard : c.withoutCard;
            EXPECT_EQ(state->contentState(), expected);
            if (expected == ContentState::ConnectionError) {
                EXPECT_EQ(state->load()->connectionErrorType(), c.page);
            }
            EXPECT_EQ(state->canExport(), c.canExport);
            EXPECT_TRUE(state->load()->errorText().contains(QString::fromUtf8(c.errorText)))
                << state->load()->errorText().toStdString();
        }
    }
}

TEST_F(AnalysisContentStatesTest, AnUnreachableServerCallsForTheServerPageInEveryView) {
    // The fixture's ApiService was set up with the loopback server's address, so a second one is
    // built on the changed configuration. The locals are declared in order of use: they are
    // destroyed in reverse, the services before the months and the API they refer to.
    config.loadFromText(QStringLiteral("PELLMORE_API_URL=http://127.0.0.1:1/api"));
    auto unreachable = std::make_shared<ApiService>(config, preferences, secure);
    runTask(unreachable->init());
    MonthSource unreachableMonths(*unreachable);
    AnalysisServices unreachableServices(*unreachable, unreachableMonths, dialog.get());
    for (const ViewUnderTest& view : views()) {
        SCOPED_TRACE(view.name);
        auto state = view.open(unreachableServices);
        waitUntilShown(*state);
        // No look at errorCard here: a real connection failure gets the page in the overview too.
        EXPECT_EQ(state->contentState(), ContentState::ConnectionError);
        EXPECT_EQ(state->load()->connectionErrorType(), ConnectionErrorType::ServerUnavailable);
    }
}

}  // namespace
