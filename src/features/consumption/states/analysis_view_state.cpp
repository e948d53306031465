#include "features/consumption/states/analysis_view_state.h"

#include "core/platform/save_file_dialog.h"
#include "core/services/csv_export_service.h"
#include "core/utils/quantity_formatter.h"
#include "core/xlsx/xlsx_workbook.h"
#include "features/consumption/report/pdf_report.h"
#include "features/consumption/states/analysis_services.h"
#include "l10n/language_manager.h"
#include "services/api_service.h"
#include "services/month_totals_cache.h"

#include <QCoreApplication>
#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QPointer>
#include <QVariantMap>

namespace {

// The grids' words in the active language.
AnalysisGridTexts gridTexts() {
    return {LanguageManager::instance().weekPrefix(), QCoreApplication::translate("AnalysisGrid", "Total"),
            QCoreApplication::translate("AnalysisGrid", "Visits")};
}

QVariantMap chipMap(const ThresholdChip& chip) {
    return {{QStringLiteral("text"), chip.text},
            {QStringLiteral("color"), chip.color},
            {QStringLiteral("background"), chip.background}};
}

}  // namespace

std::optional<MachinesDrillDown> AnalysisSource::drillDown(const QString&, const ChosenCell&,
                                                           const DrillDownTexts&) const {
    return std::nullopt;
}

AnalysisViewState::AnalysisViewState(std::unique_ptr<AnalysisSource> source, AnalysisServices& services,
                                     QObject* parent)
    : AnalysisViewState(std::move(source), parent) {
    setServices(&services);
}

AnalysisViewState::AnalysisViewState(std::unique_ptr<AnalysisSource> source, QObject* parent)
    : QObject(parent), source_(std::move(source)) {
    reload_.setSingleShot(true);
    reload_.setInterval(0);
    connect(&reload_, &QTimer::timeout, this, &AnalysisViewState::requestLoadData);
    connect(&load_, &ViewLoad::isLoadingChanged, this, &AnalysisViewState::contentStateChanged);
    connect(&load_, &ViewLoad::errorChanged, this, &AnalysisViewState::contentStateChanged);
    connect(&panel_, &IngredientPanelModel::countChanged, this, &AnalysisViewState::contentStateChanged);
    connect(&panel_, &IngredientPanelModel::filterTextChanged, this, &AnalysisViewState::filterTextChanged);
    connect(&LanguageManager::instance(), &LanguageManager::languageChanged, this,
            &AnalysisViewState::rebuildDetail);
}

AnalysisViewState::~AnalysisViewState() {
    load_.close();
}

void AnalysisViewState::setServices(AnalysisServices* services) {
    if (services == services_) {
        return;
    }
    if (complete_) {
        qWarning("An analysis view keeps the services it was created with");
        return;
    }
    services_ = services;
    if (services_) {
        trend_.setCache(services_->monthTotals());
    }
    emit servicesChanged();
}

// The services and the period are given when the view is created, so they are known here.
void AnalysisViewState::componentComplete() {
    complete_ = true;
    if (!services_) {
        qWarning("An analysis view was created without its services: it loads nothing");
        return;
    }
    loadItemsAndCategories();
    loadData();
}

void AnalysisViewState::setYear(int year) {
    if (year_ != year) {
        year_ = year;
        emit periodChanged();
        scheduleReload();
    }
}

void AnalysisViewState::setMonth(int month) {
    if (month_ != month) {
        month_ = month;
        emit periodChanged();
        scheduleReload();
    }
}

// Moving from December to January changes both: one load for the two.
void AnalysisViewState::scheduleReload() {
    if (complete_) {
        reload_.start();
    }
}

int AnalysisViewState::selectedYear() const {
    return year_ > 0 ? year_ : QDate::currentDate().year();
}

int AnalysisViewState::selectedMonth() const {
    return month_ > 0 ? month_ : QDate::currentDate().month();
}

AnalysisViewState::ContentState AnalysisViewState::contentState() const {
    if (!complete_ || load_.isLoading()) {
        return ContentState::Loading;
    }
    switch (load_.error().kind) {
        case LoadError::Kind::Connection:
            return ContentState::ConnectionError;
        case LoadError::Kind::Other:
            return source_->showsErrorCard() ? ContentState::Error : ContentState::ConnectionError;
        case LoadError::Kind::NotFound:
        case LoadError::Kind::None:
            break;
    }
    // A filter that hides every ingredient still leaves the month's data on screen.
    return source_->isLoaded() && !panel_.sections().empty() ? ContentState::Data : ContentState::NoData;
}

QCoro::Task<> AnalysisViewState::loadData() {
    reload_.stop();
    trend_.reset();
    source_->clear();
    setSelectedItem(std::nullopt);
    rebuildPanel();
    emit contentStateChanged();
    if (!services_) {
        co_return;
    }
    co_await source_->load(load_, services_->api(), services_->monthTotals(), selectedYear(), selectedMonth(),
                           [this] {
                               rebuildPanel();
                               rebuildDetail();
                           });
}

void AnalysisViewState::requestLoadData() {
    loadData();
}

void AnalysisViewState::requestRefresh() {
    if (services_) {
        services_->monthTotals().drop(selectedYear(), selectedMonth());
    }
    loadData();
}

QCoro::Task<> AnalysisViewState::loadItemsAndCategories() {
    if (!services_) {
        co_return;
    }
    QPointer<AnalysisViewState> self(this);
    try {
        // Both requests are under way before either is awaited.
        QCoro::Task<std::vector<ItemWithCategory>> items = services_->api().getItems();
        QCoro::Task<std::vector<Category>> categories = services_->api().getCategories();
        std::vector<ItemWithCategory> itemList = co_await std::move(items);
        std::vector<Category> categoryList = co_await std::move(categories);
        if (!self) {
            co_return;
        }
        itemsByName_ = indexItemsByName(itemList);
        categories_ = std::move(categoryList);
        rebuildPanel();
    } catch (...) {
        // Without reference data every ingredient sits in one "Autres" section.
    }
}

void AnalysisViewState::rebuildPanel() {
    panel_.setSections(
        buildLeftPanel(source_->isLoaded() ? source_->entries() : std::vector<IngredientEntry>{},
                       itemsByName_, categories_));
}

void AnalysisViewState::setFilterText(const QString& text) {
    panel_.setFilterText(text);
    if (selectedItem_ && !panel_.isShown(*selectedItem_)) {
        setSelectedItem(std::nullopt);
    }
}

void AnalysisViewState::select(const QString& itemName) {
    setSelectedItem(itemName);
}

void AnalysisViewState::setSelectedItem(const std::optional<QString>& name) {
    const bool changes = selectedItem_ != name;
    selectedItem_ = name;
    panel_.setSelectedItem(name);
    chosen_.reset();
    rebuildDetail();
    // After the view's own detail: the chart never delays it.
    trend_.show(name, selectedYear(), selectedMonth());
    if (changes) {
        emit selectedItemChanged();
    }
}

void AnalysisViewState::chooseCell(int row, int column) {
    const GridTable& table = grid_.table();
    // Column 0 holds the labels; only figures are clickable (not the header, totals or empty cells).
    if (row < 0 || row >= static_cast<int>(table.rows.size()) || column < 1 ||
        column > static_cast<int>(table.weeks.size())) {
        return;
    }
    const GridRow& gridRow = table.rows[static_cast<std::size_t>(row)];
    if (!gridRow.cells[static_cast<std::size_t>(column)].clickable) {
        return;
    }
    const ChosenCell cell{gridRow.key, table.weeks[static_cast<std::size_t>(column - 1)]};
    if (chosen_ == cell) {
        chosen_.reset();
    } else {
        chosen_ = cell;
    }
    rebuildDetail();
}

void AnalysisViewState::rebuildDetail() {
    summary_ = selectedItem_ && source_->isLoaded() ? source_->summary(*selectedItem_) : std::nullopt;
    const AnalysisGridTexts texts = gridTexts();
    grid_.setTable(summary_ ? source_->grid(*selectedItem_, chosen_, texts) : GridTable{});
    drillDown_.reset();
    if (summary_ && chosen_) {
        drillDown_ = source_->drillDown(*selectedItem_, *chosen_, {texts.weekPrefix, texts.visits.toLower()});
    }
    machines_.setCards(drillDown_ ? drillDown_->machines : std::vector<MachineCard>{});
    emit detailChanged();
}

QString AnalysisViewState::summaryQuantity() const {
    return summary_ ? formatQuantityString(summary_->unit, summary_->quantity) : QString();
}

QString AnalysisViewState::summaryDetails() const {
    return summary_ ? IngredientPanelModel::details(*summary_) : QString();
}

int AnalysisViewState::summaryMarkerCount() const {
    return summary_ ? buildStatusDots(summary_->status).count : 0;
}

QColor AnalysisViewState::summaryMarkerColor() const {
    return summary_ ? buildStatusDots(summary_->status).color : QColor();
}

QVariantList AnalysisViewState::chips() const {
    if (!drillDown_ || !drillDown_->chips) {
        return {};
    }
    return {chipMap(drillDown_->chips->elevated), chipMap(drillDown_->chips->critical)};
}

QCoro::Task<bool> AnalysisViewState::exportCsv() {
    if (!source_->isLoaded()) {
        co_return false;
    }
    co_return co_await runExport([this] {
        return saveMonthFile(csvText(exportTable().rows),
                             // The title is French in both languages.
                             QStringLiteral("Exporter en CSV"), QStringLiteral("csv"));
    });
}

void AnalysisViewState::requestExportCsv() {
    exportCsv();
}

QCoro::Task<bool> AnalysisViewState::exportPdf() {
    if (!source_->isLoaded()) {
        co_return false;
    }
    co_return co_await runExport([this] {
        return saveMonthFile(renderPdf(report()).bytes,
                             QCoreApplication::translate("AnalysisView", "Save as PDF"),
                             QStringLiteral("pdf"));
    });
}

void AnalysisViewState::requestExportPdf() {
    exportPdf();
}

QByteArray AnalysisViewState::workbook() const {
    const LanguageManager& language = LanguageManager::instance();
    WorkbookContent content;
    content.tableSheetName = title();
    content.table = exportTable();
    content.aboutSheetName = QCoreApplication::translate("AnalysisView", "About");
    content.about = {
        {QCoreApplication::translate("AnalysisView", "View"), title()},
        {QCoreApplication::translate("AnalysisView", "Month"),
         language.monthName(selectedMonth()) + u' ' + QString::number(selectedYear())},
        {QCoreApplication::translate("AnalysisView", "Exported"), QDateTime::currentDateTime()},
    };
    return xlsxWorkbook(content);
}

QCoro::Task<bool> AnalysisViewState::exportXlsx() {
    if (!source_->isLoaded()) {
        co_return false;
    }
    co_return co_await runExport([this] {
        return saveMonthFile(workbook(), QCoreApplication::translate("AnalysisView", "Download spreadsheet"),
                             QStringLiteral("xlsx"));
    });
}

void AnalysisViewState::requestExportXlsx() {
    exportXlsx();
}

// The file is made before the dialog opens: what is saved is the month shown when the button was
// pressed.
QCoro::Task<bool> AnalysisViewState::saveMonthFile(QByteArray bytes, QString dialogTitle, QString extension) {
    SaveFileDialog* dialog = services_ ? services_->saveDialog() : nullptr;
    if (!dialog) {
        throw ExportFailure(ExportFailure::Reason::dialogUnavailable, QStringLiteral("No save dialog"));
    }
    co_return co_await CsvExportService::saveBytes(
        *dialog, std::move(bytes), std::move(dialogTitle),
        CsvExportService::baseFileName(source_->fileNamePrefix(), selectedYear(), selectedMonth()),
        std::move(extension));
}

// Every export says how it ended, in the language of the moment it started, unless the view is gone.
QCoro::Task<bool> AnalysisViewState::runExport(std::function<QCoro::Task<bool>()> save) {
    const QString completed = QCoreApplication::translate("AnalysisView", "Export completed");
    const QString cancelled = QCoreApplication::translate("AnalysisView", "Export cancelled");
    const QString failed = QCoreApplication::translate("AnalysisView", "Export failed: %1");
    QPointer<AnalysisViewState> self(this);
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

MonthReport AnalysisViewState::report() const {
    const LanguageManager& language = LanguageManager::instance();
    const QLocale locale(language.language());
    MonthReport report;
    report.title = title() + QStringLiteral(" — ") + language.monthName(selectedMonth()) + u' ' +
                   QString::number(selectedYear());
    report.printedOn = QCoreApplication::translate("AnalysisView", "Printed on %1")
                           .arg(locale.toString(QDate::currentDate(), QLocale::LongFormat));
    report.noTableText = QCoreApplication::translate("AnalysisView", "No data for this period");
    report.pageLabel = QStringLiteral("Page %1 / %2");
    const AnalysisGridTexts texts = gridTexts();
    for (const CategorySection& section : panel_.sections()) {
        for (const IngredientEntry& entry : section.items) {
            const FormattedQuantity quantity = formatQuantityWithUnit(entry.unit, entry.quantity);
            report.sections.push_back({entry.item_name, quantity.number + u' ' + quantity.unit,
                                       IngredientPanelModel::details(entry),
                                       source_->grid(entry.item_name, std::nullopt, texts)});
        }
    }
    return report;
}
