/*
 * Holds one month's breakdown by operator and answers the questions the shared week-grid base asks
 * about it: the entries, the grid, the machines behind a figure, the report tables and the export.
 * A finished load stores the breakdown, then has the panel and the detail rebuilt from it.
 * Everything else reads that one optional, so the export, the report and the grid may be asked for
 * only while it is filled.
 */
#include "features/consumption/controllers/operator_state.h"

#include "core/async/reading_thread.h"
#include "core/platform/save_file_dialog.h"
#include "core/services/csv_export_service.h"
#include "core/services/service_registry.h"
#include "features/consumption/grids/operator_week_grid.h"
#include "features/consumption/models/item_lookup.h"
#include "services/api_service.h"
#include "services/month_totals_cache.h"

#include <QCoreApplication>

namespace {

IngredientEntry entryOf(const ItemOperatorBreakdown& item) {
    return {item.item_name(),   item.quantity(), item.unit(),
            item.visit_count(), item.status(),   OperatorState::operatorCount(distinctOperatorCount(item))};
}

// No operator in any week: nothing to tabulate.
GridTable gridOf(const ItemOperatorBreakdown& item, const std::optional<ChosenCell>& chosen,
                 const AnalysisGridTexts& texts) {
    return distinctOperatorCount(item) == 0 ? GridTable{} : buildOperatorWeekGrid(item, chosen, texts);
}

}  // namespace

OperatorState::OperatorState(QObject* parent) : WeekGridViewState(parent) {}

OperatorState::OperatorState(ApiService& api, MonthTotalsCache& monthTotals, QObject* parent)
    : WeekGridViewState(api, monthTotals, parent) {}

QString OperatorState::viewName() const {
    return QCoreApplication::translate("ByOperatorContent", "Analysis by Operator");
}

QString OperatorState::operatorCount(std::size_t count) {
    return QStringLiteral(" · %1 op.").arg(count);
}

QCoro::Task<> OperatorState::loadBreakdown(ViewLoad& load, int year, int month) {
    co_await load.run(api().getMonthlyBreakdownByOperator(year, month),
                      [this](MonthlyOperatorBreakdown breakdown) {
                          // Stored before the rebuilds: rebuildDetail() comes back to it through
                          // selectedEntry() and buildGrid(), and would otherwise show the month
                          // held before.
                          breakdown_ = std::move(breakdown);
                          rebuildPanel();
                          rebuildDetail();
                      });
}

// A large month is millions of small blocks: they are freed on the reading thread.
OperatorState::~OperatorState() {
    // The call belongs in this destructor: by the time the base's runs, breakdown_ is destroyed
    // and a virtual call no longer reaches this class.
    clearBreakdown();
}

void OperatorState::clearBreakdown() {
    // The exchange leaves breakdown_ empty at once, so hasBreakdown() is false from here on; an
    // optional that is only moved from would still count as filled.
    ReadingThread::dispose(std::exchange(breakdown_, std::nullopt));
}

std::vector<IngredientEntry> OperatorState::entries() const {
    std::vector<IngredientEntry> entries;
    if (breakdown_) {
        entries.reserve(breakdown_->items().size());
        for (const ItemOperatorBreakdown& item : breakdown_->items()) {
            entries.push_back(entryOf(item));
        }
    }
    return entries;
}

QCoro::Task<bool> OperatorState::exportBreakdown(int month, int year) {
    // Needs a loaded month: breakdown_ is dereferenced without a check.
    co_return co_await CsvExportService::exportByOperator(ServiceRegistry::instance().find<SaveFileDialog>(),
                                                          *breakdown_, month, year);
}

const ItemOperatorBreakdown* OperatorState::selectedItemBreakdown() const {
    // Null when no month is loaded, when nothing is selected, or when the month lacks the selected
    // ingredient. The pointer leads into breakdown_, so it must not be kept across a load or a
    // clear.
    return breakdown_ && !selectedItem().isEmpty() ? findItemNamed(breakdown_->items(), selectedItem())
                                                   : nullptr;
}

std::optional<IngredientEntry> OperatorState::selectedEntry() const {
    const ItemOperatorBreakdown* item = selectedItemBreakdown();
    return item ? std::optional(entryOf(*item)) : std::nullopt;
}

GridTable OperatorState::buildGrid(const std::optional<ChosenCell>& chosen,
                                   const AnalysisGridTexts& texts) const {
    // The dereference relies on rebuildDetail(), which asks for a grid only after selectedEntry()
    // gave a value, and that takes the same non-null item.
    return gridOf(*selectedItemBreakdown(), chosen, texts);
}

GridTable OperatorState::reportTable(const QString& itemName, const AnalysisGridTexts& texts) const {
    // Goes by the given name and not by the selection, so tables can be made for ingredients that
    // are not on screen; no cell is chosen in them.
    const ItemOperatorBreakdown* item = findItemNamed(breakdown_->items(), itemName);
    return item ? gridOf(*item, std::nullopt, texts) : GridTable{};
}

std::optional<MachinesDrillDown> OperatorState::buildDrillDown(const ChosenCell& chosen,
                                                               const DrillDownTexts& texts) const {
    return buildMachinesDrillDown(*selectedItemBreakdown(), chosen, texts);
}
