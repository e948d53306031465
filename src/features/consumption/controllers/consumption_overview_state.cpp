/*
 * Turns a month's breakdown into the ingredient panel's entries and, for the selected ingredient,
 * a weekday grid with two summary texts. A load stores the month's totals in the shared cache,
 * keeps the breakdown, then rebuilds panel and detail from it. Nearly everything here reads
 * breakdown_, which is empty until a load succeeds and again after clearBreakdown. The grid keeps
 * finished texts, so a new selection or language builds it again.
 */
#include "features/consumption/controllers/consumption_overview_state.h"

#include "core/async/reading_thread.h"
#include "core/platform/save_file_dialog.h"
#include "core/services/csv_export_service.h"
#include "core/services/service_registry.h"
#include "features/consumption/grids/week_day_grid.h"
#include "l10n/language_manager.h"
#include "services/api_service.h"
#include "services/month_totals_cache.h"

#include <QCoreApplication>

namespace {

// Monday first. The entries are only marked for translation here; dayLabels looks them up at each
// call, so the labels follow the active language.
const char* const kDayLabels[] = {
    QT_TRANSLATE_NOOP("WeekDayGrid", "Mon"), QT_TRANSLATE_NOOP("WeekDayGrid", "Tue"),
    QT_TRANSLATE_NOOP("WeekDayGrid", "Wed"), QT_TRANSLATE_NOOP("WeekDayGrid", "Thu"),
    QT_TRANSLATE_NOOP("WeekDayGrid", "Fri"), QT_TRANSLATE_NOOP("WeekDayGrid", "Sat"),
    QT_TRANSLATE_NOOP("WeekDayGrid", "Sun"),
};

QStringList dayLabels() {
    QStringList labels;
    for (const char* label : kDayLabels) {
        labels << QCoreApplication::translate("WeekDayGrid", label);
    }
    return labels;
}

}  // namespace

ConsumptionOverviewState::ConsumptionOverviewState(QObject* parent)
    : ConsumptionOverviewState(ServiceRegistry::instance().find<ApiService>(),
                               ServiceRegistry::instance().find<MonthTotalsCache>(), parent) {}

ConsumptionOverviewState::ConsumptionOverviewState(ApiService& api, MonthTotalsCache& monthTotals,
                                                   QObject* parent)
    : AnalysisViewState(api, monthTotals, parent) {
    // Besides the grid, this refreshes the summaries: rebuildDetail ends with detailChanged, which
    // makes QML read them again.
    connect(&LanguageManager::instance(), &LanguageManager::languageChanged, this,
            &ConsumptionOverviewState::rebuildDetail);
}

QString ConsumptionOverviewState::viewName() const {
    return QCoreApplication::translate("ConsumptionOverviewContent", "Consumption");
}

GridTable ConsumptionOverviewState::reportTable(const QString& itemName,
                                                const AnalysisGridTexts& texts) const {
    // Needs a loaded month. The unit comes from the month's totals while the cells come from its
    // weeks, so an ingredient without a total gets a grid with no unit.
    const ItemTotal* entry = findItemTotal(breakdown_->totals(), itemName);
    return buildWeekDayGrid(breakdown_->weeks(), itemName, texts, dayLabels(),
                            entry ? entry->unit() : std::nullopt);
}

QCoro::Task<> ConsumptionOverviewState::loadBreakdown(ViewLoad& load, int year, int month) {
    co_await load.run(api().getMonthlyBreakdown(year, month),
                      [this, year, month](MonthlyBreakdown breakdown) {
                          // The charts' document: the other views need not ask for this month again.
                          monthTotals().store(year, month, breakdown.totals());
                          // Must follow the store above, since the move empties the source, and
                          // precede both rebuilds, which read breakdown_.
                          breakdown_ = std::move(breakdown);
                          rebuildPanel();
                          rebuildDetail();
                      });
}

// A large month is millions of small blocks: they are freed on the reading thread.
ConsumptionOverviewState::~ConsumptionOverviewState() {
    // Has to happen in this class: once the base destructor runs, a virtual call no longer reaches
    // this override and breakdown_ is already gone.
    clearBreakdown();
}

void ConsumptionOverviewState::clearBreakdown() {
    // The exchange empties breakdown_ before the old value is handed over, so hasBreakdown() is
    // false at once, however long the freeing takes.
    ReadingThread::dispose(std::exchange(breakdown_, std::nullopt));
}

std::vector<IngredientEntry> ConsumptionOverviewState::entries() const {
    std::vector<IngredientEntry> entries;
    if (breakdown_) {
        entries.reserve(breakdown_->totals().size());
        for (const ItemTotal& total : breakdown_->totals()) {
            // The two empty fields are the status and the type count, which only the machine type
            // view fills.
            entries.push_back(
                {total.item_name(), total.quantity(), total.unit(), total.visit_count(), {}, {}});
        }
    }
    return entries;
}

QCoro::Task<bool> ConsumptionOverviewState::exportBreakdown(int month, int year) {
    co_return co_await CsvExportService::exportConsumptionOverview(
        ServiceRegistry::instance().find<SaveFileDialog>(), *breakdown_, month, year);
}

const ItemTotal* ConsumptionOverviewState::monthEntry() const {
    if (!breakdown_ || selectedItem().isEmpty()) {
        return nullptr;
    }
    return findItemTotal(breakdown_->totals(), selectedItem());
}

QString ConsumptionOverviewState::summaryQuantity() const {
    const ItemTotal* entry = monthEntry();
    // An ingredient without a month entry is formatted as a quantity of 0.0 with no unit.
    return formatQuantityString(entry ? entry->unit() : std::nullopt, entry ? entry->quantity() : 0.0);
}

QString ConsumptionOverviewState::summaryDetails() const {
    const ItemTotal* entry = monthEntry();
    IngredientEntry figures;
    if (entry) {
        figures = {entry->item_name(), entry->quantity(), entry->unit(), entry->visit_count(), {}, {}};
    }
    // Without an entry the panel's formatter gets default figures, so the summary still goes
    // through the same wording.
    return IngredientPanelModel::details(figures);
}

void ConsumptionOverviewState::rebuildDetail() {
    if (breakdown_ && !selectedItem().isEmpty()) {
        const ItemTotal* entry = monthEntry();
        grid_.setTable(buildWeekDayGrid(breakdown_->weeks(), selectedItem(), gridTexts(), dayLabels(),
                                        entry ? entry->unit() : std::nullopt));
    } else {
        grid_.setTable({});
    }
    // Sent also when the grid was just emptied, because hasWeeks and both summaries have no other
    // change signal.
    emit detailChanged();
}
