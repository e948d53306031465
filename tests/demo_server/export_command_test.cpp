// The command-line export against the demo back office: the file it writes is the one the view's
// Download CSV button writes for the same month, and every failure exits non-zero with nothing
// written.

#include "app/export_command.h"
#include "core/config/config_store.h"
#include "core/services/service_registry.h"
#include "features/consumption/controllers/consumption_overview_state.h"
#include "features/consumption/controllers/machine_type_state.h"
#include "features/consumption/controllers/operator_state.h"
#include "services/api_service.h"
#include "services/month_totals_cache.h"
#include "support/fake_preferences_store.h"
#include "support/fake_save_file_dialog.h"
#include "support/fake_secure_store.h"
#include "support/run_task.h"
#include "support/test_http_server.h"
#include "test_server.h"

#include <gtest/gtest.h>

#include <functional>

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

QByteArray contentsOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

class ExportCommandTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        configPath = dir.filePath(QStringLiteral(".env.prod"));
        QFile config(configPath);
        ASSERT_TRUE(config.open(QIODevice::WriteOnly));
        config.write("PELLMORE_API_URL=" + apiUrl().toUtf8() + "\n");
    }
    void TearDown() override { ServiceRegistry::instance().clear(); }

    QString apiUrl() { return QStringLiteral("http://127.0.0.1:%1/api").arg(server.server().apiPort()); }

    struct Outcome {
        int exitCode;
        QByteArray standardOutput;
        QString standardError;
    };
    Outcome exportWith(QStringList arguments, std::optional<QString> key) {
        QBuffer out;
        out.open(QIODevice::WriteOnly);
        QString err;
        QTextStream errStream(&err);
        arguments.prepend(QStringLiteral("pellmore"));
        const int code = runTask(export_command::run(
            arguments, {configPath, std::move(key), keychain, preferences, out, errStream}));
        return {code, out.data(), err};
    }

    // What the view's Download CSV button writes for the month.
    template <typename ViewState>
    QByteArray buttonBytes(int year, int month, const QString& key) {
        ConfigStore config;
        config.loadFromText(QStringLiteral("PELLMORE_API_URL=") + apiUrl());
        FakeSecureStore secure;
        secure.entries.insert(QStringLiteral("api_key"), key);
        auto api = std::make_shared<ApiService>(config, preferences, secure);
        runTask(api->init());
        auto dialog = std::make_shared<FakeSaveFileDialog>();
        dialog->answer = dir.filePath(QStringLiteral("button.csv"));
        ServiceRegistry::instance().putPermanent<ApiService>(api);
        ServiceRegistry::instance().putPermanent<MonthTotalsCache>(std::make_shared<MonthTotalsCache>(*api));
        ServiceRegistry::instance().putPermanent<SaveFileDialog>(dialog);

        ViewState view;
        view.setYear(year);
        view.setMonth(month);
        view.componentComplete();
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return view.contentState() != AnalysisViewState::ContentState::Loading; }, 10000));
        EXPECT_TRUE(view.canExport());
        EXPECT_TRUE(runTask(view.exportCsv()));
        return contentsOf(*dialog->answer);
    }

    demo::test::TestServer server;
    QTemporaryDir dir;
    QString configPath;
    FakeSecureStore keychain;
    FakePreferencesStore preferences;
};

TEST_F(ExportCommandTest, WritesTheBytesTheButtonWrites) {
    const QString key = QString::fromStdString(server.pairedKey());
    const QString output = dir.filePath(QStringLiteral("consumption.csv"));
    const Outcome outcome =
        exportWith({QStringLiteral("export"), QStringLiteral("consumption"), QStringLiteral("--year"),
                    QStringLiteral("2026"), QStringLiteral("--month"), QStringLiteral("2"),
                    QStringLiteral("--output"), output},
                   key);
    ASSERT_EQ(outcome.exitCode, 0) << outcome.standardError.toStdString();
    const QByteArray written = contentsOf(output);
    EXPECT_TRUE(written.startsWith("Category,Item,Week,Quantity,Unit,Visits\r\n"));
    EXPECT_EQ(written, buttonBytes<ConsumptionOverviewState>(2026, 2, key));

    // Without --output, the same bytes on standard output; the stored key serves as well.
    keychain.entries.insert(QStringLiteral("api_key"), key);
    const Outcome toStandardOutput = exportWith({QStringLiteral("export"), QStringLiteral("consumption"),
                                                 QStringLiteral("--year=2026"), QStringLiteral("--month=2")},
                                                std::nullopt);
    EXPECT_EQ(toStandardOutput.exitCode, 0) << toStandardOutput.standardError.toStdString();
    EXPECT_EQ(toStandardOutput.standardOutput, written);
}

TEST_F(ExportCommandTest, TheWeekGridViewsWriteTheBytesTheirButtonsWrite) {
    const QString key = QString::fromStdString(server.pairedKey());
    struct Case {
        QString view;
        QByteArray header;
        std::function<QByteArray()> buttonBytes;
    };
    const std::vector<Case> cases = {
        {QStringLiteral("machine-type"), "Item,Machine Type,Week,Serial Number,",
         [&] { return buttonBytes<MachineTypeState>(2026, 2, key); }},
        {QStringLiteral("operator"), "Item,Week,Operator,Machine Type,Serial Number,Client,Quantity,",
         [&] { return buttonBytes<OperatorState>(2026, 2, key); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.view.toStdString());
        const Outcome outcome = exportWith(
            {QStringLiteral("export"), c.view, QStringLiteral("--year=2026"), QStringLiteral("--month=2")},
            key);
        ASSERT_EQ(outcome.exitCode, 0) << outcome.standardError.toStdString();
        EXPECT_TRUE(outcome.standardOutput.startsWith(c.header));
        EXPECT_GT(outcome.standardOutput.count("\r\n"), 10);
        EXPECT_EQ(outcome.standardOutput, c.buttonBytes());
    }
}

TEST_F(ExportCommandTest, FailuresWriteNothing) {
    const QString key = QString::fromStdString(server.pairedKey());
    TestHttpServer malformed;
    malformed.answer("/api/results/monthly-breakdown",
                     {200, std::string("application/json"), "{\"totals\": [", {}});

    struct Case {
        const char* name;
        QStringList extra;
        std::optional<QString> key;
        int exitCode;
        const char* says;
    };
    const std::vector<Case> cases = {
        {"no key", {}, std::nullopt, 1, "no API key"},
        {"a key the back office refuses", {}, QStringLiteral("not-a-key"), 1, "401"},
        {"a month outside the history", {QStringLiteral("--year=2020")}, key, 1, "ApiException: 404"},
        {"no server", {QStringLiteral("--api-url=http://127.0.0.1:1/api")}, key, 1, "Connection refused"},
        {"a malformed document",
         {QStringLiteral("--api-url=") + malformed.baseUrl() + QStringLiteral("/api")},
         key,
         1,
         "pellmore export: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString output = dir.filePath(QStringLiteral("existing.csv"));
        QFile existing(output);
        ASSERT_TRUE(existing.open(QIODevice::WriteOnly | QIODevice::Truncate));
        existing.write("old");
        existing.close();
        QStringList arguments{QStringLiteral("export"),      QStringLiteral("consumption"),
                              QStringLiteral("--year=2026"), QStringLiteral("--month=2"),
                              QStringLiteral("--output"),    output};
        arguments += c.extra;
        const Outcome outcome = exportWith(arguments, c.key);
        EXPECT_EQ(outcome.exitCode, c.exitCode);
        EXPECT_TRUE(outcome.standardError.contains(QString::fromUtf8(c.says)))
            << outcome.standardError.toStdString();
        EXPECT_TRUE(outcome.standardOutput.isEmpty());
        EXPECT_EQ(contentsOf(output), "old");
    }
}

TEST_F(ExportCommandTest, BadArgumentsAreUsageErrors) {
    struct Case {
        const char* name;
        QStringList arguments;
        const char* says;
    };
    const std::vector<Case> cases = {
        {"month 13",
         {"export", "consumption", "--year=2026", "--month=13"},
         "--month must be a whole number from 1 to 12"},
        {"year abc", {"export", "consumption", "--year=abc", "--month=2"}, "--year must be a whole number"},
        {"unknown view", {"export", "stock", "--year=2026", "--month=2"}, "unknown view \"stock\""},
        {"no month", {"export", "consumption", "--year=2026"}, "--month is required"},
        {"unknown option", {"export", "consumption", "--year=2026", "--month=2", "--colour"}, "colour"},
        {"no view", {"export"}, "expected: export VIEW"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Outcome outcome = exportWith(c.arguments, QStringLiteral("k"));
        EXPECT_EQ(outcome.exitCode, export_command::usageError);
        EXPECT_TRUE(outcome.standardError.contains(QString::fromUtf8(c.says)))
            << outcome.standardError.toStdString();
        EXPECT_TRUE(outcome.standardError.contains(QStringLiteral("pellmore --help")));
    }
}

TEST_F(ExportCommandTest, HelpDescribesTheExport) {
    for (const QStringList& arguments : {QStringList{"--help"}, QStringList{"export", "--help"}}) {
        const Outcome outcome = exportWith(arguments, std::nullopt);
        EXPECT_EQ(outcome.exitCode, 0);
        const QString help = QString::fromUtf8(outcome.standardOutput);
        for (const char* part : {"export VIEW --year YEAR --month MONTH", "consumption", "machine-type",
                                 "operator", "--output FILE", "--api-url URL", "PELLMORE_API_KEY"}) {
            EXPECT_TRUE(help.contains(QString::fromUtf8(part))) << part;
        }
    }
}

}  // namespace
