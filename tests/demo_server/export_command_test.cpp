// The command-line export against the demo back office: the file it writes is the one the view's
// Download CSV (Save as PDF, Download spreadsheet) button writes for the same month, and every failure
// exits non-zero with nothing written.

#include "app/export_command.h"
#include "core/config/config_store.h"
#include "documents.h"
#include "features/consumption/states/analysis_services.h"
#include "features/consumption/states/unusual_refills_state.h"
#include "features/consumption/unusual/month_figures_cache.h"
#include "features/consumption/views/consumption_overview_view.h"
#include "features/consumption/views/machine_type_view.h"
#include "features/consumption/views/operator_view.h"
#include "l10n/language_manager.h"
#include "month_data.h"
#include "services/api_service.h"
#include "services/month_totals_cache.h"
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
        const int code =
            runTask(export_command::run(arguments, {configPath, std::move(key), keychain, preferences, out,
                                                    errStream, deploymentConfigPath}));
        return {code, out.data(), err};
    }

    // What the view's Download CSV button (or another of its exports) writes for the month, from the
    // demo back office or the one at `url`.
    template <typename ViewState>
    QByteArray buttonBytes(int year, int month, const QString& key,
                           QCoro::Task<bool> (MonthViewState::*save)() = &MonthViewState::exportCsv,
                           const QString& url = {}) {
        ConfigStore config;
        config.loadFromText(QStringLiteral("PELLMORE_API_URL=") + (url.isEmpty() ? apiUrl() : url));
        FakeSecureStore secure;
        secure.entries.insert(QStringLiteral("api_key"), key);
        auto api = std::make_shared<ApiService>(config, preferences, secure);
        runTask(api->init());
        auto dialog = std::make_shared<FakeSaveFileDialog>();
        dialog->answer = dir.filePath(QStringLiteral("button"));
        MonthTotalsCache monthTotals(*api);
        MonthFiguresCache monthFigures;
        AnalysisServices services(*api, monthTotals, monthFigures, dialog.get());

        ViewState view(services);
        view.setYear(year);
        view.setMonth(month);
        view.componentComplete();
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return view.contentState() != MonthViewState::ContentState::Loading; }, 10000));
        if constexpr (std::is_base_of_v<AnalysisViewState, ViewState>) {
            // The reference data too, which orders a report's ingredients: the demo company's categories.
            EXPECT_TRUE(QTest::qWaitFor([&] { return view.panel()->sections().size() > 1; }, 10000));
            shownItems.clear();
            for (const CategorySection& section : view.panel()->sections()) {
                for (const IngredientEntry& entry : section.items) {
                    shownItems << entry.item_name;
                }
            }
        }
        EXPECT_TRUE(view.canExport());
        EXPECT_TRUE(runTask((view.*save)()));
        return contentsOf(*dialog->answer);
    }

    demo::test::TestServer server;
    QTemporaryDir dir;
    // The ingredients of the last month a button exported, in the panel's order.
    QStringList shownItems;
    QString configPath;
    // Absent unless a test writes it: the machine's own /etc stays out of the tests.
    QString deploymentConfigPath = dir.filePath(QStringLiteral("pellmore.env"));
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

// An installed package built for another back office exports from the company's once its address is
// in the deployment's file; --api-url still has the last word for one run.
TEST_F(ExportCommandTest, DeploymentFileTakesOverThePackagedBackOffice) {
    QFile packaged(configPath);
    ASSERT_TRUE(packaged.open(QIODevice::WriteOnly | QIODevice::Truncate));
    packaged.write("PELLMORE_API_URL=http://127.0.0.1:1/api\n");
    packaged.close();
    const QString key = QString::fromStdString(server.pairedKey());
    const QStringList arguments{QStringLiteral("export"), QStringLiteral("consumption"),
                                QStringLiteral("--year=2026"), QStringLiteral("--month=2")};
    EXPECT_EQ(exportWith(arguments, key).exitCode, export_command::failure)
        << "the packaged address is unreachable";

    QFile deployment(deploymentConfigPath);
    ASSERT_TRUE(deployment.open(QIODevice::WriteOnly));
    deployment.write("PELLMORE_API_URL=" + apiUrl().toUtf8() + "\n");
    deployment.close();
    const Outcome outcome = exportWith(arguments, key);
    EXPECT_EQ(outcome.exitCode, export_command::success) << outcome.standardError.toStdString();
    EXPECT_EQ(outcome.standardOutput, buttonBytes<ConsumptionOverviewState>(2026, 2, key));

    EXPECT_EQ(
        exportWith(arguments + QStringList{QStringLiteral("--api-url=http://127.0.0.1:1/api")}, key).exitCode,
        export_command::failure);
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
        {"unknown format",
         {"export", "operator", "--year=2026", "--month=2", "--format=docx"},
         "--format is csv, pdf or xlsx, not \"docx\""},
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

// With PELLMORE_SCREENSHOT_DIR set, the document and its pages as images, to look at.
void keepForLooking(const QByteArray& pdf, const QString& name) {
    const QString folder = qEnvironmentVariable("PELLMORE_SCREENSHOT_DIR");
    if (folder.isEmpty() || !QDir().mkpath(folder)) {
        return;
    }
    QFile file(folder + u'/' + name + QStringLiteral(".pdf"));
    if (file.open(QIODevice::WriteOnly)) {
        file.write(pdf);
        file.close();
        QProcess::execute(QStringLiteral("pdftoppm"),
                          {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("70"),
                           file.fileName(), folder + u'/' + name});
    }
}

// A PDF's text, page by page as pdftotext lays it out, and its page count as pdfinfo reads it.
struct PdfText {
    QString text;
    int pages = 0;
};
PdfText pdfText(const QByteArray& pdf, const QString& folder) {
    const QString path = folder + QStringLiteral("/read.pdf");
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(pdf) != pdf.size()) {
        return {};
    }
    file.close();
    QProcess text;
    text.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    text.waitForFinished(60000);
    QProcess info;
    info.start(QStringLiteral("pdfinfo"), {path});
    info.waitForFinished(60000);
    const QRegularExpressionMatch pages = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)"))
                                              .match(QString::fromUtf8(info.readAllStandardOutput()));
    return {QString::fromUtf8(text.readAllStandardOutput()),
            pages.hasMatch() ? pages.captured(1).toInt() : 0};
}

TEST_F(ExportCommandTest, PdfReportsHoldTheMonthAndMatchTheirButtons) {
    const QString key = QString::fromStdString(server.pairedKey());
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
        const QByteArray button = c.buttonBytes();
        ASSERT_TRUE(button.startsWith("%PDF-"));
        keepForLooking(button, QStringLiteral("report-%1-en").arg(c.view));
        const PdfText fromButton = pdfText(button, dir.path());
        ASSERT_GT(fromButton.pages, 0);
        EXPECT_TRUE(fromButton.text.contains(c.title)) << fromButton.text.left(300).toStdString();
        EXPECT_TRUE(fromButton.text.contains(QStringLiteral("Printed on ")));
        ASSERT_FALSE(shownItems.isEmpty());
        qsizetype previous = -1;
        for (const QString& item : shownItems) {
            const qsizetype at = fromButton.text.indexOf(item, previous + 1);
            EXPECT_GT(at, previous) << item.toStdString() << " is in the document, in the panel's order";
            previous = std::max(previous, at);
        }
        for (int page = 1; page <= fromButton.pages; ++page) {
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
        EXPECT_EQ(fromCommand.text, fromButton.text) << "the same document, whichever way it was asked for";
    }
}

// The demo back office plants an under-fill and an over-fill in every month.
TEST_F(ExportCommandTest, TheUnusualRefillsMatchTheirButtonsAndTheReportNamesEveryFlaggedOperator) {
    const QString key = QString::fromStdString(server.pairedKey());
    const QByteArray csv = buttonBytes<UnusualRefillsState>(2026, 2, key);
    ASSERT_TRUE(
        csv.startsWith("operator_id,operator_name,item_name,unit,visits,per_visit,usual_per_visit,"
                       "change_percent,score,direction,compared_with\r\n"))
        << csv.left(200).toStdString();
    const Outcome outcome = exportWith({QStringLiteral("export"), QStringLiteral("unusual"),
                                        QStringLiteral("--year=2026"), QStringLiteral("--month=2")},
                                       key);
    ASSERT_EQ(outcome.exitCode, 0) << outcome.standardError.toStdString();
    EXPECT_EQ(outcome.standardOutput, csv);

    const demo::Company company =
        demo::generateCompany(demo::test::TestServer::defaultConfig().seed, demo::Scale::small);
    const demo::UnusualRefillPlant plant = demo::plantedUnusualRefills(company, 2026, 2);
    QStringList flagged;
    for (const QByteArray& line : csv.split('\n').mid(1)) {
        flagged << QString::fromUtf8(line.split(',').value(1));
    }
    for (const demo::PlantedFill& fill : {plant.under, plant.over}) {
        const demo::Operator& op = company.operators[static_cast<std::size_t>(fill.operatorIndex)];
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
    for (const QString& name : flagged) {
        EXPECT_TRUE(text.contains(name)) << name.toStdString() << " is in the report";
    }
}

// A history month that could not be read: the file is written all the same (the CSV the button's
// bytes, without a word more), standard error names the month, and the workbook's About sheet lists
// it beside the counts of pairs.
TEST_F(ExportCommandTest, TheUnusualRefillsNameTheHistoryMonthsTheyHadToDoWithout) {
    const demo::Company company =
        demo::generateCompany(demo::test::TestServer::defaultConfig().seed, demo::Scale::small);
    TestHttpServer backOffice;
    for (int month = 8; month <= 14; ++month) {
        const int year = month > 12 ? 2026 : 2025;
        const int m = month > 12 ? month - 12 : month;
        const std::string target = "/api/results/monthly-breakdown-by-operator?year=" + std::to_string(year) +
                                   "&month=" + std::to_string(m);
        if (m == 11) {
            backOffice.answer(target, {500, std::string("application/json"), R"({"error": "down"})", {}});
            continue;
        }
        const demo::MonthData data = demo::generateMonth(company, year, m, QDate(year, m, 1).daysInMonth());
        backOffice.answer(target,
                          {200, std::string("application/json"), demo::operatorDocument(company, data), {}});
    }
    const QString url = backOffice.baseUrl() + QStringLiteral("/api");
    const QString key = QStringLiteral("any key");
    const QStringList arguments = {QStringLiteral("export"), QStringLiteral("unusual"),
                                   QStringLiteral("--year=2026"), QStringLiteral("--month=2"),
                                   QStringLiteral("--api-url=") + url};

    const Outcome csv = exportWith(arguments, key);
    EXPECT_EQ(csv.exitCode, 0);
    EXPECT_EQ(
        csv.standardError,
        QStringLiteral("pellmore export: warning: history months that could not be read, left out of the "
                       "comparison: 2025-11\n"));
    EXPECT_EQ(csv.standardOutput,
              buttonBytes<UnusualRefillsState>(2026, 2, key, &MonthViewState::exportCsv, url));

    QTemporaryDir workbooks;
    const QString output = workbooks.filePath(QStringLiteral("unusual_2026-02.xlsx"));
    const Outcome xlsx = exportWith(
        arguments + QStringList{QStringLiteral("--format=xlsx"), QStringLiteral("--output"), output}, key);
    EXPECT_EQ(xlsx.exitCode, 0);
    EXPECT_TRUE(xlsx.standardError.contains(QStringLiteral("2025-11"))) << xlsx.standardError.toStdString();
    const std::vector<SheetsByName> read = readWithSpreadsheet({output});
    ASSERT_EQ(read.size(), 1u);
    ASSERT_TRUE(read[0].contains(QStringLiteral("About")));
    const SheetRows& about = read[0].at(QStringLiteral("About"));
    ASSERT_EQ(about.size(), 5u);
    EXPECT_EQ(about[3][0].text, QStringLiteral("Pairs"));
    EXPECT_TRUE(about[3][1].text.contains(QStringLiteral(" pairs looked at · ")))
        << about[3][1].text.toStdString();
    EXPECT_EQ(about[4], (std::vector<SheetCell>{{QStringLiteral("History months not read"), true},
                                                {QStringLiteral("November 2025"), true}}));
}

TEST_F(ExportCommandTest, PdfReportsFollowTheLanguage) {
    const QString key = QString::fromStdString(server.pairedKey());
    LanguageManager::instance().setPreferredLanguages({QStringLiteral("fr-FR")});
    const QByteArray pdf = buttonBytes<OperatorState>(2026, 2, key, &MonthViewState::exportPdf);
    LanguageManager::instance().setPreferredLanguages({QStringLiteral("en-US")});
    keepForLooking(pdf, QStringLiteral("report-operator-fr"));
    const PdfText text = pdfText(pdf, dir.path());
    EXPECT_TRUE(text.text.contains(QStringLiteral("Analyse par opérateur — Février 2026")))
        << text.text.left(300).toStdString();
    EXPECT_TRUE(text.text.contains(QStringLiteral("Imprimé le ")));
    EXPECT_TRUE(text.text.contains(QStringLiteral(" visites · moy/vis ")));
    EXPECT_TRUE(text.text.contains(QStringLiteral("Visites")));
    EXPECT_TRUE(text.text.contains(QStringLiteral("S6")));
    EXPECT_FALSE(text.text.contains(QStringLiteral("W6")));
}

QString writeTo(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes) {
    QFile file(dir.filePath(name));
    EXPECT_TRUE(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size());
    return file.fileName();
}

// With PELLMORE_SCREENSHOT_DIR set, the workbooks as the spreadsheet prints them, to look at.
void keepWorkbooksForLooking(const QStringList& paths) {
    const QString folder = qEnvironmentVariable("PELLMORE_SCREENSHOT_DIR");
    if (!folder.isEmpty()) {
        pictureWithSpreadsheet(paths, folder);
    }
}

// Numbers in the quantity and visit columns, dates among the overview's weeks, text everywhere else.
void expectCellTypes(const SheetRows& sheet) {
    ASSERT_FALSE(sheet.empty());
    static const QStringList numbers = {QStringLiteral("Quantity"), QStringLiteral("Visits"),
                                        QStringLiteral("Qty/Visit")};
    static const QRegularExpression isoDate(QStringLiteral("^\\d{4}-\\d{2}-\\d{2}$"));
    for (std::size_t r = 1; r < sheet.size(); ++r) {
        for (std::size_t c = 0; c < sheet[r].size(); ++c) {
            const SheetCell& cell = sheet[r][c];
            if (cell.text.isEmpty()) {
                continue;
            }
            const QString& header = sheet[0][c].text;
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
    const std::vector<SheetsByName> read = readWithSpreadsheet(paths);
    ASSERT_EQ(read.size(), 2 * cases.size());
    for (std::size_t v = 0; v < cases.size(); ++v) {
        const Case& c = cases[v];
        SCOPED_TRACE(c.view.toStdString());
        const SheetsByName& button = read[2 * v];
        const SheetsByName& command = read[2 * v + 1];
        ASSERT_TRUE(button.contains(c.sheet));
        const SheetRows& table = button.at(c.sheet);
        EXPECT_GT(table.size(), 10u);
        expectSameCells(table, csvs[v]);
        expectCellTypes(table);

        // The same workbook whichever way it was asked for, but for the minute of the export.
        ASSERT_EQ(command.size(), 2u);
        EXPECT_EQ(command.at(c.sheet), table);
        const SheetRows& about = button.at(QStringLiteral("About"));
        ASSERT_EQ(about.size(), 3u);
        EXPECT_EQ(about[0][1].text, c.sheet);
        EXPECT_EQ(about[1][1].text, QStringLiteral("February 2026"));
        EXPECT_FALSE(about[2][1].isText) << "the export's time is a date";
        const SheetRows& commandAbout = command.at(QStringLiteral("About"));
        ASSERT_EQ(commandAbout.size(), 3u);
        EXPECT_EQ(SheetRows(commandAbout.begin(), commandAbout.begin() + 2),
                  SheetRows(about.begin(), about.begin() + 2));
        EXPECT_EQ(commandAbout[2][0], about[2][0]);
    }
    keepWorkbooksForLooking({paths[0], paths[2], paths[4]});
}

TEST_F(ExportCommandTest, WorkbooksFollowTheLanguage) {
    const QString key = QString::fromStdString(server.pairedKey());
    LanguageManager::instance().setPreferredLanguages({QStringLiteral("fr-FR")});
    const QByteArray csv = buttonBytes<OperatorState>(2026, 2, key);
    const QByteArray xlsx = buttonBytes<OperatorState>(2026, 2, key, &MonthViewState::exportXlsx);
    LanguageManager::instance().setPreferredLanguages({QStringLiteral("en-US")});
    QTemporaryDir workbooks;
    const QString path = writeTo(workbooks, QStringLiteral("operator_2026-02-fr.xlsx"), xlsx);
    const std::vector<SheetsByName> read = readWithSpreadsheet({path});
    ASSERT_EQ(read.size(), 1u);
    ASSERT_TRUE(read[0].contains(QStringLiteral("Analyse par opérateur")));
    ASSERT_TRUE(read[0].contains(QStringLiteral("À propos")));
    // The table is the CSV's, whose words are the same in every language.
    expectSameCells(read[0].at(QStringLiteral("Analyse par opérateur")), csv);
    const SheetRows& about = read[0].at(QStringLiteral("À propos"));
    ASSERT_EQ(about.size(), 3u);
    EXPECT_EQ(about[0], (std::vector<SheetCell>{{QStringLiteral("Vue"), true},
                                                {QStringLiteral("Analyse par opérateur"), true}}));
    EXPECT_EQ(about[1], (std::vector<SheetCell>{{QStringLiteral("Mois"), true},
                                                {QStringLiteral("Février 2026"), true}}));
    EXPECT_EQ(about[2][0], (SheetCell{QStringLiteral("Exporté le"), true}));
    keepWorkbooksForLooking({path});
}

}  // namespace
