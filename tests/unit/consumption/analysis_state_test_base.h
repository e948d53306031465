#pragma once

#include "core/config/config_store.h"
#include "features/consumption/states/analysis_services.h"
#include "features/consumption/states/analysis_view_state.h"
#include "services/api_service.h"
#include "services/month_source.h"
#include "support/fake_preferences_store.h"
#include "support/fake_save_file_dialog.h"
#include "support/fake_secure_store.h"
#include "support/month_view.h"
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
        months = std::make_unique<MonthSource>(*api);
        services = std::make_unique<AnalysisServices>(*api, *months, dialog.get());
    }

    // A view of the month, complete as QML leaves it: its first load starts at once.
    template <typename State>
    std::unique_ptr<State> openView(int year, int month) {
        return openMonthView<State>(*services, Period{year, month});
    }
    static void waitUntilShown(const MonthViewState& view) {
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return view.contentState() != MonthViewState::ContentState::Loading; }, 5000));
    }

    // An answer of `document` that comes slowly (padded with two megabytes of blanks, in small chunks
    // a few milliseconds apart): still coming when the test leaves its month.
    static TestHttpServer::Answer slowAnswer(std::string document) {
        using namespace std::chrono_literals;
        TestHttpServer::Answer answer{200, std::string("application/json"),
                                      std::move(document) + std::string(2'000'000, ' ')};
        answer.chunked = true;
        answer.chunkSize = 16 * 1024;
        answer.chunkPause = 5ms;
        return answer;
    }
    // How far the answer to `target` went out, once the server is done with it.
    TestHttpServer::Sent sentOnceOver(const std::string& target) const {
        EXPECT_TRUE(QTest::qWaitFor([&] { return !server.sent(target).empty(); }, 10000)) << target;
        const std::vector<TestHttpServer::Sent> sent = server.sent(target);
        return sent.empty() ? TestHttpServer::Sent{target} : sent.front();
    }

    TestHttpServer server;
    ConfigStore config;
    FakePreferencesStore preferences;
    FakeSecureStore secure;
    std::shared_ptr<ApiService> api;
    std::shared_ptr<FakeSaveFileDialog> dialog = std::make_shared<FakeSaveFileDialog>();
    std::unique_ptr<MonthSource> months;
    std::unique_ptr<AnalysisServices> services;
};
