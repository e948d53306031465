#pragma once

// What the benchmarks that talk to the demo back office share: a key from its pairing server, a task
// run to its end on the event loop, a wait on that loop, preferences that keep nothing, and the app's back-office client
// registered as the views find it.

#include "core/config/config_store.h"
#include "core/platform/fixed_key_store.h"
#include "core/platform/preferences_store.h"
#include "features/consumption/states/analysis_services.h"
#include "services/api_service.h"
#include "services/month_source.h"

#include <httplib.h>

#include <QCoroTask>
#include <QEventLoop>
#include <QTimer>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace bench {

class MemoryPreferences final : public PreferencesStore {
public:
    std::optional<QString> getString(const QString&) const override { return std::nullopt; }
    void setString(const QString&, const QString&) override {}
    std::optional<qint64> getInt(const QString&) const override { return std::nullopt; }
    void setInt(const QString&, qint64) override {}
    void remove(const QString&) override {}
};

// A pairing started, approved by the administrator and claimed: its API key.
inline std::string pairedKey(int pairingPort) {
    httplib::Client client("127.0.0.1", pairingPort);
    auto start =
        client.Post("/api/v1/pairing/sessions/start", R"({"app_slug":"pellmore"})", "application/json");
    const auto session = nlohmann::json::parse(start->body);
    client.Post("/admin/api/approve", httplib::Headers{{"X-Pellmore-Admin", "1"}},
                nlohmann::json{{"code", session["pairing_code"]}}.dump(), "application/json");
    auto claim =
        client.Post("/api/v1/pairing/sessions/" + session["session_id"].get<std::string>() + "/claim",
                    nlohmann::json{{"claim_token", session["claim_token"]}}.dump(), "application/json");
    return nlohmann::json::parse(claim->body)["api_key"].get<std::string>();
}

// Runs the event loop until `done` holds, or for `timeoutMs` at the most; whether it held. The loop
// runs as the window's does: QTest::qWaitFor sleeps 10 ms between its turns, and what comes back
// from the reading thread meanwhile would wait for it, a delay of its own in every figure.
template <typename Predicate>
bool waitUntil(Predicate done, int timeoutMs) {
    if (done()) {
        return true;
    }
    QEventLoop loop;
    QTimer check;
    check.setInterval(1);
    QObject::connect(&check, &QTimer::timeout, &loop, [&] {
        if (done()) {
            loop.quit();
        }
    });
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    check.start();
    loop.exec();
    return done();
}

template <typename T>
T runTask(QCoro::Task<T> task) {
    QEventLoop loop;
    std::optional<T> result;
    auto drive = [](QCoro::Task<T> task, std::optional<T>& result, QEventLoop& loop) -> QCoro::Task<> {
        result = co_await std::move(task);
        loop.quit();
    };
    auto driver = drive(std::move(task), result, loop);
    if (!result) {
        loop.exec();
    }
    return std::move(*result);
}

// The app's client of the back office at `baseUrl` (".../api") with `key`, initialised, with the month
// totals cache: the services a view state is built with. Holds what the client reads its settings and
// key from.
class BackOffice {
public:
    BackOffice(const QString& baseUrl, const QString& key) : keys_(key) {
        config_.loadFromText(QStringLiteral("PELLMORE_API_URL=") + baseUrl);
        api_ = std::make_shared<ApiService>(config_, preferences_, keys_);
        runTask([](ApiService& api) -> QCoro::Task<bool> {
            co_await api.init();
            co_return true;
        }(*api_));
        months_ = std::make_unique<MonthSource>(*api_);
        services_ = std::make_unique<AnalysisServices>(*api_, *months_, nullptr);
    }

    ApiService& api() { return *api_; }
    AnalysisServices& services() { return *services_; }
    MonthSource& months() { return *months_; }

private:
    ConfigStore config_;
    MemoryPreferences preferences_;
    FixedKeyStore keys_;
    std::shared_ptr<ApiService> api_;
    std::unique_ptr<MonthSource> months_;
    std::unique_ptr<AnalysisServices> services_;
};

}  // namespace bench
