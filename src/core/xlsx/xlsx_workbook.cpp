/*
 * Turns a typed table and a list of description lines into the bytes of an .xlsx workbook with
 * libxlsxwriter. The entry point makes the shared formats and both sheets, has TableSheet fill the
 * first and writeAbout the second, then closes the workbook into a temporary folder and reads the
 * file back. Formats and sheets belong to the workbook, and closing it both assembles the file and
 * frees them, so all writing must come before. Error codes passed to check() become exceptions.
 */
#include "core/xlsx/xlsx_workbook.h"

#include <xlsxwriter.h>

#include <QDate>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <optional>
#include <stdexcept>

namespace {

// A workbook's limit on a sheet's name.
constexpr qsizetype kSheetNameLength = 31;
// Column widths, in characters of the default font.
constexpr double kNarrowest = 6;
constexpr double kWidest = 60;

// Turns the library's returned error codes into exceptions, so that the first failed write leaves
// through the catch in xlsxWorkbook, which frees the workbook.
void check(lxw_error error) {
    if (error != LXW_NO_ERROR) {
        throw std::runtime_error(std::string("the workbook could not be made: ") + lxw_strerror(error));
    }
}

// Without the characters a sheet's name cannot hold, and cut to its length.
QByteArray sheetName(QString name) {
    static const QString forbidden = QStringLiteral("[]:*?/\\");
    // Each forbidden character is replaced, not dropped, so words stay apart: "In/Out" becomes
    // "In-Out".
    for (QChar& c : name) {
        if (forbidden.contains(c)) {
            c = u'-';
        }
    }
    return name.left(kSheetNameLength).toUtf8();
}

// How many decimals the CSV writes for a real: "12.0" has 1, "1.25" has 2.
int csvDecimals(double value) {
    const QString text = csvReal(value);
    const qsizetype dot = text.indexOf(u'.');
    return dot < 0 ? 0 : static_cast<int>(text.size() - dot - 1);
}

// Texts of another length are turned away before any parsing, and a day that does not exist, such
// as "2024-02-30", gives no date either. The caller then writes the cell as text.
std::optional<QDate> isoDate(const QString& text) {
    if (text.size() != 10) {
        return std::nullopt;
    }
    const QDate date = QDate::fromString(text, QStringLiteral("yyyy-MM-dd"));
    return date.isValid() ? std::optional(date) : std::nullopt;
}

// What the CSV shows for a cell, before any quoting.
QString plainText(const CsvCell& cell) {
    if (const QString* text = std::get_if<QString>(&cell)) {
        return *text;
    }
    if (const std::int64_t* whole = std::get_if<std::int64_t>(&cell)) {
        return QString::number(*whole);
    }
    return csvReal(std::get<double>(cell));
}

// A plain date gets midnight, so its cell holds a whole day number; fractions of a second are
// dropped.
lxw_datetime dateTimeOf(const QDate& date, const QTime& time = QTime(0, 0)) {
    return {date.year(), date.month(),  date.day(),
            time.hour(), time.minute(), static_cast<double>(time.second())};
}

// The formats of a workbook, owned by it.
struct Formats {
    explicit Formats(lxw_workbook* workbook) {
        bold = workbook_add_format(workbook);
        format_set_bold(bold);
        integer = workbook_add_format(workbook);
        format_set_num_format(integer, "0");
        date = workbook_add_format(workbook);
        format_set_num_format(date, "yyyy-mm-dd");
        // In line with the texts beside them ("TOTAL", "W10").
        format_set_align(date, LXW_ALIGN_LEFT);
        dateTime = workbook_add_format(workbook);
        format_set_num_format(dateTime, "yyyy-mm-dd hh:mm");
        format_set_align(dateTime, LXW_ALIGN_LEFT);
    }
    // Usable only until the workbook is closed or freed; nothing here releases them.
    lxw_format* bold;
    lxw_format* integer;
    lxw_format* date;
    lxw_format* dateTime;
};

// A column's reals show at least one decimal and as many as the CSV writes for any of them, so each
// shows the digits of its CSV text: "0.0#" shows 12 as "12.0" and 1.25 as "1.25".
lxw_format* realFormat(lxw_workbook* workbook, const CsvTable& rows, std::size_t column) {
    int decimals = 1;
    // Row 0 is the header, hence the start at 1. The size test below is needed because this runs
    // from TableSheet's constructor, before write() has checked the length of the rows.
    for (std::size_t r = 1; r < rows.size(); ++r) {
        if (column < rows[r].size()) {
            if (const double* value = std::get_if<double>(&rows[r][column]); value && std::isfinite(*value)) {
                decimals = std::max(decimals, csvDecimals(*value));
            }
        }
    }
    lxw_format* format = workbook_add_format(workbook);
    // One decimal is fixed and the others are optional: if the longest CSV text has 3 decimals,
    // the format is "0.0##".
    format_set_num_format(format, ("0.0" + std::string(static_cast<std::size_t>(decimals - 1), '#')).c_str());
    return format;
}

// Writes one table to one sheet. The constructor settles the number format of each column from all
// its rows, then write() fills the cells while collecting the widths, which it applies at the end.
// Formats and table are held by reference and must outlive the object.
class TableSheet {
public:
    TableSheet(lxw_workbook* workbook, lxw_worksheet* sheet, const Formats& formats, const TypedTable& table)
        : sheet_(sheet), formats_(formats), table_(table), widths_(table.columns.size(), kNarrowest) {
        for (std::size_t column = 0; column < table.columns.size(); ++column) {
            // Other columns get a null entry, so that realFormats_ can be indexed by the column's
            // number.
            realFormats_.push_back(table.columns[column] == ColumnType::number
                                       ? realFormat(workbook, table.rows, column)
                                       : nullptr);
        }
    }

    void write() {
        for (std::size_t r = 0; r < table_.rows.size(); ++r) {
            const CsvRow& row = table_.rows[r];
            // The header must match too. Past this check a cell's index is valid in the column
            // types, the widths and the real formats, which are read without further tests.
            if (row.size() != table_.columns.size()) {
                throw std::invalid_argument("a row of the table has " + std::to_string(row.size()) +
                                            " cells for " + std::to_string(table_.columns.size()) +
                                            " columns");
            }
            for (std::size_t c = 0; c < row.size(); ++c) {
                if (r == 0) {
                    writeText(0, c, plainText(row[c]), formats_.bold);
                    widen(c, 1);
                } else {
                    writeCell(static_cast<lxw_row_t>(r), c, row[c]);
                }
            }
        }
        // Row 0 stays in view while scrolling and is repeated at the top of each printed page.
        worksheet_freeze_panes(sheet_, 1, 0);
        worksheet_repeat_rows(sheet_, 0, 0);
        // The widths are final only once all rows are written. A text of 200 characters asks for
        // 202 and gets kWidest, 60.
        for (std::size_t c = 0; c < widths_.size(); ++c) {
            check(worksheet_set_column(sheet_, static_cast<lxw_col_t>(c), static_cast<lxw_col_t>(c),
                                       std::min(widths_[c], kWidest), nullptr));
        }
    }

private:
    // A typed cell needs the value's own type and the column's type to agree; otherwise the value
    // falls through to text. The whole number 5 becomes a number in a number column but the text
    // "5" in a text or date column.
    void writeCell(lxw_row_t row, std::size_t column, const CsvCell& cell) {
        const ColumnType type = table_.columns[column];
        const auto col = static_cast<lxw_col_t>(column);
        if (const QString* text = std::get_if<QString>(&cell)) {
            if (text->isEmpty()) {
                return;
            }
            if (type == ColumnType::date) {
                if (const std::optional<QDate> date = isoDate(*text)) {
                    lxw_datetime value = dateTimeOf(*date);
                    check(worksheet_write_datetime(sheet_, row, col, &value, formats_.date));
                    widen(column, text->size());
                    return;
                }
            }
            writeText(row, column, *text, nullptr);
        } else if (const std::int64_t* whole = std::get_if<std::int64_t>(&cell);
                   whole && type == ColumnType::number) {
            // Sheet numbers are doubles, which hold whole numbers exactly up to 2^53.
            check(worksheet_write_number(sheet_, row, col, static_cast<double>(*whole), formats_.integer));
            widen(column, QString::number(*whole).size());
        } else if (const double* real = std::get_if<double>(&cell);
                   real && type == ColumnType::number && std::isfinite(*real)) {
            check(worksheet_write_number(sheet_, row, col, *real, realFormats_[column]));
            widen(column, csvReal(*real).size());
        } else {
            // Not of its column's type, or not finite: the CSV's text.
            writeText(row, column, plainText(cell), nullptr);
        }
    }

    // Never a formula, whatever the text starts with.
    void writeText(lxw_row_t row, std::size_t column, const QString& text, lxw_format* format) {
        // The library reads UTF-8; the temporary byte array lives until the call has returned. A
        // null format means the default one.
        check(worksheet_write_string(sheet_, row, static_cast<lxw_col_t>(column), text.toUtf8().constData(),
                                     format));
        widen(column, text.size());
    }

    // Widths only grow, and two characters are added as margin: a date of 10 characters asks for
    // 12.
    void widen(std::size_t column, qsizetype characters) {
        widths_[column] = std::max(widths_[column], static_cast<double>(characters) + 2);
    }

    lxw_worksheet* sheet_;
    const Formats& formats_;
    const TypedTable& table_;
    std::vector<lxw_format*> realFormats_;
    std::vector<double> widths_;
};

// One row per line, label in the first column and value in the second, with both widths collected
// on the way as in the table.
void writeAbout(lxw_worksheet* sheet, const Formats& formats, const std::vector<WorkbookAboutLine>& lines) {
    double labelWidth = kNarrowest;
    double valueWidth = kNarrowest;
    for (std::size_t r = 0; r < lines.size(); ++r) {
        const auto row = static_cast<lxw_row_t>(r);
        check(worksheet_write_string(sheet, row, 0, lines[r].label.toUtf8().constData(), formats.bold));
        labelWidth = std::max(labelWidth, static_cast<double>(lines[r].label.size()) + 3);
        if (const QString* text = std::get_if<QString>(&lines[r].value)) {
            check(worksheet_write_string(sheet, row, 1, text->toUtf8().constData(), nullptr));
            valueWidth = std::max(valueWidth, static_cast<double>(text->size()) + 2);
        } else {
            const QDateTime& when = std::get<QDateTime>(lines[r].value);
            // A cell has no time zone, so the date and time go in as `when` itself expresses them.
            lxw_datetime value = dateTimeOf(when.date(), when.time());
            check(worksheet_write_datetime(sheet, row, 1, &value, formats.dateTime));
            // The 16 characters of "yyyy-mm-dd hh:mm" plus the margin of 2.
            valueWidth = std::max(valueWidth, 18.0);
        }
    }
    check(worksheet_set_column(sheet, 0, 0, std::min(labelWidth, kWidest), nullptr));
    check(worksheet_set_column(sheet, 1, 1, std::min(valueWidth, kWidest), nullptr));
}

}  // namespace

QByteArray xlsxWorkbook(const WorkbookContent& content) {
    // The library writes files only: the workbook and its own temporary files go to a private folder.
    QTemporaryDir folder;
    // The folder is declared before the file read at the end, so on return the file is closed
    // first and the folder is then removed with its contents; an exception removes it as well.
    if (!folder.isValid()) {
        throw std::runtime_error("no temporary folder for the workbook: " +
                                 folder.errorString().toStdString());
    }
    // tmpdir is a bare, writable char pointer, so the encoded path needs a named array that
    // outlasts the call below.
    QByteArray temporaryFolder = QFile::encodeName(folder.path());
    const QString path = folder.filePath(QStringLiteral("workbook.xlsx"));
    lxw_workbook_options options{};
    options.tmpdir = temporaryFolder.data();
    lxw_workbook* workbook = workbook_new_opt(QFile::encodeName(path).constData(), &options);
    if (!workbook) {
        throw std::runtime_error("the workbook could not be made");
    }
    // Up to workbook_close() the workbook has to be freed by hand when something throws.
    try {
        const Formats formats(workbook);
        lxw_worksheet* table =
            workbook_add_worksheet(workbook, sheetName(content.tableSheetName).constData());
        lxw_worksheet* about =
            workbook_add_worksheet(workbook, sheetName(content.aboutSheetName).constData());
        // The library returns null for a name it refuses. Two names that differ only after their
        // 31st character are equal once cut, and end here.
        if (!table || !about) {
            throw std::invalid_argument("the sheets' names are invalid or the same");
        }
        TableSheet(workbook, table, formats, content.table).write();
        worksheet_set_landscape(table);
        // One page wide and as many pages long as the rows need.
        worksheet_fit_to_pages(table, 1, 0);
        worksheet_gridlines(table, LXW_SHOW_ALL_GRIDLINES);
        writeAbout(about, formats, content.about);
    } catch (...) {
        lxw_workbook_free(workbook);
        throw;
    }
    // Closing frees the workbook even when it fails, so this stands outside the try: inside, the
    // catch would free it a second time. The file is complete only after this call.
    check(workbook_close(workbook));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        throw std::runtime_error("the workbook could not be read back: " + file.errorString().toStdString());
    }
    return file.readAll();
}
