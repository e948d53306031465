#pragma once

#include "core/config/config_store.h"
#include "core/services/service_registry.h"
#include "features/consumption/states/analysis_view_state.h"
#include "services/api_service.h"
#include "services/month_totals_cache.h"
#include "support/fake_preferences_store.h"
#include "support/fake_save_file_dialog.h"
#include "support/fake_secure_store.h"
#include "support/run_task.h"
#include "support/test_http_server.h"

#include <gtest/gtest.h>

#include <QTest>
#include <memory>

// An analysis view's state against a loopback back office, with a key and a save dialog that the
// test answers.
class AnalysisStateTestBase : public ::testing::Test {
protected:
    void SetUp() override {
        config.loadFromText(QStringLiteral("PELLMORE_API_URL=") + server.baseUrl() + QStringLiteral("/api"));
        secure.entries.insert(QStringLiteral("api_key"), QStringLiteral("k"));
        api = std::make_shared<ApiService>(config, preferences, secure);
        runTask(api->init());
        ServiceRegistry::instance().clear();
        ServiceRegistry::instance().putPermanent<ApiService>(api);
        ServiceRegistry::instance().putPermanent<MonthTotalsCache>(std::make_shared<MonthTotalsCache>(*api));
        ServiceRegistry::instance().putPermanent<SaveFileDialog>(dialog);
    }
    void TearDown() override { ServiceRegistry::instance().clear(); }

    // A view of the month, complete as QML leaves it: its first load starts at once.
    template <typename State>
    static std::unique_ptr<State> openView(int year, int month) {
        auto view = std::make_unique<State>();
        view->setYear(year);
        view->setMonth(month);
        view->componentComplete();
        return view;
    }
    static void waitUntilShown(const AnalysisViewState& view) {
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return view.contentState() != AnalysisViewState::ContentState::Loading; }, 5000));
    }

    TestHttpServer server;
    ConfigStore config;
    FakePreferencesStore preferences;
    FakeSecureStore secure;
    std::shared_ptr<ApiService> api;
    std::shared_ptr<FakeSaveFileDialog> dialog = std::make_shared<FakeSaveFileDialog>();
};
