// The command-line export against the demo back office: the file it writes is the one the view's
// Download CSV (Save as PDF, Download spreadsheet) button writes for the same month, and every failure
// exits non-zero with nothing written.

#include "app/terminal_commands.h"
#include "core/config/config_store.h"
#include "documents.h"
#include "features/consumption/states/analysis_services.h"
#include "features/consumption/states/forecast_state.h"
#include "features/consumption/states/month_choice.h"
#include "features/consumption/states/unusual_refills_state.h"
#include "features/consumption/views/consumption_overview_view.h"
#include "features/consumption/views/machine_type_view.h"
#include "features/consumption/views/operator_view.h"
#include "l10n/language_manager.h"
#include "month_data.h"
#include "services/api_service.h"
#include "services/month_source.h"
#include "support/fake_preferences_store.h"
#include "support/fake_save_file_dialog.h"
#include "support/fake_secure_store.h"
#include "support/run_task.h"
#include "support/spreadsheet_reader.h"
#include "support/test_http_server.h"
#include "test_server.h"
#include "unusual_refill_plant.h"

#include <gtest/gtest.h>

#include <functional>
#include <type_traits>

#include <QBuffer>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

namespace {

// A file that cannot be opened reads as a marker, so a comparison with it fails visibly instead of
// passing for an empty file.
QByteArray contentsOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// Compares two routes to the same file: exportWith runs the command inside this process, and
// buttonBytes drives the view's state as its button does. Both ask the same demo server unless a
// test names another address. Each test has a fixture of its own, so months kept by one test are
// not there for the next.
class ExportCommandTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        configPath = dir.filePath(QStringLiteral(".env.prod"));
        // The local QFile is closed when SetUp returns, which flushes the address to disk before a
        // test runs the command. Tests reach another back office by rewriting this file, by the
        // deployment's file or by --api-url.
        QFile config(configPath);
        ASSERT_TRUE(config.open(QIODevice::WriteOnly));
        config.write("PELLMORE_API_URL=" + apiUrl().toUtf8() + "\n");
        // The months an export keeps go to this test's folder, not the user's.
        qputenv("XDG_CACHE_HOME", dir.filePath(QStringLiteral("cache")).toUtf8());
    }

    QString apiUrl() { return QStringLiteral("http://127.0.0.1:%1/api").arg(server.server().apiPort()); }

    struct Outcome {
        int exitCode;
        QByteArray standardOutput;
        QString standardError;
    };
    // Runs the command line to its end and returns what it left. The key is handed over in the
    // context; with nullopt the command has to find one in the keychain. `adjust` is called last
    // before the run, so it can replace what the context holds by default, such as today's date.
    Outcome exportWith(QStringList arguments, std::optional<QString> key,
                       const std::function<void(CommandContext&)>& adjust = {}) {
        QBuffer out;
        out.open(QIODevice::WriteOnly);
        QString err;
        QTextStream errStream(&err);
        // The program's name takes the first place, as in argv, so the tests list just the words
        // after it.
        arguments.prepend(QStringLiteral("pellmore"));
        CommandContext context{configPath, std::move(key),      keychain, preferences, out,
                               errStream,  deploymentConfigPath};
        if (adjust) {
            adjust(context);
        }
        // The command is a coroutine; runTask drives it to its end, so both outputs are complete
        // when they are read below.
        const int code = runTask(terminal_commands::run(arguments, context));
        return {code, out.data(), err};
    }

    // What the view's Download CSV button (or another of its exports) writes for the month, from the
    // demo back office or the one at `url`.
    template <typename ViewState>
    QByteArray buttonBytes(int year, int month, const QString& key,
                           QCoro::Task<bool> (MonthViewState::*save)() = &MonthViewState::exportCsv,
                           const QString& url = {}) {
        // The services are built anew for each call, so a second call shares no loaded month in
        // memory with the first. The preferences and the folder are the fixture's.
        ConfigStore config;
        config.loadFromText(QStringLiteral("PELLMORE_API_URL=") + (url.isEmpty() ? apiUrl() : url));
        FakeSecureStore secure;
        // The key goes through the secure store here, while exportWith passes it in the context:
        // the two routes find the same key in different places.
        secure.entries.insert(QStringLiteral("api_key"), key);
        auto api = std::make_shared<ApiService>(config, preferences, secure);
        runTask(api->init());
        // The fake dialog answers with the same path each time, so a later call overwrites the
        // file. That is why the bytes are returned and not the path.
        auto dialog = std::make_shared<FakeSaveFileDialog>();
        dialog->answer = dir.filePath(QStringLiteral("button"));
        MonthSource months(*api);
        // The services take the dialog as a raw pointer and refer to the locals above, so those
        // are declared first and destroyed last.
        AnalysisServices services(*api, months, dialog.get());

        MonthChoice chosenMonth;
        // The month is chosen before the view is built and completed, so the loading waited for
        // below is that of this month.
        chosenMonth.choose(Period{year, month});
        ViewState view(services, chosenMonth);
        view.componentComplete();
        // The loading needs the event loop, which qWaitFor keeps running. Loading also ends when
        // the month fails, so this wait alone proves little; canExport() below tells whether there
        // is something to write.
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return view.contentState() != MonthViewState::ContentState::Loading; }, 10000));
        // The branch is compiled just for states derived from AnalysisViewState, as panel() need
        // not exist in others. For those, shownItems keeps what an earlier call left in it.
        if constexpr (std::is_base_of_v<AnalysisViewState, ViewState>) {
            // The reference data too, which orders a report's ingredients: the demo company's categories.
            EXPECT_TRUE(QTest::qWaitFor([&] { return view.panel()->sections().size() > 1; }, 10000));
            shownItems.clear();
            // Sections first, then the ingredients within each: this flattened order is the one
            // the PDF test looks for in the report's text.
            for (const CategorySection& section : view.panel()->sections()) {
                for (const IngredientEntry& entry : section.items) {
                    shownItems << entry.item_name;
                }
            }
        }
        EXPECT_TRUE(view.canExport());
        // `save` picks the export by member pointer, so one function serves CSV, PDF and XLSX. A
        // false result means nothing was saved and fails the test here.
        EXPECT_TRUE(runTask((view.*save)()));
        return contentsOf(*dialog->answer);
    }

    // The operator month's target on a back office.
    static std::string operatorTarget(int year, int month) {
        // The fake server's answers are registered under this exact text, so it has to match the
        // request character by character: February 2026 is "?year=2026&month=2", with the year
        // first and no leading zero.
        return "/api/results/monthly-breakdown-by-operator?year=" + std::to_string(year) +
               "&month=" + std::to_string(month);
    }
    // The small demo company's months by operator from August 2025 to February 2026 (the unusual
    // refills of February and their history) on `backOffice`; November answers 500 when `failingNovember`.
    static void serveUnusualRefillsMonths(TestHttpServer& backOffice, bool failingNovember) {
        // The company is generated once and shared by the months, so operators and ingredients
        // stay the same from one month to the next, as a comparison with history needs.
        const demo::Company company =
            demo::generateCompany(demo::test::TestServer::defaultConfig().seed, demo::Scale::small);
        // The counter runs past December to keep one loop: 8 to 12 are August to December 2025, 13
        // becomes January 2026 and 14 February 2026. That makes seven documents, the month itself
        // and six before it.
        for (int month = 8; month <= 14; ++month) {
            const int year = month > 12 ? 2026 : 2025;
            const int m = month > 12 ? month - 12 : month;
            // The month is skipped after its error is registered, so no good document replaces the
            // 500.
            if (m == 11 && failingNovember) {
                backOffice.answer(operatorTarget(year, m),
                                  {500, std::string("application/json"), R"({"error": "down"})", {}});
                continue;
            }
            // The last argument is the month's own length, 28 for February 2026 and 31 for August
            // 2025.
            const demo::MonthData data =
                demo::generateMonth(company, year, m, QDate(year, m, 1).daysInMonth());
            backOffice.answer(
                operatorTarget(year, m),
                {200, std::string("application/json"), demo::operatorDocument(company, data), {}});
        }
    }

    demo::test::TestServer server;
    // Declared before deploymentConfigPath, whose initialiser asks it for a path: members are
    // initialised in the order of their declaration.
    QTemporaryDir dir;
    // The ingredients of the last month a button exported, in the panel's order.
    QStringList shownItems;
    QString configPath;
    // Absent unless a test writes it: the machine's own /etc stays out of the tests.
    QString deploymentConfigPath = dir.filePath(QStringLiteral("pellmore.env"));
    // This is the store the command reads. It starts empty, and buttonBytes fills a store of its
    // own, so a key appears here when a test puts it in.
    FakeSecureStore keychain;
    // Shared by the command and the button, so a preference would act on both sides of a
    // comparison.
    FakePreferencesStore preferences;
};

// The key is given directly for the first run and taken from the keychain for the second. The
// options are also written both ways, "--year 2026" and "--year=2026".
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
    // The header is checked by itself because the comparison below would still pass if both routes
    // were wrong in the same way.
    EXPECT_TRUE(written.startsWith("Category,Item,Week,Quantity,Unit,Visits\r\n"));
    EXPECT_EQ(written, buttonBytes<ConsumptionOverviewState>(2026, 2, key));

    // Without --output, the same bytes on standard output; the stored key serves as well.
    keychain.entries.insert(QStringLiteral("api_key"), key);
    // The keychain was filled just above and no key is passed, so a zero exit shows that the
    // stored one was found.
    const Outcome toStandardOutput = exportWith({QStringLiteral("export"), QStringLiteral("consumption"),
                                                 QStringLiteral("--year=2026"), QStringLiteral("--month=2")},
                                                std::nullopt);
    EXPECT_EQ(toStandardOutput.exitCode, 0) << toStandardOutput.standardError.toStdString();
    EXPECT_EQ(toStandardOutput.standardOutput, written);
}

// An installed package built for another back office exports from the company's once its address is
// in the deployment's file; --api-url still has the last word for one run.
TEST_F(ExportCommandTest, DeploymentFileTakesOverThePackagedBackOffice) {
    // Replaces the address SetUp wrote by one where nothing listens. The file is closed before the
    // run, or the command might read it while the text is still in the buffer.
    QFile packaged(configPath);
    ASSERT_TRUE(packaged.open(QIODevice::WriteOnly | QIODevice::Truncate));
    packaged.write("PELLMORE_API_URL=http://127.0.0.1:1/api\n");
    packaged.close();
    const QString key = QString::fromStdString(server.pairedKey());
    const QStringList arguments{QStringLiteral("export"), QStringLiteral("consumption"),
                                QStringLiteral("--year=2026"), QStringLiteral("--month=2")};
    // This run has to fail first: it shows that the packaged address is in use, and so that the
    // success below comes from the deployment's file.
    EXPECT_EQ(exportWith(arguments, key).exitCode, command_line::failure)
        << "the packaged address is unreachable";

    QFile deployment(deploymentConfigPath);
    ASSERT_TRUE(deployment.open(QIODevice::WriteOnly));
    deployment.write("PELLMORE_API_URL=" + apiUrl().toUtf8() + "\n");
    deployment.close();
    const Outcome outcome = exportWith(arguments, key);
    EXPECT_EQ(outcome.exitCode, command_line::success) << outcome.standardError.toStdString();
    EXPECT_EQ(outcome.standardOutput, buttonBytes<ConsumptionOverviewState>(2026, 2, key));

    // The unreachable address is now the one on the command line, while the deployment's file
    // still names a working one. A failure therefore proves that the option wins.
    EXPECT_EQ(
        exportWith(arguments + QStringList{QStringLiteral("--api-url=http://127.0.0.1:1/api")}, key).exitCode,
        command_line::failure);
}

TEST_F(ExportCommandTest, TheOtherViewsWriteTheBytesTheirButtonsWrite) {
    const QString key = QString::fromStdString(server.pairedKey());
    // The button's side is a closure, so the view is built when its case comes up, under that
    // case's trace, and not while the table is filled.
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
        {QStringLiteral("forecast"), "item_name,unit,forecast,low_80,high_80,history_months,actual\r\n",
         [&] { return buttonBytes<ForecastState>(2026, 2, key); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.view.toStdString());
        const Outcome outcome = exportWith(
            {QStringLiteral("export"), c.view, QStringLiteral("--year=2026"), QStringLiteral("--month=2")},
            key);
        ASSERT_EQ(outcome.exitCode, 0) << outcome.standardError.toStdString();
        // For machine-type and operator just the first columns are spelled out; the full header is
        // still covered by the comparison with the button.
        EXPECT_TRUE(outcome.standardOutput.startsWith(c.header));
        // An empty month would give the same header on both sides, so the file must also have more
        // than ten line ends.
        EXPECT_GT(outcome.standardOutput.count("\r\n"), 10);
        EXPECT_EQ(outcome.standardOutput, c.buttonBytes());
    }
}

// Each failure is said in words a person can act on, the raw text below it, with nothing written.
TEST_F(ExportCommandTest, FailuresSayWhatWentWrongAndWriteNothing) {
    const QString key = QString::fromStdString(server.pairedKey());
    // Answers 200 with a document cut off in the middle: the request succeeds and the reading
    // fails, which must be told apart from a server error.
    TestHttpServer malformed;
    malformed.answer("/api/results/monthly-breakdown",
                     {200, std::string("application/json"), "{\"totals\": [", {}});
    // The word "down" in this body is expected again in the detail line, "ApiException: 503 -
    // down": the server's own reason must reach the person.
    TestHttpServer failing;
    failing.answer("/api/results/monthly-breakdown",
                   {503, std::string("application/json"), "{\"error\": \"down\"}", {}});
    const QString malformedUrl = malformed.baseUrl() + QStringLiteral("/api");
    const QString failingUrl = failing.baseUrl() + QStringLiteral("/api");

    // One way to fail. `extra` is put after the usual arguments, so an option given twice takes
    // its later value: "--year=2026 --month=2 --year=2020 --month=3" asks for March 2020, as the
    // expected message shows.
    struct Case {
        const char* name;
        QStringList extra;
        std::optional<QString> key;
        // What the first line says, then the raw detail on the second.
        QString says;
        QString detail;
        // Makes the keychain throw its error on reading, which is a different path from a keychain
        // that is merely empty: the first line is the same, but a raw detail must follow.
        bool keychainFails = false;
    };
    // The cases follow the steps of an export: finding a key, having it accepted, finding the
    // month, reaching the server, and reading its answer. Each has its own first line, so a person
    // can tell which step to look at.
    const std::vector<Case> cases = {
        {"no key",
         {},
         std::nullopt,
         QStringLiteral("pellmore export: This computer is not activated: run `pellmore activate`, or set "
                        "PELLMORE_API_KEY\n"),
         QString()},
        {"a keychain that cannot be read",
         {},
         std::nullopt,
         QStringLiteral("pellmore export: This computer is not activated"),
         QStringLiteral("\n  "),
         true},
        {"a key the back office refuses",
         {},
         QStringLiteral("not-a-key"),
         QStringLiteral(
             "pellmore export: The back office refused this computer's key: run `pellmore activate` "
             "again, or check PELLMORE_API_KEY\n"),
         QStringLiteral("\n  ApiException: 401")},
        {"a month outside the history",
         {QStringLiteral("--year=2020"), QStringLiteral("--month=3")},
         key,
         QStringLiteral("pellmore export: No data for March 2020\n"),
         QStringLiteral("\n  ApiException: 404")},
        {"no server",
         {QStringLiteral("--api-url=http://127.0.0.1:1/api")},
         key,
         QStringLiteral("pellmore export: Cannot reach the back office at http://127.0.0.1:1/api\n"),
         QStringLiteral("\n  Connection refused")},
        {"a server error",
         {QStringLiteral("--api-url=") + failingUrl},
         key,
         QStringLiteral("pellmore export: The back office at %1 answered with an error (503)\n")
             .arg(failingUrl),
         QStringLiteral("\n  ApiException: 503 - down")},
        {"a malformed document",
         {QStringLiteral("--api-url=") + malformedUrl},
         key,
         QStringLiteral("pellmore export: The back office's answer for February 2026 could not be read\n"),
         QStringLiteral("\n  ")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString output = dir.filePath(QStringLiteral("existing.csv"));
        // The output file exists beforehand with known content. Truncating it for each case puts
        // "old" back, so the check at the end shows that this very failure left the file alone,
        // neither emptied nor removed.
        QFile existing(output);
        ASSERT_TRUE(existing.open(QIODevice::WriteOnly | QIODevice::Truncate));
        existing.write("old");
        existing.close();
        QStringList arguments{QStringLiteral("export"),      QStringLiteral("consumption"),
                              QStringLiteral("--year=2026"), QStringLiteral("--month=2"),
                              QStringLiteral("--output"),    output};
        arguments += c.extra;
        // The keychain belongs to the fixture, so the failure is switched on for one run and off
        // again straight after; otherwise the next cases would inherit it.
        keychain.failRead = c.keychainFails;
        const Outcome outcome = exportWith(arguments, c.key);
        keychain.failRead = false;
        EXPECT_EQ(outcome.exitCode, command_line::failure);
        EXPECT_TRUE(outcome.standardError.startsWith(c.says)) << outcome.standardError.toStdString();
        // The expected detail begins with a line break and two spaces, which ties it to the start
        // of an indented line below the message and not to the message itself.
        EXPECT_TRUE(outcome.standardError.contains(c.detail)) << outcome.standardError.toStdString();
        EXPECT_TRUE(outcome.standardOutput.isEmpty());
        EXPECT_EQ(contentsOf(output), "old");
    }
}

// A usage error is said before anything is asked of the back office, with where the usage is
// explained, and exits 2.
TEST_F(ExportCommandTest, BadArgumentsAreUsageErrorsSaidBeforeAnyRequest) {
    // A server with no answers registered: it is here to record requests, and the test ends by
    // checking that there were none. Each case carries its address, so a request made too early
    // would arrive here and not at the demo server.
    TestHttpServer backOffice;
    const QString url = QStringLiteral("--api-url=") + backOffice.baseUrl() + QStringLiteral("/api");
    // The folder "absent" is never created, so the parent of the output file is what is missing,
    // and the message must name that folder and not the file.
    const QString missingFolder = dir.filePath(QStringLiteral("absent/operator.pdf"));
    // One wrong command line and the start of its message. The terminal flag matters to the PDF
    // and XLSX cases, whose arguments are right by themselves and wrong just for where the output
    // would go.
    struct Case {
        const char* name;
        QStringList arguments;
        QString says;
        bool standardOutputIsTerminal = false;
    };
    // The year and month cases sit on both sides of the limits: 1969 and 10000 around 1970 to
    // 9999, 0 and 13 around 1 to 12. The list is not const, as one more case is added below where
    // the system allows it.
    std::vector<Case> cases = {
        {"month 13",
         {"export", "consumption", "--year=2026", "--month=13"},
         "--month must be a whole number from 1 to 12, not \"13\""},
        {"month 0", {"export", "consumption", "--year=2026", "--month=0"}, "--month must be a whole number"},
        {"year abc", {"export", "consumption", "--year=abc", "--month=2"}, "--year must be a whole number"},
        {"a year before 1970",
         {"export", "consumption", "--year=1969", "--month=12"},
         "--year must be a whole number from 1970 to 9999, not \"1969\""},
        {"a year after 9999",
         {"export", "consumption", "--year=10000", "--month=1"},
         "--year must be a whole number from 1970 to 9999, not \"10000\""},
        {"a month after the current one",
         {"export", "consumption", "--year=2027", "--month=1"},
         "January 2027 has not begun: the latest month is December 2026"},
        {"unknown view",
         {"export", "stock", "--year=2026", "--month=2"},
         "Unknown view \"stock\": the views are consumption, machine-type, operator, unusual, forecast"},
        {"no month", {"export", "consumption", "--year=2026"}, "--month is required"},
        {"unknown option",
         {"export", "consumption", "--year=2026", "--month=2", "--colour"},
         "Unknown option 'colour'."},
        {"no view",
         {"export"},
         "Which view? The views are consumption, machine-type, operator, unusual, forecast"},
        {"a stray argument",
         {"export", "operator", "march", "--year=2026", "--month=2"},
         "Unexpected argument \"march\""},
        {"unknown format",
         {"export", "operator", "--year=2026", "--month=2", "--format=docx"},
         "Unknown format \"docx\": the formats are csv, pdf, xlsx"},
        {"unknown command",
         {"exprot", "operator", "--year=2026", "--month=2"},
         "Unknown command \"exprot\": the commands are export, activate"},
        {"an output folder that does not exist",
         {"export", "operator", "--year=2026", "--month=2", "--format=pdf", "--output", missingFolder},
         QStringLiteral("The folder %1 does not exist").arg(dir.filePath(QStringLiteral("absent")))},
        {"an output that is a folder",
         {"export", "operator", "--year=2026", "--month=2", "--output", dir.path()},
         QStringLiteral("%1 is a folder: give --output a file name").arg(dir.path())},
        {"a PDF for a terminal",
         {"export", "operator", "--year=2026", "--month=2", "--format=PDF"},
         "A PDF file is not written to a terminal: give --output FILE, or redirect standard output",
         true},
        {"a workbook for a terminal",
         {"export", "unusual", "--year=2026", "--month=2", "--format=xlsx"},
         "A XLSX file is not written to a terminal",
         true},
    };
    // Root writes anywhere: a folder without write access only says something to other users.
    const QString locked = dir.filePath(QStringLiteral("locked"));
    QDir(dir.path()).mkdir(QStringLiteral("locked"));
    // Reading and entering the folder stay allowed and writing is taken away. The empty folder can
    // still be removed with the temporary one, since that takes write access to its parent.
    QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    // Asks the system for the effect instead of looking at the user's name: the case is added
    // where the permission really keeps this process out.
    if (!QFileInfo(locked).isWritable()) {
        cases.push_back({"an output folder without write access",
                         {"export", "operator", "--year=2026", "--month=2", "--output", locked + "/f.csv"},
                         QStringLiteral("The folder %1 cannot be written").arg(locked)});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The server's address is added to the end of each command line. The key can be any text,
        // because the run has to stop before it would be sent.
        const Outcome outcome =
            exportWith(c.arguments + QStringList{url}, QStringLiteral("k"), [&](CommandContext& context) {
                context.standardOutputIsTerminal = c.standardOutputIsTerminal;
                // Today is fixed at 18 December 2026, which makes January 2027 the first month
                // that has not begun. With the real clock that case would stop being an error as
                // time passes.
                context.today = [] { return QDate(2026, 12, 18); };
            });
        EXPECT_EQ(outcome.exitCode, command_line::usageError);
        // The start alone is compared, so a case may give a shortened message, as "month 0" does;
        // the full wording for a month is checked by "month 13".
        EXPECT_TRUE(outcome.standardError.startsWith(QStringLiteral("pellmore: ") + c.says))
            << outcome.standardError.toStdString();
        // Together with the check of the start this frames the message: the reason comes first,
        // and the pointer to the help is the last line.
        EXPECT_TRUE(outcome.standardError.endsWith(QStringLiteral("\nTry 'pellmore --help'.\n")))
            << outcome.standardError.toStdString();
        EXPECT_TRUE(outcome.standardOutput.isEmpty());
    }
    EXPECT_TRUE(backOffice.requests().empty()) << "nothing is asked before the arguments are checked";
}

// The format is a word in any case, and a PDF or a workbook goes to standard output where that is no
// terminal (a pipe, a file).
TEST_F(ExportCommandTest, FormatsInAnyCaseAndDocumentsThroughAPipe) {
    const QString key = QString::fromStdString(server.pairedKey());
    // The context is left as it is, so standard output counts as no terminal and the binary
    // document may go there. The usage test above has the opposite case, where the same format is
    // refused.
    const Outcome pdf =
        exportWith({QStringLiteral("export"), QStringLiteral("machine-type"), QStringLiteral("--year=2026"),
                    QStringLiteral("--month=2"), QStringLiteral("--format=Pdf")},
                   key);
    ASSERT_EQ(pdf.exitCode, command_line::success) << pdf.standardError.toStdString();
    // The signature must be the very first bytes: a message printed before it would spoil the file
    // for whoever reads the pipe.
    EXPECT_TRUE(pdf.standardOutput.startsWith("%PDF-"));
    EXPECT_TRUE(pdf.standardError.isEmpty()) << pdf.standardError.toStdString();
    // Here standard output is declared a terminal and the export still succeeds, since the refusal
    // concerns PDF and XLSX and not text.
    const Outcome csv =
        exportWith({QStringLiteral("export"), QStringLiteral("consumption"), QStringLiteral("--year=2026"),
                    QStringLiteral("--month=2"), QStringLiteral("--format=CSV")},
                   key, [](CommandContext& context) { context.standardOutputIsTerminal = true; });
    ASSERT_EQ(csv.exitCode, command_line::success) << csv.standardError.toStdString();
    EXPECT_EQ(csv.standardOutput, buttonBytes<ConsumptionOverviewState>(2026, 2, key))
        << "text goes to a terminal";
}

TEST_F(ExportCommandTest, HelpDescribesTheExport) {
    // Help is asked for alone, after one command and by the short form after the other. The three
    // must give the same full text, so "activate -h" also explains the export.
    for (const QStringList& arguments :
         {QStringList{"--help"}, QStringList{"export", "--help"}, QStringList{"activate", "-h"}}) {
        // No key is passed and the keychain is empty: help has to work on a computer that is not
        // activated yet.
        const Outcome outcome = exportWith(arguments, std::nullopt);
        EXPECT_EQ(outcome.exitCode, 0);
        const QString help = QString::fromUtf8(outcome.standardOutput);
        for (const char* part : {"export VIEW --year YEAR --month MONTH", "consumption", "machine-type",
                                 "operator", "--output FILE", "--api-url URL", "PELLMORE_API_KEY",
                                 "activate [--print-key] [--pairing-url URL]"}) {
            EXPECT_TRUE(help.contains(QString::fromUtf8(part))) << part;
        }
    }
}

// The installed program as a scheduled job runs it: standard output holds the file alone, byte for
// byte the button's, and the diagnostics and messages go to standard error.
TEST_F(ExportCommandTest, TheProgramWritesTheFileAloneOnStandardOutput) {
    const QString key = QString::fromStdString(server.pairedKey());
    // Unlike the other tests this one starts the real executable, so it also covers what
    // exportWith replaces: reading the environment and writing to the process's own streams.
    QProcess program;
    // The copy is taken after SetUp set XDG_CACHE_HOME, so the child too keeps its months in the
    // test's folder and not in the user's.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("PELLMORE_API_KEY"), key);
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(PELLMORE_EXECUTABLE),
                  {QStringLiteral("export"), QStringLiteral("consumption"), QStringLiteral("--year=2026"),
                   QStringLiteral("--month=2"), QStringLiteral("--api-url=") + apiUrl()});
    ASSERT_TRUE(program.waitForStarted(10000));
    // The loop runs while the program asks this process's server.
    ASSERT_TRUE(QTest::qWaitFor([&] { return program.state() == QProcess::NotRunning; }, 60000));
    EXPECT_EQ(program.exitCode(), 0) << program.readAllStandardError().toStdString();
    // Standard error was read separately, so a message that slipped into standard output would
    // show up as a difference here.
    EXPECT_EQ(program.readAllStandardOutput(), buttonBytes<ConsumptionOverviewState>(2026, 2, key));
}

// With PELLMORE_SCREENSHOT_DIR set, the document and its pages as images, to look at.
void keepForLooking(const QByteArray& pdf, const QString& name) {
    const QString folder = qEnvironmentVariable("PELLMORE_SCREENSHOT_DIR");
    // Without the variable, or when the folder cannot be made, nothing is kept and the test goes
    // on: the pictures are an aid and no check depends on them.
    if (folder.isEmpty() || !QDir().mkpath(folder)) {
        return;
    }
    QFile file(folder + u'/' + name + QStringLiteral(".pdf"));
    if (file.open(QIODevice::WriteOnly)) {
        file.write(pdf);
        file.close();
        // pdftoppm writes one PNG per page at 70 dots per inch, with the given path as the start
        // of each name. Its result is ignored, so a machine without the tool still passes this
        // step.
        QProcess::execute(QStringLiteral("pdftoppm"),
                          {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("70"),
                           file.fileName(), folder + u'/' + name});
    }
}

// A PDF's text, page by page as pdftotext lays it out, and its page count as pdfinfo reads it.
struct PdfText {
    QString text;
    // Stays 0 when the file could not be written or pdfinfo gave no count, which the report test
    // takes as a failure by asking for more than 0.
    int pages = 0;
};
// Writes the bytes to a file because both tools take a path. The file is reused by each call in
// the same folder, which is harmless as the text and the count are returned by value.
PdfText pdfText(const QByteArray& pdf, const QString& folder) {
    const QString path = folder + QStringLiteral("/read.pdf");
    QFile file(path);
    // A partial write counts as a failure too, so the tools do not get to read a document that was
    // cut short.
    if (!file.open(QIODevice::WriteOnly) || file.write(pdf) != pdf.size()) {
        return {};
    }
    // Closed before the tools start: until then part of the bytes could still be in this process's
    // buffer.
    file.close();
    QProcess text;
    // The layout option keeps columns side by side, as on the page, and the final "-" sends the
    // text to standard output instead of a file.
    text.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    text.waitForFinished(60000);
    QProcess info;
    info.start(QStringLiteral("pdfinfo"), {path});
    info.waitForFinished(60000);
    // pdfinfo prints a line such as "Pages:          3"; the digits after the spaces are captured,
    // which gives 3.
    const QRegularExpressionMatch pages = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)"))
                                              .match(QString::fromUtf8(info.readAllStandardOutput()));
    return {QString::fromUtf8(text.readAllStandardOutput()),
            pages.hasMatch() ? pages.captured(1).toInt() : 0};
}

TEST_F(ExportCommandTest, PdfReportsHoldTheMonthAndMatchTheirButtons) {
    const QString key = QString::fromStdString(server.pairedKey());
    // The title is in the table because each view has its own. The closures pass exportPdf, where
    // the CSV tests rely on the default.
    struct Case {
        QString view;
        QString title;
        std::function<QByteArray()> buttonBytes;
    };
    const std::vector<Case> cases = {
        {QStringLiteral("consumption"), QStringLiteral("Consumption — February 2026"),
         [&] { return buttonBytes<ConsumptionOverviewState>(2026, 2, key, &MonthViewState::exportPdf); }},
        {QStringLiteral("machine-type"), QStringLiteral("Analysis by Machine Type — February 2026"),
         [&] { return buttonBytes<MachineTypeState>(2026, 2, key, &MonthViewState::exportPdf); }},
        {QStringLiteral("operator"), QStringLiteral("Analysis by Operator — February 2026"),
         [&] { return buttonBytes<OperatorState>(2026, 2, key, &MonthViewState::exportPdf); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.view.toStdString());
        // The button comes first in each round: it also fills shownItems, which the order check
        // below needs for this view and not for the previous one.
        const QByteArray button = c.buttonBytes();
        ASSERT_TRUE(button.startsWith("%PDF-"));
        keepForLooking(button, QStringLiteral("report-%1-en").arg(c.view));
        const PdfText fromButton = pdfText(button, dir.path());
        ASSERT_GT(fromButton.pages, 0);
        EXPECT_TRUE(fromButton.text.contains(c.title)) << fromButton.text.left(300).toStdString();
        EXPECT_TRUE(fromButton.text.contains(QStringLiteral("Printed on ")));
        // An empty list would let the loop below pass without checking anything.
        ASSERT_FALSE(shownItems.isEmpty());
        qsizetype previous = -1;
        for (const QString& item : shownItems) {
            // Each search begins just after the last hit. With -1 at the start the first search
            // covers the whole text; a hit at 40 makes the next one begin at 41. An ingredient
            // that is missing, or stands too early, gives -1 and fails the comparison with
            // `previous`.
            const qsizetype at = fromButton.text.indexOf(item, previous + 1);
            EXPECT_GT(at, previous) << item.toStdString() << " is in the document, in the panel's order";
            // A miss returns -1, and taking the larger value keeps the last good position, so one
            // missing ingredient does not disturb the checks of those after it.
            previous = std::max(previous, at);
        }
        for (int page = 1; page <= fromButton.pages; ++page) {
            // With three pages the text must hold "Page 1 / 3", "Page 2 / 3" and "Page 3 / 3", so
            // both the number and the total are checked on every page.
            EXPECT_TRUE(
                fromButton.text.contains(QStringLiteral("Page %1 / %2").arg(page).arg(fromButton.pages)))
                << "page " << page;
        }

        const QString output = dir.filePath(QStringLiteral("command.pdf"));
        const Outcome outcome = exportWith(
            {QStringLiteral("export"), c.view, QStringLiteral("--year=2026"), QStringLiteral("--month=2"),
             QStringLiteral("--format=pdf"), QStringLiteral("--output"), output},
            key);
        ASSERT_EQ(outcome.exitCode, 0) << outcome.standardError.toStdString();
        const PdfText fromCommand = pdfText(contentsOf(output), dir.path());
        EXPECT_EQ(fromCommand.pages, fromButton.pages);
        // The extracted text and the page count are compared here, not the bytes as in the CSV
        // tests.
        EXPECT_EQ(fromCommand.text, fromButton.text) << "the same document, whichever way it was asked for";
    }
}

// The demo back office plants an under-fill and an over-fill in every month.
TEST_F(ExportCommandTest, TheUnusualRefillsMatchTheirButtonsAndTheReportNamesEveryFlaggedOperator) {
    const QString key = QString::fromStdString(server.pairedKey());
    const QByteArray csv = buttonBytes<UnusualRefillsState>(2026, 2, key);
    // The columns are checked first because the loop below reads the operator's name by position.
    ASSERT_TRUE(
        csv.startsWith("operator_id,operator_name,item_name,unit,visits,per_visit,usual_per_visit,"
                       "change_percent,score,direction,compared_with\r\n"))
        << csv.left(200).toStdString();
    const Outcome outcome = exportWith({QStringLiteral("export"), QStringLiteral("unusual"),
                                        QStringLiteral("--year=2026"), QStringLiteral("--month=2")},
                                       key);
    ASSERT_EQ(outcome.exitCode, 0) << outcome.standardError.toStdString();
    EXPECT_EQ(outcome.standardOutput, csv);

    // The same seed and scale as the demo server's give the same company, so the test can ask the
    // generator which refills it planted and knows the answer without reading it from the program.
    const demo::Company company =
        demo::generateCompany(demo::test::TestServer::defaultConfig().seed, demo::Scale::small);
    const demo::UnusualRefillPlant plant = demo::plantedUnusualRefills(company, 2026, 2);
    QStringList flagged;
    // mid(1) skips the header, and field 1 is operator_name. value(1) gives an empty name for a
    // line with too few fields instead of reading past its end.
    for (const QByteArray& line : csv.split('\n').mid(1)) {
        flagged << QString::fromUtf8(line.split(',').value(1));
    }
    // The planted operators must be among those flagged. Others may be there as well, since
    // ordinary variation can also produce an unusual refill.
    for (const demo::PlantedFill& fill : {plant.under, plant.over}) {
        const demo::Operator& op = company.operators[static_cast<std::size_t>(fill.operatorIndex)];
        // An operator without a name is listed under the id, so the lookup falls back in the same
        // way.
        const QString planted = QString::fromStdString(op.name.value_or(op.id));
        EXPECT_TRUE(flagged.contains(planted))
            << planted.toStdString() << " planted, flagged: " << flagged.join(u',').toStdString();
    }

    const QByteArray pdf = buttonBytes<UnusualRefillsState>(2026, 2, key, &MonthViewState::exportPdf);
    keepForLooking(pdf, QStringLiteral("report-unusual-en"));
    // pdftotext writes the title's "fi" as its ligature.
    const QString text = pdfText(pdf, dir.path()).text.normalized(QString::NormalizationForm_KC);
    EXPECT_TRUE(text.contains(QStringLiteral("Unusual refills — February 2026")))
        << text.left(400).toStdString();
    // The names come from the CSV and are looked for in the PDF, so an operator flagged in one and
    // left out of the other is found.
    for (const QString& name : flagged) {
        EXPECT_TRUE(text.contains(name)) << name.toStdString() << " is in the report";
    }
}

// The forecast of March 2026 from the 24 months up to February: its report is titled after the month
// forecast and lists the ingredients as the CSV does; the button suggests the forecast month's name.
TEST_F(ExportCommandTest, TheForecastIsNamedAfterTheMonthItForecastsWhicheverWayItIsAskedFor) {
    const QString key = QString::fromStdString(server.pairedKey());
    const QByteArray csv = buttonBytes<ForecastState>(2026, 2, key);
    const QList<QByteArray> lines = csv.split('\n');
    ASSERT_GT(lines.size(), 10);
    QStringList items;
    // Every piece after the header is taken as a row, so an empty one would fail the check of its
    // months: the file must have no line end after its last row.
    for (const QByteArray& line : lines.mid(1)) {
        const QString item = QString::fromUtf8(line.split(',').value(0));
        items << item;
        // The demo company starts refilling one ingredient late (August 2025): its months are counted
        // from its first.
        if (item == QStringLiteral("Chai Latte Mix")) {
            // Field 5 is history_months. From August 2025 to February 2026 there are seven months
            // at most, well below 12, while counting from the start of the history would give 23.
            EXPECT_LT(line.split(',').value(5).toInt(), 12) << "only the months since it was introduced";
            continue;
        }
        // The 24 months ending with February 2026 begin with March 2024. That one is missing on
        // the demo back office, which leaves 23.
        EXPECT_EQ(line.split(',').value(5), "23")
            << item.toStdString() << ": the 24 months but March 2024, which the back office lacks";
    }

    const QString output = dir.filePath(QStringLiteral("forecast.pdf"));
    const Outcome outcome = exportWith(
        {QStringLiteral("export"), QStringLiteral("forecast"), QStringLiteral("--year=2026"),
         QStringLiteral("--month=2"), QStringLiteral("--format=pdf"), QStringLiteral("--output"), output},
        key);
    ASSERT_EQ(outcome.exitCode, 0) << outcome.standardError.toStdString();
    const QByteArray pdf = buttonBytes<ForecastState>(2026, 2, key, &MonthViewState::exportPdf);
    keepForLooking(pdf, QStringLiteral("report-forecast-en"));
    const PdfText fromButton = pdfText(pdf, dir.path());
    EXPECT_EQ(pdfText(contentsOf(output), dir.path()).text, fromButton.text);
    // The command is given the last month of the history, February, and the title names the month
    // after it.
    EXPECT_TRUE(fromButton.text.contains(QStringLiteral("Forecast for March 2026")))
        << fromButton.text.left(300).toStdString();
    qsizetype previous = -1;
    for (const QString& item : items) {
        // The same forward search as for the monthly reports, with the CSV's order as the
        // reference because a forecast is not checked against a panel here.
        const qsizetype at = fromButton.text.indexOf(item, previous + 1);
        EXPECT_GT(at, previous) << item.toStdString() << " is in the report, in the CSV's order";
        previous = std::max(previous, at);
    }
}

// A history month that could not be read: the file is written all the same (the CSV the button's
// bytes, without a word more), standard error names the month, and the workbook's About sheet lists
// it beside the counts of pairs.
// An export keeps the months it reads, as the window does: the next one takes the settled history from
// this computer and asks the back office for the month alone. A kept month is exported only when
// --offline asks for it, and then it says how old it is.
TEST_F(ExportCommandTest, KeptMonthsServeAsHistoryAndAloneWithOffline) {
    // This server counts requests and lets an answer be replaced during the test, which is what
    // the steps below rely on: a first export, a repeated one, one with the server failing, and
    // two offline.
    TestHttpServer backOffice;
    serveUnusualRefillsMonths(backOffice, false);
    const QString url = backOffice.baseUrl() + QStringLiteral("/api");
    // The answers are registered by target alone, so the key is not checked on this server.
    const QString key = QStringLiteral("any key");
    const QStringList arguments = {QStringLiteral("export"), QStringLiteral("unusual"),
                                   QStringLiteral("--year=2026"), QStringLiteral("--month=2"),
                                   QStringLiteral("--api-url=") + url};
    // The path without its query counts the requests for all months together; operatorTarget gives
    // the full target when one month is meant.
    const std::string operatorPath = "/api/results/monthly-breakdown-by-operator";

    const Outcome first = exportWith(arguments, key);
    ASSERT_EQ(first.exitCode, 0) << first.standardError.toStdString();
    // February 2026 and the six months before it, August 2025 to January 2026. This number is the
    // base for the count after the second run.
    ASSERT_EQ(backOffice.count(operatorPath), 7);

    const Outcome again = exportWith(arguments, key);
    EXPECT_EQ(again.exitCode, 0);
    EXPECT_EQ(again.standardOutput, first.standardOutput);
    EXPECT_TRUE(again.standardError.isEmpty()) << again.standardError.toStdString();
    // Seven requests from the first run and one from the second. The six earlier months came from
    // the kept copies, while the month being exported is asked for afresh.
    EXPECT_EQ(backOffice.count(operatorPath), 8) << "the month alone is asked again";
    // The total of 8 could also come from another month being asked again; two requests for
    // February itself settle which one it was.
    EXPECT_EQ(backOffice.targetCounts(operatorPath)[operatorTarget(2026, 2)], 2);

    // Replaces February's good answer, so from here on the server refuses the month although this
    // computer holds a copy of it.
    backOffice.answer(operatorTarget(2026, 2),
                      {503, std::string("application/json"), R"({"error": "down"})", {}});
    const Outcome down = exportWith(arguments, key);
    // The kept copy is not used on the program's own account: the export fails, writes nothing,
    // and names the option that would use it.
    EXPECT_EQ(down.exitCode, 1);
    EXPECT_TRUE(down.standardOutput.isEmpty());
    EXPECT_TRUE(
        down.standardError.contains(QStringLiteral("did not answer for February 2026: --offline exports "
                                                   "its figures kept on this computer, fetched ")))
        << down.standardError.toStdString();

    // Counted after the failed run, which made requests of its own, so the comparison below covers
    // the offline run alone.
    const int asked = backOffice.count(operatorPath);
    const Outcome offline = exportWith(arguments + QStringList{QStringLiteral("--offline")}, key);
    EXPECT_EQ(offline.exitCode, 0) << offline.standardError.toStdString();
    EXPECT_EQ(offline.standardOutput, first.standardOutput) << "the kept month's bytes are the answer's";
    // The pattern is anchored at both ends, so the warning must be the whole of standard error.
    // The date and time are matched by their shape, and the age is known because the month was
    // fetched moments ago.
    static const QRegularExpression warning(QStringLiteral(
        "^pellmore export: warning: offline: the figures of February 2026 are those kept on "
        "this computer, fetched \\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d \\(less than an hour ago\\)\n$"));
    EXPECT_TRUE(warning.match(offline.standardError).hasMatch()) << offline.standardError.toStdString();
    EXPECT_EQ(backOffice.count(operatorPath), asked) << "nothing is asked of the back office";

    // July 2025 lies just before the first month the earlier runs read, so no copy of it can
    // exist. The message must name that month and say how to get it.
    const Outcome notKept = exportWith(
        {QStringLiteral("export"), QStringLiteral("unusual"), QStringLiteral("--year=2025"),
         QStringLiteral("--month=7"), QStringLiteral("--api-url=") + url, QStringLiteral("--offline")},
        key);
    EXPECT_EQ(notKept.exitCode, 1);
    EXPECT_TRUE(notKept.standardOutput.isEmpty());
    EXPECT_TRUE(notKept.standardError.contains(
        QStringLiteral("July 2025 is not kept on this computer: export it once without --offline")))
        << notKept.standardError.toStdString();
}

// The analyses' documents are kept as the window keeps them: an offline export of a month read before
// writes the same bytes, in every format, and one never read fails naming it.
TEST_F(ExportCommandTest, AnOfflineExportOfAnAnalysisWritesWhatTheOnlineOneWrote) {
    const QString key = QString::fromStdString(server.pairedKey());
    // Kept apart so that it can be added to each view's arguments, the same for the online and the
    // offline runs.
    const QStringList month = {QStringLiteral("--year=2026"), QStringLiteral("--month=2")};
    for (const QString& view :
         {QStringLiteral("consumption"), QStringLiteral("machine-type"), QStringLiteral("operator")}) {
        SCOPED_TRACE(view.toStdString());
        const QStringList arguments = QStringList{QStringLiteral("export"), view} + month;
        // Asked offline first, which must fail. In the second and third rounds the same month has
        // already been exported for another view, so this also shows that one view's document does
        // not serve another.
        const Outcome notYet = exportWith(arguments + QStringList{QStringLiteral("--offline")}, key);
        EXPECT_EQ(notYet.exitCode, 1);
        EXPECT_TRUE(
            notYet.standardError.contains(QStringLiteral("February 2026 is not kept on this computer")))
            << notYet.standardError.toStdString();

        // This run reads the document and keeps it; without it the offline run below would have
        // nothing to use.
        const Outcome online = exportWith(arguments, key);
        ASSERT_EQ(online.exitCode, 0) << online.standardError.toStdString();
        const Outcome offline = exportWith(arguments + QStringList{QStringLiteral("--offline")}, key);
        EXPECT_EQ(offline.exitCode, 0) << offline.standardError.toStdString();
        // The file must not differ in any byte: the age of the figures is told on standard error,
        // where it cannot end up in the data.
        EXPECT_EQ(offline.standardOutput, online.standardOutput);
        EXPECT_TRUE(offline.standardError.startsWith(
            QStringLiteral("pellmore export: warning: offline: the figures of February 2026 are those kept")))
            << offline.standardError.toStdString();
    }
}

TEST_F(ExportCommandTest, TheUnusualRefillsNameTheHistoryMonthsTheyHadToDoWithout) {
    TestHttpServer backOffice;
    // November answers 500 here, which leaves five of the six history months for the comparison.
    serveUnusualRefillsMonths(backOffice, true);
    const QString url = backOffice.baseUrl() + QStringLiteral("/api");
    const QString key = QStringLiteral("any key");
    const QStringList arguments = {QStringLiteral("export"), QStringLiteral("unusual"),
                                   QStringLiteral("--year=2026"), QStringLiteral("--month=2"),
                                   QStringLiteral("--api-url=") + url};

    const Outcome csv = exportWith(arguments, key);
    EXPECT_EQ(csv.exitCode, 0);
    // Compared as a whole, so the missing month is named once and nothing else is said. The exit
    // status stays 0, because the requested month itself was read.
    EXPECT_EQ(
        csv.standardError,
        QStringLiteral("pellmore export: warning: history months that could not be read, left out of the "
                       "comparison: 2025-11\n"));
    // The button is pointed at the same server and so lacks November too; with the demo server's
    // address it would compare against a fuller history.
    EXPECT_EQ(csv.standardOutput,
              buttonBytes<UnusualRefillsState>(2026, 2, key, &MonthViewState::exportCsv, url));

    QTemporaryDir workbooks;
    const QString output = workbooks.filePath(QStringLiteral("unusual_2026-02.xlsx"));
    const Outcome xlsx = exportWith(
        arguments + QStringList{QStringLiteral("--format=xlsx"), QStringLiteral("--output"), output}, key);
    EXPECT_EQ(xlsx.exitCode, 0);
    EXPECT_TRUE(xlsx.standardError.contains(QStringLiteral("2025-11"))) << xlsx.standardError.toStdString();
    // The reader returns one workbook for each path it is given, in a list, with the sheets of
    // each by name.
    const std::vector<SheetsByName> read = readWithSpreadsheet({output});
    ASSERT_EQ(read.size(), 1u);
    ASSERT_TRUE(read[0].contains(QStringLiteral("About")));
    const SheetRows& about = read[0].at(QStringLiteral("About"));
    // The sheet has five rows here against three in the analyses' workbooks: the pairs and the
    // missing months are added below the view, the month and the time of the export. The indexes
    // used next depend on this count.
    ASSERT_EQ(about.size(), 5u);
    EXPECT_EQ(about[3][0].text, QStringLiteral("Pairs"));
    EXPECT_TRUE(about[3][1].text.contains(QStringLiteral(" pairs looked at · ")))
        << about[3][1].text.toStdString();
    // The second value in each cell says that it is text. The month is in words here, "November
    // 2025", while standard error has the short form 2025-11.
    EXPECT_EQ(about[4], (std::vector<SheetCell>{{QStringLiteral("History months not read"), true},
                                                {QStringLiteral("November 2025"), true}}));
}

TEST_F(ExportCommandTest, PdfReportsFollowTheLanguage) {
    const QString key = QString::fromStdString(server.pairedKey());
    // The language belongs to a single object shared by the whole process. It is set just around
    // the export and put back before the checks that can leave the test early, so the tests that
    // follow still run in English.
    LanguageManager::instance().setPreferredLanguages({QStringLiteral("fr-FR")});
    const QByteArray pdf = buttonBytes<OperatorState>(2026, 2, key, &MonthViewState::exportPdf);
    LanguageManager::instance().setPreferredLanguages({QStringLiteral("en-US")});
    keepForLooking(pdf, QStringLiteral("report-operator-fr"));
    const PdfText text = pdfText(pdf, dir.path());
    // The month's name and the view's title are both translated, so the line covers the two
    // sources of words at once.
    EXPECT_TRUE(text.text.contains(QStringLiteral("Analyse par opérateur — Février 2026")))
        << text.text.left(300).toStdString();
    EXPECT_TRUE(text.text.contains(QStringLiteral("Imprimé le ")));
    EXPECT_TRUE(text.text.contains(QStringLiteral(" visites · moy/vis ")));
    EXPECT_TRUE(text.text.contains(QStringLiteral("Visites")));
    EXPECT_TRUE(text.text.contains(QStringLiteral("S6")));
    // Looks for the English week label as well: a single label left untranslated would not be
    // noticed by the check for S6.
    EXPECT_FALSE(text.text.contains(QStringLiteral("W6")));
}

// Returns the full path. The QFile is closed as the function returns, so the bytes are on disk
// before the caller hands the path to the spreadsheet program.
QString writeTo(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes) {
    QFile file(dir.filePath(name));
    EXPECT_TRUE(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size());
    return file.fileName();
}

// With PELLMORE_SCREENSHOT_DIR set, the workbooks as the spreadsheet prints them, to look at.
void keepWorkbooksForLooking(const QStringList& paths) {
    const QString folder = qEnvironmentVariable("PELLMORE_SCREENSHOT_DIR");
    // Without the variable the spreadsheet program is not started for pictures.
    if (!folder.isEmpty()) {
        pictureWithSpreadsheet(paths, folder);
    }
}

// Numbers in the quantity and visit columns, dates among the overview's weeks, text everywhere else.
void expectCellTypes(const SheetRows& sheet) {
    // The header row is read for every cell below, so an empty sheet stops this helper here. An
    // ASSERT leaves the helper alone, and the calling test goes on.
    ASSERT_FALSE(sheet.empty());
    static const QStringList numbers = {QStringLiteral("Quantity"), QStringLiteral("Visits"),
                                        QStringLiteral("Qty/Visit")};
    static const QRegularExpression isoDate(QStringLiteral("^\\d{4}-\\d{2}-\\d{2}$"));
    // Starts at 1 because row 0 holds the headers, which are text in every column.
    for (std::size_t r = 1; r < sheet.size(); ++r) {
        for (std::size_t c = 0; c < sheet[r].size(); ++c) {
            const SheetCell& cell = sheet[r][c];
            // An empty cell has no type to speak of, so a missing value in a number column is
            // allowed.
            if (cell.text.isEmpty()) {
                continue;
            }
            // The column is known by its header, not by its position, as the views order their
            // columns differently. A row must not be longer than the header row.
            const QString& header = sheet[0][c].text;
            // Weeks come in two forms under the same header. A value such as 2026-02-02 has to be
            // a real date, so that it sorts and calculates as one, while a label such as W6 has to
            // stay text.
            const bool typed = numbers.contains(header) ||
                               (header == QLatin1String("Week") && isoDate.match(cell.text).hasMatch());
            EXPECT_EQ(cell.isText, !typed) << header.toStdString() << " " << cell.text.toStdString();
        }
    }
}

TEST_F(ExportCommandTest, WorkbooksHoldTheCsvCellsAndMatchTheirButtons) {
    const QString key = QString::fromStdString(server.pairedKey());
    struct Case {
        QString view;
        QString sheet;
        // Takes the export to run, so one closure gives both the CSV and the workbook of a view
        // and the two are sure to concern the same month and key.
        std::function<QByteArray(QCoro::Task<bool> (MonthViewState::*)())> buttonBytes;
    };
    const std::vector<Case> cases = {
        {QStringLiteral("consumption"), QStringLiteral("Consumption"),
         [&](auto save) { return buttonBytes<ConsumptionOverviewState>(2026, 2, key, save); }},
        {QStringLiteral("machine-type"), QStringLiteral("Analysis by Machine Type"),
         [&](auto save) { return buttonBytes<MachineTypeState>(2026, 2, key, save); }},
        {QStringLiteral("operator"), QStringLiteral("Analysis by Operator"),
         [&](auto save) { return buttonBytes<OperatorState>(2026, 2, key, save); }},
    };
    QTemporaryDir workbooks;
    QStringList paths;
    std::vector<QByteArray> csvs;
    // Adds two paths for each view, the button's workbook and then the command's. The loop further
    // down finds them by this order.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.view.toStdString());
        csvs.push_back(c.buttonBytes(&MonthViewState::exportCsv));
        paths << writeTo(workbooks, c.view + QStringLiteral("_2026-02.xlsx"),
                         c.buttonBytes(&MonthViewState::exportXlsx));
        const QString output = workbooks.filePath(c.view + QStringLiteral("_command.xlsx"));
        const Outcome outcome = exportWith(
            {QStringLiteral("export"), c.view, QStringLiteral("--year=2026"), QStringLiteral("--month=2"),
             QStringLiteral("--format=xlsx"), QStringLiteral("--output"), output},
            key);
        ASSERT_EQ(outcome.exitCode, 0) << outcome.standardError.toStdString();
        paths << output;
    }
    // The six files are read in one call, so the spreadsheet program is asked once and not for
    // each case.
    const std::vector<SheetsByName> read = readWithSpreadsheet(paths);
    ASSERT_EQ(read.size(), 2 * cases.size());
    for (std::size_t v = 0; v < cases.size(); ++v) {
        const Case& c = cases[v];
        SCOPED_TRACE(c.view.toStdString());
        // For view v the button's workbook is at 2v and the command's at 2v + 1: the machine
        // types, v = 1, are at 2 and 3.
        const SheetsByName& button = read[2 * v];
        const SheetsByName& command = read[2 * v + 1];
        ASSERT_TRUE(button.contains(c.sheet));
        const SheetRows& table = button.at(c.sheet);
        EXPECT_GT(table.size(), 10u);
        // The CSV serves as the reference for the contents, and the next call checks what a CSV
        // cannot tell, whether a cell is a number, a date or text.
        expectSameCells(table, csvs[v]);
        expectCellTypes(table);

        // The same workbook whichever way it was asked for, but for the minute of the export.
        ASSERT_EQ(command.size(), 2u);
        EXPECT_EQ(command.at(c.sheet), table);
        const SheetRows& about = button.at(QStringLiteral("About"));
        // View, month and time of the export, in that order. The checks below go by row number, so
        // the count comes first and stops the test if a row is missing.
        ASSERT_EQ(about.size(), 3u);
        EXPECT_EQ(about[0][1].text, c.sheet);
        EXPECT_EQ(about[1][1].text, QStringLiteral("February 2026"));
        EXPECT_FALSE(about[2][1].isText) << "the export's time is a date";
        const SheetRows& commandAbout = command.at(QStringLiteral("About"));
        ASSERT_EQ(commandAbout.size(), 3u);
        // The first two rows must be equal. Of the third just the label is compared, as the two
        // exports may fall in different minutes.
        EXPECT_EQ(SheetRows(commandAbout.begin(), commandAbout.begin() + 2),
                  SheetRows(about.begin(), about.begin() + 2));
        EXPECT_EQ(commandAbout[2][0], about[2][0]);
    }
    // The even places are the button's workbooks; the command's hold the same tables and need no
    // second picture.
    keepWorkbooksForLooking({paths[0], paths[2], paths[4]});
}

TEST_F(ExportCommandTest, WorkbooksFollowTheLanguage) {
    const QString key = QString::fromStdString(server.pairedKey());
    // Both exports are made while French is set, the CSV too, so the comparison below also shows
    // that the CSV does not change with the language.
    LanguageManager::instance().setPreferredLanguages({QStringLiteral("fr-FR")});
    const QByteArray csv = buttonBytes<OperatorState>(2026, 2, key);
    const QByteArray xlsx = buttonBytes<OperatorState>(2026, 2, key, &MonthViewState::exportXlsx);
    LanguageManager::instance().setPreferredLanguages({QStringLiteral("en-US")});
    QTemporaryDir workbooks;
    const QString path = writeTo(workbooks, QStringLiteral("operator_2026-02-fr.xlsx"), xlsx);
    const std::vector<SheetsByName> read = readWithSpreadsheet({path});
    ASSERT_EQ(read.size(), 1u);
    // These names are asserted because the sheets are fetched by them below; without the sheet
    // there would be nothing to compare.
    ASSERT_TRUE(read[0].contains(QStringLiteral("Analyse par opérateur")));
    ASSERT_TRUE(read[0].contains(QStringLiteral("À propos")));
    // The table is the CSV's, whose words are the same in every language.
    expectSameCells(read[0].at(QStringLiteral("Analyse par opérateur")), csv);
    const SheetRows& about = read[0].at(QStringLiteral("À propos"));
    ASSERT_EQ(about.size(), 3u);
    // Label and value are both translated and both text. The view's name is the same as the name
    // of its sheet.
    EXPECT_EQ(about[0], (std::vector<SheetCell>{{QStringLiteral("Vue"), true},
                                                {QStringLiteral("Analyse par opérateur"), true}}));
    EXPECT_EQ(about[1], (std::vector<SheetCell>{{QStringLiteral("Mois"), true},
                                                {QStringLiteral("Février 2026"), true}}));
    // The label alone is checked, since the cell beside it holds the time of this run.
    EXPECT_EQ(about[2][0], (SheetCell{QStringLiteral("Exporté le"), true}));
    keepWorkbooksForLooking({path});
}

}  // namespace
