#include "core/services/csv_export_service.h"

#include "core/platform/save_file_dialog.h"
#include "core/utils/iso_date.h"
#include "features/consumption/models/machine_breakdown.h"
#include "features/consumption/models/operator_breakdown.h"
#include "features/consumption/models/tally.h"

#include <QRegularExpression>
#include <QSaveFile>
#include <cmath>

namespace {

CsvRow overviewRow(const ItemTotal& figures, const QString& period) {
    return {QString(),
            figures.item_name(),
            period,
            CsvExportService::round2(figures.quantity()),
            figures.unit().value_or(QString()),
            figures.visit_count()};
}

}  // namespace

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

CsvTable CsvExportService::consumptionOverviewTable(const MonthlyBreakdown& breakdown) {
    CsvTable table{{QStringLiteral("Category"), QStringLiteral("Item"), QStringLiteral("Week"),
                    QStringLiteral("Quantity"), QStringLiteral("Unit"), QStringLiteral("Visits")}};
    for (const ItemTotal& month : breakdown.totals()) {
        table.push_back(overviewRow(month, QStringLiteral("TOTAL")));
        for (const WeekBreakdown& week : breakdown.weeks()) {
            const ItemTotal* weekFigures = findItemTotal(week.totals(), month.item_name());
            if (!weekFigures) {
                continue;  // the week's days go with it
            }
            table.push_back(overviewRow(*weekFigures, u'W' + QString::number(week.week())));
            for (const DayBreakdown& day : week.days()) {
                if (const ItemTotal* dayFigures = findItemTotal(day.totals(), month.item_name())) {
                    table.push_back(overviewRow(*dayFigures, formatDate(day.date())));
                }
            }
        }
    }
    return table;
}

TypedTable CsvExportService::consumptionOverviewTypedTable(const MonthlyBreakdown& breakdown) {
    using enum ColumnType;
    return {consumptionOverviewTable(breakdown), {text, text, date, number, text, number}};
}

TypedTable CsvExportService::machineTypeTypedTable(const MonthlyMachineBreakdown& breakdown) {
    using enum ColumnType;
    return {machineTypeTable(breakdown), {text, text, text, text, text, text, number, text, number, text}};
}

TypedTable CsvExportService::operatorTypedTable(const MonthlyOperatorBreakdown& breakdown) {
    using enum ColumnType;
    return {operatorTable(breakdown),
            {text, text, text, text, text, text, number, text, number, number, text}};
}

CsvTable CsvExportService::machineTypeTable(const MonthlyMachineBreakdown& breakdown) {
    CsvTable table{{QStringLiteral("Item"), QStringLiteral("Machine Type"), QStringLiteral("Week"),
                    QStringLiteral("Serial Number"), QStringLiteral("Client"), QStringLiteral("Location"),
                    QStringLiteral("Quantity"), QStringLiteral("Unit"), QStringLiteral("Visits"),
                    QStringLiteral("Status")}};
    for (const ItemMachineBreakdown& item : breakdown.items()) {
        for (const MachineTypeBreakdown& type : item.machine_types()) {
            for (const WeekMachineBreakdown& week : type.weeks()) {
                for (const MachineDetail& machine : week.machines()) {
                    table.push_back({item.item_name(), type.machine_type(),
                                     u'W' + QString::number(week.week()), machine.serial_number(),
                                     machine.client_name(), machine.location_name(),
                                     round2(machine.quantity()), machine.unit().value_or(QString()),
                                     machine.visit_count(), machine.status()});
                }
            }
        }
    }
    return table;
}

CsvTable CsvExportService::operatorTable(const MonthlyOperatorBreakdown& breakdown) {
    CsvTable table{{QStringLiteral("Item"), QStringLiteral("Week"), QStringLiteral("Operator"),
                    QStringLiteral("Machine Type"), QStringLiteral("Serial Number"), QStringLiteral("Client"),
                    QStringLiteral("Quantity"), QStringLiteral("Unit"), QStringLiteral("Visits"),
                    QStringLiteral("Qty/Visit"), QStringLiteral("Status")}};
    const QString total = QStringLiteral("TOTAL");
    for (const ItemOperatorBreakdown& item : breakdown.items()) {
        for (const WeekOperatorBreakdown& week : item.weeks()) {
            const QString weekLabel = u'W' + QString::number(week.week());
            for (const OperatorComparison& op : week.operators()) {
                table.push_back({item.item_name(), weekLabel, op.operator_name(), total, QString(), QString(),
                                 round2(op.quantity()), op.unit().value_or(QString()), op.visit_count(),
                                 round2(op.quantity_per_visit()), op.status()});
                for (const OperatorMachineDetail& machine : op.machines()) {
                    table.push_back({item.item_name(), weekLabel, op.operator_name(), machine.machine_type(),
                                     machine.serial_number(), machine.client_name(),
                                     round2(machine.quantity()), machine.unit().value_or(QString()),
                                     machine.visit_count(), QString(), machine.status()});
                }
            }
        }
    }
    return table;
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
    writeFile(*path, bytes);
    co_return true;
}

QCoro::Task<bool> CsvExportService::saveToFile(SaveFileDialog& dialog, CsvTable table, QString baseName) {
    // The title is French in both languages.
    co_return co_await saveBytes(dialog, csvText(table), QStringLiteral("Exporter en CSV"), baseName,
                                 QStringLiteral("csv"));
}
