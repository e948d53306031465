#include "core/services/csv_export_service.h"

#include "core/async/reading_thread.h"
#include "core/platform/save_file_dialog.h"
#include "core/utils/iso_date.h"

#include <QRegularExpression>
#include <QSaveFile>
#include <cmath>

double CsvExportService::round2(double x) {
    return std::round(x * 100) / 100;
}

QString CsvExportService::formatDate(const QString& text) {
    const qsizetype t = text.indexOf(u'T');
    if (t >= 0) {
        return text.left(t);
    }
    static const QRegularExpression plainDate(QStringLiteral("^[0-9]{4}-[0-9]{2}-[0-9]{2}$"));
    if (plainDate.match(text).hasMatch()) {
        return text;
    }
    const std::optional<QDate> date = parseIsoDate(text);
    return date ? date->toString(QStringLiteral("yyyy-MM-dd")) : text;
}

QString CsvExportService::baseFileName(const QString& prefix, int year, int month) {
    return prefix + QString::number(year) + u'-' + QStringLiteral("%1").arg(month, 2, 10, QLatin1Char('0'));
}

void CsvExportService::writeFile(const QString& path, const QByteArray& bytes) {
    QSaveFile file(path);
    // Replacing a file in a folder that takes no new file (a shared folder where only existing files
    // may be changed) cannot go through a temporary file: that one case writes the file in place, at
    // the cost of a half-written file should the write itself fail.
    file.setDirectWriteFallback(true);
    const auto fail = [&] {
        const ExportFailure failure(ExportFailure::reasonForWrite(file.error(), path), file.errorString());
        file.cancelWriting();
        throw failure;
    };
    if (!file.open(QIODevice::WriteOnly)) {
        fail();
    }
    if (file.write(bytes) != bytes.size()) {
        fail();
    }
    if (!file.commit()) {
        throw ExportFailure(ExportFailure::reasonForWrite(file.error(), path), file.errorString());
    }
}

QCoro::Task<bool> CsvExportService::saveBytes(SaveFileDialog& dialog, QByteArray bytes, QString title,
                                              QString baseName, QString extension) {
    const std::optional<QString> path =
        co_await dialog.askForPath(title, baseName + u'.' + extension, extension);
    if (!path) {
        co_return false;
    }
    // A large month's file is a hundred megabytes or more: written, and freed, on the reading thread.
    auto write = [path = *path, bytes = std::move(bytes)] {  // not inside the co_await: GCC 12
        writeFile(path, bytes);
        return true;
    };
    co_return co_await ReadingThread::run(std::move(write));
}

// A large month's text takes a while: it is made on the reading thread, which frees the table too.
QCoro::Task<bool> CsvExportService::saveToFile(SaveFileDialog& dialog, CsvTable table, QString baseName) {
    auto makeText = [table = std::move(table)] { return csvText(table); };  // not inside the co_await: GCC 12
    QByteArray text = co_await ReadingThread::run(std::move(makeText));
    // The title is French in both languages.
    co_return co_await saveBytes(dialog, std::move(text), QStringLiteral("Exporter en CSV"), baseName,
                                 QStringLiteral("csv"));
}
