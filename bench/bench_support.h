#pragma once

// What the benchmarks that talk to the demo back office share: a key from its pairing server, a task
// run to its end on the event loop, and preferences that keep nothing.

#include "core/platform/preferences_store.h"

#include <httplib.h>

#include <QCoroTask>
#include <QEventLoop>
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

}  // namespace bench
