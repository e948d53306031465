#pragma once

#include "core/csv/csv_table.h"
#include "core/services/export_failure.h"
#include "core/xlsx/typed_table.h"

#include <QCoroTask>
#include <QString>
#include <stdexcept>

class SaveFileDialog;

// What the exports of the analysis views share, whatever their layout (each view keeps its own beside
// it): the file name, the save dialog, the safe writing, and the CSV's rounding and dates. Keeps no
// state.
class CsvExportService {
public:
    // The prefix, the year and the two-digit month: "consumption_2025-03".
    static QString baseFileName(const QString& prefix, int year, int month);

    // Asks for a path with the dialog's `title`, suggesting `baseName`.`extension`, and writes the
    // bytes there on the reading thread. False when the user cancelled; ExportFailure when the file could not
    // be written, an existing file then unchanged.
    static QCoro::Task<bool> saveBytes(SaveFileDialog& dialog, QByteArray bytes, QString title,
                                       QString baseName, QString extension);
    // saveBytes of the table's CSV text, suggesting `baseName`.csv. The text is made on the reading
    // thread before the dialog opens.
    static QCoro::Task<bool> saveToFile(SaveFileDialog& dialog, CsvTable table, QString baseName);

    // Writes `bytes` to `path` through a temporary file beside it, renamed into place once complete.
    // ExportFailure when it cannot, an existing file then unchanged.
    static void writeFile(const QString& path, const QByteArray& bytes);

    // x × 100 rounded to the nearest integer, halves away from zero, ÷ 100, in binary floating point.
    static double round2(double x);
    // A date-time's date part, a plain date unchanged, any other ISO 8601 text as "yyyy-MM-dd", and
    // anything else unchanged.
    static QString formatDate(const QString& text);
};
