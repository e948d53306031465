#include "features/consumption/states/month_view_state.h"

#include "core/platform/save_file_dialog.h"
#include "core/services/csv_export_service.h"
#include "core/xlsx/xlsx_workbook.h"
#include "features/consumption/report/pdf_report.h"
#include "features/consumption/states/analysis_services.h"
#include "l10n/language_manager.h"

#include <QCoreApplication>
#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QPointer>

MonthViewState::MonthViewState(QObject* parent) : QObject(parent) {
    reload_.setSingleShot(true);
    reload_.setInterval(0);
    connect(&reload_, &QTimer::timeout, this, &MonthViewState::requestLoadData);
    connect(&load_, &ViewLoad::isLoadingChanged, this, &MonthViewState::contentStateChanged);
    connect(&load_, &ViewLoad::errorChanged, this, &MonthViewState::contentStateChanged);
}

MonthViewState::~MonthViewState() {
    load_.close();
}

void MonthViewState::setServices(AnalysisServices* services) {
    if (services == services_) {
        return;
    }
    if (complete_) {
        qWarning("A view keeps the services it was created with");
        return;
    }
    services_ = services;
    if (services_) {
        servicesGiven();
    }
    emit servicesChanged();
}

// The services and the period are given when the view is created, so they are known here.
void MonthViewState::componentComplete() {
    complete_ = true;
    if (!services_) {
        qWarning("A view was created without its services: it loads nothing");
        return;
    }
    start();
}

void MonthViewState::setYear(int year) {
    if (year_ != year) {
        year_ = year;
        emit periodChanged();
        scheduleReload();
    }
}

void MonthViewState::setMonth(int month) {
    if (month_ != month) {
        month_ = month;
        emit periodChanged();
        scheduleReload();
    }
}

// Moving from December to January changes both: one load for the two.
void MonthViewState::scheduleReload() {
    if (complete_) {
        reload_.start();
    }
}

std::optional<MonthViewState::ContentState> MonthViewState::loadContentState(bool errorCard) const {
    if (!complete_ || load_.isLoading()) {
        return ContentState::Loading;
    }
    switch (load_.error().kind) {
        case LoadError::Kind::Connection:
            return ContentState::ConnectionError;
        case LoadError::Kind::Other:
            return errorCard ? ContentState::Error : ContentState::ConnectionError;
        case LoadError::Kind::NotFound:
        case LoadError::Kind::None:
            break;
    }
    return std::nullopt;
}

int MonthViewState::selectedYear() const {
    return year_ > 0 ? year_ : QDate::currentDate().year();
}

int MonthViewState::selectedMonth() const {
    return month_ > 0 ? month_ : QDate::currentDate().month();
}

void MonthViewState::requestLoadData() {
    loadData();
}

QCoro::Task<bool> MonthViewState::exportCsv() {
    if (!canExport()) {
        co_return false;
    }
    co_return co_await runExport([this] {
        return saveMonthFile(csvText(exportTable().rows),
                             // The title is French in both languages.
                             QStringLiteral("Exporter en CSV"), QStringLiteral("csv"));
    });
}

void MonthViewState::requestExportCsv() {
    exportCsv();
}

QCoro::Task<bool> MonthViewState::exportPdf() {
    if (!canExport()) {
        co_return false;
    }
    co_return co_await runExport([this] {
        return saveMonthFile(renderPdf(report()).bytes,
                             QCoreApplication::translate("AnalysisView", "Save as PDF"),
                             QStringLiteral("pdf"));
    });
}

void MonthViewState::requestExportPdf() {
    exportPdf();
}

MonthReport MonthViewState::reportHead(const QString& noTableText) const {
    const LanguageManager& language = LanguageManager::instance();
    MonthReport report;
    report.title = title() + QStringLiteral(" — ") + language.monthLabel(selectedYear(), selectedMonth());
    report.printedOn =
        QCoreApplication::translate("AnalysisView", "Printed on %1")
            .arg(QLocale(language.language()).toString(QDate::currentDate(), QLocale::LongFormat));
    report.noTableText = noTableText;
    report.pageLabel = QStringLiteral("Page %1 / %2");
    return report;
}

QByteArray MonthViewState::workbook() const {
    const LanguageManager& language = LanguageManager::instance();
    WorkbookContent content;
    content.tableSheetName = title();
    content.table = exportTable();
    content.aboutSheetName = QCoreApplication::translate("AnalysisView", "About");
    content.about = {
        {QCoreApplication::translate("AnalysisView", "View"), title()},
        {QCoreApplication::translate("AnalysisView", "Month"),
         language.monthLabel(selectedYear(), selectedMonth())},
        {QCoreApplication::translate("AnalysisView", "Exported"), QDateTime::currentDateTime()},
    };
    for (WorkbookAboutLine& line : aboutLines()) {
        content.about.push_back(std::move(line));
    }
    return xlsxWorkbook(content);
}

QCoro::Task<bool> MonthViewState::exportXlsx() {
    if (!canExport()) {
        co_return false;
    }
    co_return co_await runExport([this] {
        return saveMonthFile(workbook(), QCoreApplication::translate("AnalysisView", "Download spreadsheet"),
                             QStringLiteral("xlsx"));
    });
}

void MonthViewState::requestExportXlsx() {
    exportXlsx();
}

// The file is made before the dialog opens: what is saved is the month shown when the button was
// pressed.
QCoro::Task<bool> MonthViewState::saveMonthFile(QByteArray bytes, QString dialogTitle, QString extension) {
    SaveFileDialog* dialog = services_ ? services_->saveDialog() : nullptr;
    if (!dialog) {
        throw ExportFailure(ExportFailure::Reason::dialogUnavailable, QStringLiteral("No save dialog"));
    }
    co_return co_await CsvExportService::saveBytes(
        *dialog, std::move(bytes), std::move(dialogTitle),
        CsvExportService::baseFileName(fileNamePrefix(), selectedYear(), selectedMonth()),
        std::move(extension));
}

// Every export says how it ended, in the language of the moment it started, unless the view is gone.
QCoro::Task<bool> MonthViewState::runExport(std::function<QCoro::Task<bool>()> save) {
    const QString completed = QCoreApplication::translate("AnalysisView", "Export completed");
    const QString cancelled = QCoreApplication::translate("AnalysisView", "Export cancelled");
    const QString failed = QCoreApplication::translate("AnalysisView", "Export failed: %1");
    QPointer<MonthViewState> self(this);
    bool written = false;
    QString message;
    try {
        written = co_await save();
        message = written ? completed : cancelled;
    } catch (const ExportFailure& failure) {
        message = failed.arg(ExportFailure::reasonText(failure.reason()));
    } catch (const std::exception&) {
        message = failed.arg(ExportFailure::reasonText(ExportFailure::Reason::other));
    }
    if (self) {
        emit exportFinished(message);
    }
    co_return written;
}
