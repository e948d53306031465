/*
 * Checks the CSV export from a month's breakdown to the file on disk. A document parsed from JSON
 * becomes a CsvTable, csvText turns that into bytes, and saveToFile asks a dialog for the path and
 * writes them. The layout tests compare exact bytes for the overview, machine type and operator
 * tables; others cover rounding, dates and file names. The last ones cover the writing itself:
 * what the dialog is asked, which reason a failure gives, and that an existing file is either
 * replaced or left whole.
 */
#include "core/csv/csv_table.h"
#include "core/services/csv_export_service.h"
#include "features/consumption/views/consumption_overview_view.h"
#include "features/consumption/views/machine_type_view.h"
#include "features/consumption/views/operator_view.h"
#include "services/documents/machine_breakdown.h"
#include "services/documents/operator_breakdown.h"
#include "services/documents/tally.h"
#include "support/fake_save_file_dialog.h"
#include "support/reading_thread_hold.h"
#include "support/run_task.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>

namespace {

// Runs the whole path from JSON to bytes, so the layout cases also cover the defaults for absent
// fields.
QByteArray overviewBytes(const char* json) {
    return csvText(consumptionOverviewTable(MonthlyBreakdown::fromJson(json)));
}

// Carries no line end, because CR LF goes between rows: the expected texts put it before each
// further row.
const QByteArray kHeader = "Category,Item,Week,Quantity,Unit,Visits";

TEST(CsvText, CellsAndRows) {
    struct Case {
        const char* name;
        CsvTable table;
        QByteArray expected;
    };
    // The type of a cell decides how it is written: the integer 12 is "12" and the real 12.0 is
    // "12.0". Very large and very small reals are written out in full, without an exponent. In the
    // expected texts a hex escape such as \xa8 runs on through any hex digit after it, so a letter
    // from a to f cannot follow it directly in one literal.
    const std::vector<Case> cases = {
        {"comma, quote, CR and LF are quoted; the quote doubled",
         {{QStringLiteral("a,b"), QStringLiteral("say \"hi\""), QStringLiteral("x\ry"),
           QStringLiteral("x\ny")}},
         "\"a,b\",\"say \"\"hi\"\"\",\"x\ry\",\"x\ny\""},
        {"accents stay bare, in UTF-8; an empty text is nothing between commas",
         {{QStringLiteral("Crème"), QString(), QStringLiteral("z")}},
         "Cr\xc3\xa8me,,z"},
        {"CR LF between rows, none after the last", {{QStringLiteral("a")}, {QStringLiteral("b")}}, "a\r\nb"},
        {"integers plain, reals shortest with a decimal point",
         {{std::int64_t{12}, 12.0, 3.25, 0.1, -0.5, 1e21, 1e-7}},
         "12,12.0,3.25,0.1,-0.5,1000000000000000000000.0,0.0000001"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(csvText(c.table), c.expected);
    }
}

TEST(CsvExport, Round2InBinaryFloatingPoint) {
    struct Case {
        double in;
        const char* out;
    };
    // 1.005 has no exact binary form and is stored slightly below, so it goes down to 1.0. 0.125
    // is exact, and its half goes away from zero: 0.13, and -0.13 for the negative.
    for (const Case c : {Case{1.005, "1.0"}, Case{0.125, "0.13"}, Case{12, "12.0"}, Case{950.456, "950.46"},
                         Case{-0.125, "-0.13"}}) {
        EXPECT_EQ(csvReal(CsvExportService::round2(c.in)).toStdString(), c.out) << c.in;
    }
}

TEST(CsvExport, FormatDate) {
    struct Case {
        const char* in;
        const char* out;
    };
    // A time may follow the date after a T or a space, and is cut off. Text that is not a date
    // comes back unchanged, the empty text included.
    for (const Case c :
         {Case{"2025-03-03T08:15:00Z", "2025-03-03"}, Case{"2025-03-03T00:00:00", "2025-03-03"},
          Case{"2025-03-03", "2025-03-03"}, Case{"2025-03-03 10:00", "2025-03-03"},
          Case{"3 March", "3 March"}, Case{"", ""},
          // Near misses are not dates and stay as they came.
          Case{"2025/03/03", "2025/03/03"}, Case{"2025.03.03", "2025.03.03"},
          Case{"2025-03-03xyz", "2025-03-03xyz"}, Case{"2025-03-03 10:00 local", "2025-03-03 10:00 local"}}) {
        EXPECT_EQ(CsvExportService::formatDate(QString::fromUtf8(c.in)).toStdString(), c.out) << c.in;
    }
}

TEST(CsvExport, ConsumptionOverviewLayout) {
    struct Case {
        const char* name;
        const char* json;
        QByteArray expected;
    };
    // The first column stays empty in all these rows. In the last case week 9 has no entry for the
    // ingredient, so its day of 24 February is left out although it has a quantity of 1. The day
    // of 4 March has no entry and gives no row, while the zero of 3 March is written as 0.0. The
    // absent visit count of the month's total becomes 0.
    const std::vector<Case> cases = {
        {"the month, its week and its day",
         R"({"year": 2025, "month": 3, "totals": [{"item_name": "Café", "quantity": 950.456, "unit": "g", "visit_count": 12}],
             "weeks": [{"week": 10, "totals": [{"item_name": "Café", "quantity": 300, "unit": "g", "visit_count": 3}],
                        "days": [{"date": "2025-03-03", "totals": [{"item_name": "Café", "quantity": 100, "unit": "g", "visit_count": 1}]}]}]})",
         kHeader + "\r\n,Caf\xc3\xa9,TOTAL,950.46,g,12\r\n,Caf\xc3\xa9,W10,300.0,g,3\r\n,Caf\xc3\xa9,2025-03-"
                   "03,100.0,g,1"},
        {"a month without ingredients: the header alone, no line end",
         R"({"year": 2025, "month": 3, "totals": [], "weeks": []})", kHeader},
        {"a week without the ingredient goes with its days; a zero day is written; no unit is empty",
         R"({"year": 2025, "month": 3, "totals": [{"item_name": "Lait, entier", "quantity": 2}],
             "weeks": [{"week": 9, "totals": [], "days": [{"date": "2025-02-24", "totals": [{"item_name": "Lait, entier", "quantity": 1}]}]},
                       {"week": 10, "totals": [{"item_name": "Lait, entier", "quantity": 2, "visit_count": 1}],
                        "days": [{"date": "2025-03-03T09:00:00", "totals": [{"item_name": "Lait, entier", "quantity": 0, "visit_count": 1}]},
                                 {"date": "2025-03-04", "totals": []}]}]})",
         kHeader + "\r\n,\"Lait, entier\",TOTAL,2.0,,0\r\n,\"Lait, entier\",W10,2.0,,1\r\n,\"Lait, "
                   "entier\",2025-03-03,0.0,,1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(overviewBytes(c.json), c.expected);
    }
}

TEST(CsvExport, MachineTypeLayout) {
    const QByteArray header =
        "Item,Machine Type,Week,Serial Number,Client,Location,Quantity,Unit,Visits,Status";
    struct Case {
        const char* name;
        const char* items;
        QByteArray expected;
    };
    // A quantity of 1234.567 g is rounded to 1234.57 and stays in grams. Absent texts become empty
    // cells and an absent visit count 0. A status that is not one of the usual words, such as
    // "odd", is passed through as it came, while an absent one becomes normal.
    const std::vector<Case> cases = {
        {"one row per machine, as sent: no conversion, round2, W in every language",
         R"([{"item_name": "Café", "quantity": 1, "machine_types": [{"machine_type": "Espresso, 2", "weeks": [
              {"week": 14, "machines": [
                 {"serial_number": "SN-1", "client_name": "Hôtel", "location_name": "Hall", "quantity": 1234.567,
                  "unit": "g", "visit_count": 3, "status": "critical"},
                 {"quantity": 2, "status": "odd"}]}]}]}])",
         header + "\r\nCaf\xc3\xa9,\"Espresso, 2\",W14,SN-1,H\xc3\xb4tel,Hall,1234.57,g,3,critical"
                  "\r\nCaf\xc3\xa9,\"Espresso, 2\",W14,,,,2.0,,0,odd"},
        {"a machine without status is normal",
         R"([{"item_name": "Thé", "machine_types": [{"machine_type": "T",
              "weeks": [{"week": 3, "machines": [{"quantity": 0.125}]}]}]}])",
         header + "\r\nTh\xc3\xa9,T,W3,,,,0.13,,0,normal"},
        {"items without machine types, weeks or machines: the header alone",
         R"([{"item_name": "A"}, {"item_name": "B", "machine_types": [{"machine_type": "T"}]},
             {"item_name": "C", "machine_types": [{"machine_type": "T", "weeks": [{"week": 1}]}]}])",
         header},
        {"no items: the header alone", "[]", header},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases give just the items; the year and month around them do not appear in the
        // table.
        const auto month = MonthlyMachineBreakdown::fromJson(
            std::string(R"({"year": 2025, "month": 3, "items": )") + c.items + "}");
        EXPECT_EQ(csvText(machineTypeTable(month)), c.expected);
    }
}

TEST(CsvExport, OperatorLayout) {
    const QByteArray header =
        "Item,Week,Operator,Machine Type,Serial Number,Client,Quantity,Unit,Visits,Qty/Visit,Status";
    struct Case {
        const char* name;
        const char* items;
        QByteArray expected;
    };
    // An operator's row has TOTAL in the machine type column and leaves serial number and client
    // empty; the machine rows below it leave Qty/Visit empty. That figure is taken from the
    // document and not computed: 1500 g in one visit without quantity_per_visit gives 0.0. The
    // weeks keep their order, 2 before 3, and week 1 has no operators and so no row. A numeric id
    // such as 17 serves as the name when there is none.
    const std::vector<Case> cases = {
        {"the operator's row, then its machines: round2, no conversion, W in every language",
         R"([{"item_name": "Café", "weeks": [{"week": 10, "operators": [
              {"operator_id": "7", "operator_name": "OP-7", "quantity": 934.567, "unit": "g", "visit_count": 5,
               "quantity_per_visit": 186.9134, "status": "elevated", "machines": [
                 {"machine_type": "T1", "serial_number": "SN-01", "client_name": "C1", "location_name": "L1",
                  "quantity": 600, "unit": "g", "visit_count": 3, "status": "normal"},
                 {"machine_type": "T2", "serial_number": "SN-02", "client_name": "C2", "quantity": 334.567,
                  "unit": "g", "visit_count": 2, "status": "critical"}]}]}]}])",
         header + "\r\nCaf\xc3\xa9,W10,OP-7,TOTAL,,,934.57,g,5,186.91,elevated"
                  "\r\nCaf\xc3\xa9,W10,OP-7,T1,SN-01,C1,600.0,g,3,,normal"
                  "\r\nCaf\xc3\xa9,W10,OP-7,T2,SN-02,C2,334.57,g,2,,critical"},
        {"the document's order, a row per week, the id for a missing name, defaults, quoting",
         R"([{"item_name": "Thé", "weeks": [
              {"week": 2, "operators": [
                 {"operator_id": "b", "operator_name": "Zoé", "quantity": 1500, "unit": "g", "visit_count": 1},
                 {"operator_id": 17, "quantity": 1, "machines": [{"client_name": "Hôtel, Gare", "quantity": 1}]}]},
              {"week": 1, "operators": []},
              {"week": 3, "operators": [{"operator_id": "b", "operator_name": "Zoé", "quantity": 2, "unit": "g"}]}]}])",
         header + "\r\nTh\xc3\xa9,W2,Zo\xc3\xa9,TOTAL,,,1500.0,g,1,0.0,normal"
                  "\r\nTh\xc3\xa9,W2,17,TOTAL,,,1.0,,0,0.0,normal"
                  "\r\nTh\xc3\xa9,W2,17,,,\"H\xc3\xb4tel, Gare\",1.0,,0,,normal"
                  "\r\nTh\xc3\xa9,W3,Zo\xc3\xa9,TOTAL,,,2.0,g,0,0.0,normal"},
        {"no items: the header alone", "[]", header},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto month = MonthlyOperatorBreakdown::fromJson(
            std::string(R"({"year": 2025, "month": 3, "items": )") + c.items + "}");
        EXPECT_EQ(csvText(operatorTable(month)), c.expected);
    }
}

TEST(CsvExport, OperatorExportSuggestsItsFileName) {
    // The dialog has no answer set, which counts as cancelled, so saveToFile returns false and
    // only the question it was asked matters.
    FakeSaveFileDialog dialog;
    const MonthlyOperatorBreakdown empty;
    for (const auto& [year, month] : {std::pair(2025, 3), std::pair(2024, 12)}) {
        EXPECT_FALSE(runTask(CsvExportService::saveToFile(
            dialog, operatorTable(empty),
            CsvExportService::baseFileName(operatorView().fileNamePrefix, year, month))));
    }
    // The fake dialog records a question as title, suggested name and extension joined by bars.
    // The month has two digits in both names, 03 and 12.
    EXPECT_EQ(dialog.asked, (QStringList{QStringLiteral("Exporter en CSV|by_operator_2025-03.csv|csv"),
                                         QStringLiteral("Exporter en CSV|by_operator_2024-12.csv|csv")}));
}

// The name is the prefix, the year and the month padded to two digits, without an extension.
TEST(CsvExport, FileNames) {
    EXPECT_EQ(CsvExportService::baseFileName(QStringLiteral("consumption_"), 2025, 3),
              QStringLiteral("consumption_2025-03"));
    EXPECT_EQ(CsvExportService::baseFileName(QStringLiteral("consumption_"), 2025, 12),
              QStringLiteral("consumption_2025-12"));
    EXPECT_EQ(CsvExportService::baseFileName(QStringLiteral("by_machine_type_"), 2025, 3),
              QStringLiteral("by_machine_type_2025-03"));
}

TEST(CsvExport, SaveAsksTheDialogThenWritesOrNot) {
    QTemporaryDir dir;
    const MonthlyBreakdown month =
        MonthlyBreakdown::fromJson(R"({"year": 2025, "month": 3, "totals": [], "weeks": []})");
    FakeSaveFileDialog dialog;

    // Cancelled: false, nothing written.
    const CsvTable table = consumptionOverviewTable(month);
    const QString baseName = CsvExportService::baseFileName(consumptionOverviewView().fileNamePrefix, 2025, 3);
    // The dialog is asked even though the answer is a cancel, and the suggested name already
    // carries the extension.
    EXPECT_FALSE(runTask(CsvExportService::saveToFile(dialog, table, baseName)));
    EXPECT_EQ(dialog.asked, QStringList{QStringLiteral("Exporter en CSV|consumption_2025-03.csv|csv")});
    EXPECT_TRUE(QDir(dir.path()).isEmpty());

    // A path chosen without the extension is used as it is.
    dialog.answer = dir.filePath(QStringLiteral("march"));
    EXPECT_TRUE(runTask(CsvExportService::saveToFile(dialog, table, baseName)));
    QFile file(*dialog.answer);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // A month without data still gives a file, with the header alone.
    EXPECT_EQ(file.readAll(), kHeader);
}

// The buttons' CSV goes through saveToFile: a large month's text is made on the reading thread, and
// the dialog waits for it.
TEST(CsvExport, SaveToFileMakesTheTextOnTheReadingThreadBeforeTheDialogOpens) {
    QTemporaryDir dir;
    FakeSaveFileDialog dialog;
    dialog.answer = dir.filePath(QStringLiteral("march.csv"));
    const CsvTable table = {{QStringLiteral("Item"), QStringLiteral("Quantity")},
                            {QStringLiteral("Café"), 2.5}};
    // Keeps the reading thread busy, so the text cannot be made until the hold is released.
    ReadingThreadHold hold;
    // The task starts now and stays unfinished. It is kept in a variable so that it can be waited
    // for after the release.
    QCoro::Task<bool> saving = CsvExportService::saveToFile(dialog, table, QStringLiteral("march"));
    // Gives a dialog that opens too early the chance to do so; without this the next check would
    // prove little.
    QCoreApplication::processEvents();
    EXPECT_TRUE(dialog.asked.isEmpty()) << "the dialog opened before the text was made";

    // Has to come before the wait below, which could not end while the thread is held.
    hold.release();
    EXPECT_TRUE(runTask(std::move(saving)));
    EXPECT_EQ(dialog.asked, QStringList{QStringLiteral("Exporter en CSV|march.csv|csv")});
    QFile file(*dialog.answer);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), csvText(table));
}

TEST(CsvExport, AFailedWriteSaysWhyAndLeavesTheOldFile) {
    QTemporaryDir dir;
    const QString existing = dir.filePath(QStringLiteral("existing.csv"));
    // An ordinary write comes first. Its content and its place as the sole file are checked again
    // after the failures.
    CsvExportService::writeFile(existing, "old");
    const QString readOnly = dir.filePath(QStringLiteral("locked"));
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("locked")));
    // Read and execute without write: the folder can be entered, but no file can be made in it.
    QFile::setPermissions(readOnly, QFileDevice::ReadOwner | QFileDevice::ExeOwner);

    struct Case {
        const char* name;
        QString path;
        ExportFailure::Reason reason;
    };
    std::vector<Case> cases = {
        {"a path that is a folder", dir.path(), ExportFailure::Reason::other},
        {"a folder that does not exist", dir.filePath(QStringLiteral("absent/file.csv")),
         ExportFailure::Reason::folderMissing},
    };
    // Root writes anywhere: the read-only folder only says something for other users.
    if (!QFileInfo(readOnly).isWritable()) {
        cases.push_back({"a folder without write access", readOnly + QStringLiteral("/f.csv"),
                         ExportFailure::Reason::noPermission});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            CsvExportService::writeFile(c.path, "new");
            // Reached when writeFile does not throw. It marks the failure and lets the loop go on
            // to the next case.
            ADD_FAILURE() << "no error";
        } catch (const ExportFailure& error) {
            EXPECT_EQ(error.reason(), c.reason);
            EXPECT_STRNE(error.what(), "") << "the system's words, for a terminal";
        }
    }
    QFile old(existing);
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), "old");
    // The listing takes files only, so the "locked" folder does not show up in it.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("existing.csv")})
        << "no temporary file left behind";
}

// The reason depends on both the error and the path. The same OpenError means folderMissing when
// the path's folder is absent, and other when it exists.
TEST(CsvExport, TheReasonOfAFailedWrite) {
    QTemporaryDir dir;
    struct Case {
        const char* name;
        QFileDevice::FileError error;
        QString path;
        ExportFailure::Reason reason;
    };
    const Case cases[] = {
        {"a full disk, wherever it is", QFileDevice::ResourceError, dir.filePath(QStringLiteral("f.csv")),
         ExportFailure::Reason::diskFull},
        {"a folder that is not there", QFileDevice::OpenError, dir.filePath(QStringLiteral("absent/f.csv")),
         ExportFailure::Reason::folderMissing},
        {"a refusal", QFileDevice::PermissionsError, dir.filePath(QStringLiteral("f.csv")),
         ExportFailure::Reason::noPermission},
        {"anything else", QFileDevice::OpenError, dir.filePath(QStringLiteral("f.csv")),
         ExportFailure::Reason::other},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ExportFailure::reasonForWrite(c.error, c.path), c.reason) << c.name;
    }
}

// A folder that takes no new file but whose files may be changed (write access to the file, none to
// the folder). The temporary file cannot be made there, so the file is written in place. Root may
// write anywhere: as root, the writing is done by this program again, as nobody in a user namespace.
TEST(CsvExport, AFileIsReplacedInAFolderThatTakesNoNewFile) {
    // Set only for the child process started further down. That second run of this test does
    // nothing but the write, and the parent checks the result.
    const QString asOtherUser = qEnvironmentVariable("PELLMORE_REPLACE_IN_PLACE");
    if (!asOtherUser.isEmpty()) {
        CsvExportService::writeFile(asOtherUser, "new");
        return;
    }
    QTemporaryDir dir;
    const QFileDevice::Permissions everyoneReads = QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                   QFileDevice::ExeOwner | QFileDevice::ReadOther |
                                                   QFileDevice::ExeOther;
    // A temporary folder is made for its owner alone. Others need read and execute here to reach
    // the file inside it.
    QFile::setPermissions(dir.path(), everyoneReads);
    const QString folder = dir.filePath(QStringLiteral("shared"));
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("shared")));
    const QString existing = folder + QStringLiteral("/report.csv");
    CsvExportService::writeFile(existing, "old");
    // The file can be written by others, while the folder set below gives nobody write access.
    QFile::setPermissions(existing, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                        QFileDevice::ReadOther | QFileDevice::WriteOther);
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner | QFileDevice::ReadOther |
                                      QFileDevice::ExeOther);
    // Gives the folder its write access back so that its content can be deleted. It is declared
    // after dir and therefore runs before dir removes the tree, also when an assertion leaves the
    // test early.
    const auto restore = qScopeGuard([&] { QFile::setPermissions(folder, everyoneReads); });

    // The permissions above do not hold root back, so as root the write has to happen in another
    // process.
    if (geteuid() == 0) {
        QProcess child;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // The variable carries the path of the file to replace, and its presence puts the child
        // into the short branch at the top.
        environment.insert(QStringLiteral("PELLMORE_REPLACE_IN_PLACE"), existing);
        child.setProcessEnvironment(environment);
        // Inside the new user namespace no user is mapped, so the child counts as "others" for the
        // file. The filter spells out this test's name and has to follow any renaming; with a name
        // that matches nothing the child would write nothing.
        child.start(QStringLiteral("unshare"),
                    {QStringLiteral("--user"), QCoreApplication::applicationFilePath(),
                     QStringLiteral("--gtest_filter=CsvExport.AFileIsReplacedInAFolderThatTakesNoNewFile")});
        ASSERT_TRUE(child.waitForFinished(30000));
        // unshare puts its own name into its error output when it cannot make the namespace, and
        // the test is then skipped. Any other non-zero exit falls through to the check below,
        // which prints the child's output.
        if (child.exitCode() != 0 && child.readAllStandardError().contains("unshare")) {
            GTEST_SKIP() << "no user namespace here to write as another user";
        }
        EXPECT_EQ(child.exitCode(), 0) << child.readAllStandardOutput().toStdString();
    } else {
        CsvExportService::writeFile(existing, "new");
    }
    QFile written(existing);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll(), "new");
    // The report is still the one file in the folder: replacing it in place added none beside it.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files), QStringList{QStringLiteral("report.csv")});
}

}  // namespace
