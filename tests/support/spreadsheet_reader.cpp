/*
 * Has LibreOffice convert workbooks, then reads the results back for comparison or turns them into
 * images. Both routes go through convert(), which runs the application once for the whole list of
 * paths. For reading, the sheets come out as CSV files in a temporary folder, are matched to their
 * workbook by file name and go through parseCsv(). expectSameCells() puts the expected CSV through
 * the same parser, so both sides are split into cells by the same rules.
 */
#include "support/spreadsheet_reader.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QUrl>
#include <utility>

namespace {

// Comma, double quote, UTF-8, from line 1, default cell format and language, every text cell quoted,
// special numbers detected, cells as shown, no formulas, no trimming, every sheet (one file each).
const QString kCsvFilter =
    QStringLiteral("csv:Text - txt - csv (StarCalc):44,34,76,1,,0,true,true,true,false,false,-1");

// Runs the application on the files; its output goes to `outputFolder`.
bool convert(const QStringList& paths, const QString& target, const QString& outputFolder) {
    // Holds the home and the profile for this one run and is deleted on return, so runs side by
    // side share no profile and no settings carry over.
    QTemporaryDir home;
    if (!home.isValid()) {
        return false;
    }
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), home.path());
    // Numbers as shown, with a decimal point whatever the machine's language.
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    environment.insert(QStringLiteral("LANG"), QStringLiteral("C.UTF-8"));
    QProcess office;
    office.setProcessEnvironment(environment);
    office.setProcessChannelMode(QProcess::MergedChannels);
    QStringList arguments{QStringLiteral("-env:UserInstallation=") +
                              QUrl::fromLocalFile(home.filePath(QStringLiteral("profile"))).toString(),
                          QStringLiteral("--headless"),
                          QStringLiteral("--norestore"),
                          QStringLiteral("--convert-to"),
                          target,
                          QStringLiteral("--outdir"),
                          outputFolder};
    arguments += paths;
    office.start(QStringLiteral("soffice"), arguments);
    // A loaded machine starts the application slowly.
    if (!office.waitForFinished(300000)) {
        office.kill();
        // Waits for the killed process to end before its home folder is deleted.
        office.waitForFinished();
        return false;
    }
    return office.exitStatus() == QProcess::NormalExit && office.exitCode() == 0;
}

}  // namespace

// Reads one character at a time, with `inQuotes` deciding whether commas and line ends are content
// or separators. A blank line gives a row with one empty cell, and empty input gives no rows.
SheetRows parseCsv(const QByteArray& bytes) {
    const QString text = QString::fromUtf8(bytes);
    SheetRows rows;
    std::vector<SheetCell> row;
    SheetCell cell;
    bool inQuotes = false;
    // Tells whether anything was read since the last line end. It makes "a\nb" give two rows and
    // keeps "a\n" from giving a second, empty one.
    bool any = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        any = true;
        if (inQuotes) {
            // A doubled quote inside quotes stands for one quote: "a""b" in quotes reads as a"b.
            // This must be tested before the closing quote, or the cell would end too early.
            if (c == u'"' && i + 1 < text.size() && text[i + 1] == u'"') {
                cell.text += u'"';
                ++i;
            } else if (c == u'"') {
                inQuotes = false;
            } else {
                cell.text += c;
            }
        } else if (c == u'"') {
            inQuotes = true;
            // Set at the opening quote, so a quoted empty cell still counts as text.
            cell.isText = true;
        } else if (c == u',') {
            // The exchange also resets `isText`, so the next cell starts as not text.
            row.push_back(std::exchange(cell, {}));
        } else if (c == u'\n' || c == u'\r') {
            // Takes CR LF as one line end; otherwise the LF would add an empty row.
            if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') {
                ++i;
            }
            row.push_back(std::exchange(cell, {}));
            rows.push_back(std::exchange(row, {}));
            any = false;
        } else {
            cell.text += c;
        }
    }
    if (any) {
        row.push_back(cell);
        rows.push_back(row);
    }
    return rows;
}

std::vector<SheetsByName> readWithSpreadsheet(const QStringList& workbookPaths) {
    // One entry for each path, in the same order, even when the conversion fails; the entries are
    // then empty.
    std::vector<SheetsByName> workbooks(static_cast<std::size_t>(workbookPaths.size()));
    QTemporaryDir output;
    if (!output.isValid() || !convert(workbookPaths, kCsvFilter, output.path())) {
        return workbooks;
    }
    // Each sheet comes out as "NAME-SHEET.csv".
    const QStringList files = QDir(output.path()).entryList({QStringLiteral("*.csv")}, QDir::Files);
    for (qsizetype w = 0; w < workbookPaths.size(); ++w) {
        const QString prefix = QFileInfo(workbookPaths[w]).completeBaseName() + u'-';
        for (const QString& name : files) {
            if (!name.startsWith(prefix)) {
                continue;
            }
            QFile file(output.filePath(name));
            if (file.open(QIODevice::ReadOnly)) {
                // Cuts the workbook's prefix and the four characters of ".csv": "book-Data.csv"
                // with the prefix "book-" gives "Data".
                const QString sheet = name.mid(prefix.size()).chopped(4);
                workbooks[static_cast<std::size_t>(w)][sheet] = parseCsv(file.readAll());
            }
        }
    }
    return workbooks;
}

void pictureWithSpreadsheet(const QStringList& workbookPaths, const QString& folder) {
    if (!QDir().mkpath(folder) || !convert(workbookPaths, QStringLiteral("pdf"), folder)) {
        return;
    }
    // The first page and the last, where the sheet about the export is.
    for (const QString& path : workbookPaths) {
        const QString name = QFileInfo(path).completeBaseName();
        const QString pdf = folder + u'/' + name + QStringLiteral(".pdf");
        QProcess info;
        info.start(QStringLiteral("pdfinfo"), {pdf});
        info.waitForFinished(60000);
        const QRegularExpressionMatch pages = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)"))
                                                  .match(QString::fromUtf8(info.readAllStandardOutput()));
        // Falls back to page 1 when no page count could be read.
        const QString last = pages.hasMatch() ? pages.captured(1) : QStringLiteral("1");
        for (const QString& page : QStringList{QStringLiteral("1"), last}) {
            // The same page as first and last limits each run to one image.
            QProcess::execute(
                QStringLiteral("pdftoppm"),
                {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("70"), QStringLiteral("-f"),
                 page, QStringLiteral("-l"), page, pdf, folder + u'/' + name});
        }
    }
}

void expectSameCells(const SheetRows& sheet, const QByteArray& csv) {
    const SheetRows expected = parseCsv(csv);
    // A failed ASSERT leaves the function, so the indexes below stay within both tables. The
    // EXPECT checks carry on, and one run reports each differing cell.
    ASSERT_EQ(sheet.size(), expected.size()) << "rows";
    for (std::size_t r = 0; r < expected.size(); ++r) {
        ASSERT_EQ(sheet[r].size(), expected[r].size()) << "cells of row " << r;
        for (std::size_t c = 0; c < expected[r].size(); ++c) {
            const SheetCell& cell = sheet[r][c];
            const QString& want = expected[r][c].text;
            bool isNumber = false;
            bool wantsNumber = false;
            const double value = cell.text.toDouble(&isNumber);
            const double wanted = want.toDouble(&wantsNumber);
            // Only an unquoted sheet cell is compared as a number: 12 matches "12.0", while the
            // text "12" does not. This catches numbers that were written to the workbook as text.
            if (!cell.isText && isNumber && wantsNumber) {
                EXPECT_EQ(value, wanted) << "row " << r << ", column " << c;
            } else {
                EXPECT_EQ(cell.text.toStdString(), want.toStdString()) << "row " << r << ", column " << c;
            }
        }
    }
}
