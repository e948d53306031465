/*
 * Carries a month's view from its creation through its loads to its exported files. The services
 * and the chosen month are set first, componentComplete then starts the view, and later choices of
 * month load again. An export captures what its file is made of at the call, makes the file on the
 * reading thread and only then asks for the dialog; runExport wraps all three formats, keeps
 * `exporting_` and announces the end. The view may be destroyed during a wait, so the coroutines
 * that touch members afterwards hold a QPointer and test it first.
 */
#include "features/consumption/states/month_view_state.h"

#include "core/async/reading_thread.h"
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

// The description is kept by reference and must outlive the view. The content state is worked out
// on demand from the load, so both of the load's signals have to be passed on for QML to read it
// again.
MonthViewState::MonthViewState(const ViewDescription& description, QObject* parent)
    : QObject(parent), description_(description) {
    connect(&load_, &ViewLoad::isLoadingChanged, this, &MonthViewState::contentStateChanged);
    connect(&load_, &ViewLoad::errorChanged, this, &MonthViewState::contentStateChanged);
    connect(&load_, &ViewLoad::isLoadingChanged, this, &MonthViewState::freshnessChanged);
    connect(&LanguageManager::instance(), &LanguageManager::languageChanged, this,
            &MonthViewState::freshnessChanged);
    connect(this, &MonthViewState::chosenMonthChanged, this, &MonthViewState::monthLabelChanged);
    connect(&LanguageManager::instance(), &LanguageManager::languageChanged, this,
            &MonthViewState::monthLabelChanged);
    connect(&LanguageManager::instance(), &LanguageManager::languageChanged, this,
            &MonthViewState::titleChanged);
}

MonthViewState::~MonthViewState() {
    // Runs when the derived view is already destroyed but load_ is still whole, since members are
    // destroyed after this body.
    load_.close();
}

void MonthViewState::setServices(AnalysisServices* services) {
    if (services == services_) {
        return;
    }
    // Stands after the test for the same pointer, so writing the same services again passes
    // without a warning.
    if (complete_) {
        qWarning("A view keeps the services it was created with");
        return;
    }
    services_ = services;
    // The derived view hears of its services before the signal goes out, so listeners find it
    // prepared. Null services are stored without this call.
    if (services_) {
        servicesGiven();
    }
    emit servicesChanged();
}

void MonthViewState::setChosenMonth(MonthChoice* choice) {
    if (choice == chosenMonth_) {
        return;
    }
    if (complete_) {
        qWarning("A view keeps the choice of month it was created with");
        return;
    }
    if (chosenMonth_) {
        // Without this the earlier choice would go on reloading the view each time its month
        // changed.
        disconnect(chosenMonth_, nullptr, this, nullptr);
    }
    chosenMonth_ = choice;
    if (chosenMonth_) {
        connect(chosenMonth_, &MonthChoice::changed, this, &MonthViewState::monthChosen);
    }
    emit chosenMonthChanged();
}

void MonthViewState::monthChosen() {
    emit monthLabelChanged();
    // Before completion only the label follows the choice; the first load is left to start(),
    // which reads the month then in force.
    if (complete_ && services_) {
        requestLoadData();
    }
}

// The services and the chosen month are given when the view is created, so they are known here.
void MonthViewState::componentComplete() {
    // Set before the services are tested, so that a view without them is closed to later changes
    // too, and its content state no longer reads Loading for want of completion.
    complete_ = true;
    if (!services_) {
        qWarning("A view was created without its services: it loads nothing");
        return;
    }
    start();
}

// Loading comes first and so hides the failure of an earlier load. An empty result leaves the
// decision to the derived view. With `errorCard` false, a 500 answer that is no connection error
// gives ConnectionError; with it true, Error.
std::optional<MonthViewState::ContentState> MonthViewState::loadContentState(bool errorCard) const {
    if (!complete_ || load_.isLoading()) {
        return ContentState::Loading;
    }
    switch (load_.error().kind) {
        case LoadError::Kind::Connection:
            return ContentState::ConnectionError;
        case LoadError::Kind::Other:
            return errorCard ? ContentState::Error : ContentState::ConnectionError;
        // A month without data is no failure here: like a success, it is left to the derived view.
        case LoadError::Kind::NotFound:
        case LoadError::Kind::None:
            break;
    }
    return std::nullopt;
}

Period MonthViewState::period() const {
    return chosenMonth_ ? chosenMonth_->period() : period::containing(QDate::currentDate());
}

QString MonthViewState::monthLabel() const {
    const Period shown = period();
    return LanguageManager::instance().monthLabel(shown.year, shown.month);
}

// Each format is one bit of the description's exports, so a view may offer several; None has no
// bit and is never offered.
bool MonthViewState::offers(ExportFormat format) const {
    switch (format) {
        case ExportFormat::Csv:
            return description_.exports & ViewDescription::csv;
        case ExportFormat::Pdf:
            return description_.exports & ViewDescription::pdf;
        case ExportFormat::Xlsx:
            return description_.exports & ViewDescription::xlsx;
        case ExportFormat::None:
            break;
    }
    return false;
}

namespace {

// The time is turned into local time and written in the short form of the application's language,
// not of the system's.
QString keptTime(const QDateTime& fetchedAt) {
    return QLocale(LanguageManager::instance().language())
        .toString(fetchedAt.toLocalTime(), QLocale::ShortFormat);
}

}  // namespace

QString MonthViewState::freshnessText() const {
    const std::optional<QDateTime> kept = keptAt();
    if (!kept || !isUpdating()) {
        return {};
    }
    return QCoreApplication::translate("MonthView", "Figures of %1 — updating…").arg(keptTime(*kept));
}

QString MonthViewState::offlineText() const {
    const std::optional<QDateTime> kept = keptAt();
    if (!kept || !isOffline()) {
        return {};
    }
    return QCoreApplication::translate("MonthView", "Offline — figures of %1").arg(keptTime(*kept));
}

void MonthViewState::showKeptCopy(std::optional<QDateTime> keptAt, bool offline) {
    // Compared before the move below, and silent when nothing differs, so a view may call this
    // after each load.
    if (keptAt != shownKeptAt_ || offline != shownOffline_) {
        shownKeptAt_ = std::move(keptAt);
        shownOffline_ = offline;
        emit freshnessChanged();
    }
}

void MonthViewState::requestLoadData() {
    // The task is not awaited: a QCoro task runs from the call on and finishes without its handle.
    // That suits a load, whose failure is kept by `load_` rather than thrown.
    loadData();
}

// Each export takes what it reads of the month now, when its button is pressed, and makes its file
// on the reading thread before the dialog opens: the month saved is the one shown now, and the window
// goes on answering while a large month's file is made. The makers are moved on, never copied, so
// that the last owner of a month's records is the reading thread.
// (The callables are named locals: GCC 12 destroys a lambda built inside a co_await twice.)
QCoro::Task<bool> MonthViewState::exportCsv() {
    // A refused export returns false without starting, so neither `exporting` nor exportFinished
    // signals anything.
    if (!canExport() || !offers(ExportFormat::Csv)) {
        co_return false;
    }
    // The captures are evaluated here, before any wait, which fixes the table and the file name at
    // this moment. The lambda moves them out when it runs, so it is good for one call.
    std::function<QCoro::Task<bool>()> save = [this, makeTable = exportTableMaker(),
                                               baseName = baseFileName()]() mutable {
        return saveCsv(std::move(makeTable), std::move(baseName));
    };
    co_return co_await runExport(ExportFormat::Csv, std::move(save));
}

void MonthViewState::requestExportCsv() {
    // Any format under way blocks the button of every other, as they share `exporting_`.
    if (exporting_ == ExportFormat::None) {
        exportCsv();
    }
}

QCoro::Task<bool> MonthViewState::exportPdf() {
    if (!canExport() || !offers(ExportFormat::Pdf)) {
        co_return false;
    }
    // Only the report maker is taken now; both making the report and rendering it happen when this
    // runs on the reading thread.
    std::function<QByteArray()> makePdf = [makeReport = reportMaker()] {
        return renderPdf(makeReport()).bytes;
    };
    std::function<QCoro::Task<bool>()> save = [this, makePdf = std::move(makePdf),
                                               title =
                                                   QCoreApplication::translate("AnalysisView", "Save as PDF"),
                                               baseName = baseFileName()]() mutable {
        return saveMonthFile(std::move(makePdf), std::move(title), std::move(baseName),
                             QStringLiteral("pdf"));
    };
    co_return co_await runExport(ExportFormat::Pdf, std::move(save));
}

void MonthViewState::requestExportPdf() {
    if (exporting_ == ExportFormat::None) {
        exportPdf();
    }
}

std::function<TypedTable()> MonthViewState::exportTableMaker() const {
    // exportTable() runs in the capture, hence at this call. The callable returned only copies the
    // result and reads nothing of the view, which may be gone by then.
    return [table = exportTable()] { return table; };
}

std::function<MonthReport()> MonthViewState::reportMaker() const {
    return [report = report()] { return report; };
}

MonthReport MonthViewState::reportHead(const QString& noTableText) const {
    const LanguageManager& language = LanguageManager::instance();
    MonthReport report;
    report.title = title() + QStringLiteral(" — ") + monthLabel();
    report.printedOn =
        QCoreApplication::translate("AnalysisView", "Printed on %1")
            .arg(QLocale(language.language()).toString(QDate::currentDate(), QLocale::LongFormat));
    // Figures kept on this computer are printed as what they are: the back office's of that moment.
    if (const std::optional<QDateTime> kept = keptAt()) {
        report.printedOn += QStringLiteral(" · ") +
                            QCoreApplication::translate("AnalysisView", "Figures of %1").arg(keptTime(*kept));
    }
    report.noTableText = noTableText;
    report.pageLabel = QStringLiteral("Page %1 / %2");
    return report;
}

QByteArray MonthViewState::workbook() const {
    // Makes the whole workbook at once on the calling thread, unlike the export.
    return workbookMaker()();
}

WorkbookContent MonthViewState::workbookHead() const {
    WorkbookContent content;
    content.tableSheetName = title();
    content.aboutSheetName = QCoreApplication::translate("AnalysisView", "About");
    // The order here is the order of the sheet's lines: view, month and export time, then the
    // fetch time for a kept copy only, then whatever the derived view adds.
    content.about = {
        {QCoreApplication::translate("AnalysisView", "View"), title()},
        {QCoreApplication::translate("AnalysisView", "Month"), monthLabel()},
        {QCoreApplication::translate("AnalysisView", "Exported"), QDateTime::currentDateTime()},
    };
    if (const std::optional<QDateTime> kept = keptAt()) {
        content.about.push_back(
            {QCoreApplication::translate("AnalysisView", "Figures of"), kept->toLocalTime()});
    }
    // aboutLines() returns a fresh vector that lives as long as the loop, so its lines can be
    // moved out.
    for (WorkbookAboutLine& line : aboutLines()) {
        content.about.push_back(std::move(line));
    }
    return content;
}

std::function<QByteArray()> MonthViewState::workbookMaker() const {
    // The head is captured now, so its language and export time are those of this call. The
    // callable works on a copy of it and can therefore be called more than once.
    return [head = workbookHead(), makeTable = exportTableMaker()] {
        WorkbookContent made = head;
        made.table = makeTable();
        return xlsxWorkbook(made);
    };
}

QCoro::Task<bool> MonthViewState::exportXlsx() {
    if (!canExport() || !offers(ExportFormat::Xlsx)) {
        co_return false;
    }
    std::function<QCoro::Task<bool>()> save =
        [this, makeWorkbook = workbookMaker(),
         title = QCoreApplication::translate("AnalysisView", "Download spreadsheet"),
         baseName = baseFileName()]() mutable {
            return saveMonthFile(std::move(makeWorkbook), std::move(title), std::move(baseName),
                                 QStringLiteral("xlsx"));
        };
    co_return co_await runExport(ExportFormat::Xlsx, std::move(save));
}

void MonthViewState::requestExportXlsx() {
    if (exporting_ == ExportFormat::None) {
        exportXlsx();
    }
}

void MonthViewState::setExporting(ExportFormat format) {
    if (exporting_ != format) {
        exporting_ = format;
        emit exportingChanged();
    }
}

SaveFileDialog& MonthViewState::saveDialog() const {
    // Throws instead of returning null. The callers ask only once the file is made, and runExport
    // turns the failure into its message.
    SaveFileDialog* dialog = services_ ? services_->saveDialog() : nullptr;
    if (!dialog) {
        throw ExportFailure(ExportFailure::Reason::dialogUnavailable, QStringLiteral("No save dialog"));
    }
    return *dialog;
}

QString MonthViewState::baseFileName() const {
    const Period named = filePeriod();
    return CsvExportService::baseFileName(description_.fileNamePrefix, named.year, named.month);
}

// The table comes back to be handed to saveToFile, which makes its text on the reading thread too
// and frees the table there. A view closed meanwhile asks nothing and writes nothing: what was made is
// freed as the export ends.
QCoro::Task<bool> MonthViewState::saveCsv(std::function<TypedTable()> makeTable, QString baseName) {
    // Taken before the wait, while the view surely exists. The parameters are values because the
    // coroutine's frame must own them across the wait.
    const QPointer<MonthViewState> self(this);
    // A CSV needs only the rows, which are moved out of the temporary table, not copied.
    auto makeRows = [makeTable = std::move(makeTable)] { return makeTable().rows; };
    CsvTable rows = co_await ReadingThread::run(std::move(makeRows));
    if (!self) {
        ReadingThread::dispose(std::move(rows));
        co_return false;
    }
    co_return co_await CsvExportService::saveToFile(saveDialog(), std::move(rows), std::move(baseName));
}

// Serves both PDF and workbook, which differ only in their bytes, title and extension. The view is
// tested before saveDialog(), since that reads `services_`.
QCoro::Task<bool> MonthViewState::saveMonthFile(std::function<QByteArray()> makeBytes, QString dialogTitle,
                                                QString baseName, QString extension) {
    const QPointer<MonthViewState> self(this);
    QByteArray bytes = co_await ReadingThread::run(std::move(makeBytes));
    if (!self) {
        co_return false;
    }
    co_return co_await CsvExportService::saveBytes(saveDialog(), std::move(bytes), std::move(dialogTitle),
                                                   std::move(baseName), std::move(extension));
}

// Every export says how it ended, in the language of the moment it started, unless the view is gone.
QCoro::Task<bool> MonthViewState::runExport(ExportFormat format, std::function<QCoro::Task<bool>()> save) {
    const QString completed = QCoreApplication::translate("AnalysisView", "Export completed");
    const QString cancelled = QCoreApplication::translate("AnalysisView", "Export cancelled");
    const QString failed = QCoreApplication::translate("AnalysisView", "Export failed: %1");
    QPointer<MonthViewState> self(this);
    // Set before the first wait: a QCoro task starts running at the call, so a second press of a
    // button already finds the export under way.
    setExporting(format);
    bool written = false;
    QString message;
    try {
        // `save` is a parameter and so lives in this frame until the export ends. False means
        // cancelled here; a view that is gone also gives false, but then no message is sent.
        written = co_await save();
        message = written ? completed : cancelled;
    } catch (const ExportFailure& failure) {
        message = failed.arg(ExportFailure::reasonText(failure.reason()));
    } catch (const std::exception&) {
        // Failures of other types are reported with a general reason; their own text is not shown.
        message = failed.arg(ExportFailure::reasonText(ExportFailure::Reason::other));
    }
    // `exporting` returns to None before the message goes out, so a handler of exportFinished can
    // start the next export.
    if (self) {
        setExporting(ExportFormat::None);
        emit exportFinished(message);
    }
    co_return written;
}
