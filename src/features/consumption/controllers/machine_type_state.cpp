/*
 * Turns a month's breakdown by machine type into panel entries, a type-by-week grid and a
 * drill-down for a chosen cell. A load keeps the breakdown and then rebuilds panel and detail from
 * it. The selected ingredient is looked up in breakdown_ again at each use, so no pointer into an
 * old month is kept when a reload replaces it.
 */
#include "features/consumption/controllers/machine_type_state.h"

#include "core/async/reading_thread.h"
#include "core/platform/save_file_dialog.h"
#include "core/services/csv_export_service.h"
#include "core/services/service_registry.h"
#include "features/consumption/grids/type_week_grid.h"
#include "features/consumption/models/item_lookup.h"
#include "services/api_service.h"
#include "services/month_totals_cache.h"

#include <QCoreApplication>

namespace {

// Shared by entries() and selectedEntry(), so an ingredient's panel row and its selected figures
// agree.
IngredientEntry entryOf(const ItemMachineBreakdown& item) {
    return {item.item_name(),   item.quantity(), item.unit(),
            item.visit_count(), item.status(),   MachineTypeState::typeCount(item.machine_types().size())};
}

}  // namespace

MachineTypeState::MachineTypeState(QObject* parent) : WeekGridViewState(parent) {}

MachineTypeState::MachineTypeState(ApiService& api, MonthTotalsCache& monthTotals, QObject* parent)
    : WeekGridViewState(api, monthTotals, parent) {}

QString MachineTypeState::viewName() const {
    return QCoreApplication::translate("ByMachineTypeContent", "Analysis by Machine Type");
}

QString MachineTypeState::typeCount(std::size_t count) {
    // A count of 1 gives " · 1 type" and 3 gives " · 3 types"; the "s" starts at 2, so 0 also goes
    // without it.
    return QStringLiteral(" · %1 type%2").arg(count).arg(count >= 2 ? QStringLiteral("s") : QString());
}

QCoro::Task<> MachineTypeState::loadBreakdown(ViewLoad& load, int year, int month) {
    co_await load.run(api().getMonthlyBreakdownByMachineType(year, month),
                      [this](MonthlyMachineBreakdown breakdown) {
                          // Comes before the rebuilds, because entries() and
                          // selectedItemBreakdown() read breakdown_.
                          breakdown_ = std::move(breakdown);
                          rebuildPanel();
                          rebuildDetail();
                      });
}

// A large month is millions of small blocks: they are freed on the reading thread.
MachineTypeState::~MachineTypeState() {
    // The base destructor could no longer reach this override, so the breakdown is handed over
    // here.
    clearBreakdown();
}

void MachineTypeState::clearBreakdown() {
    // Leaves breakdown_ empty first, so nothing can read the month while it is being freed.
    ReadingThread::dispose(std::exchange(breakdown_, std::nullopt));
}

std::vector<IngredientEntry> MachineTypeState::entries() const {
    std::vector<IngredientEntry> entries;
    if (breakdown_) {
        entries.reserve(breakdown_->items().size());
        for (const ItemMachineBreakdown& item : breakdown_->items()) {
            entries.push_back(entryOf(item));
        }
    }
    return entries;
}

QCoro::Task<bool> MachineTypeState::exportBreakdown(int month, int year) {
    co_return co_await CsvExportService::exportByMachineType(
        ServiceRegistry::instance().find<SaveFileDialog>(), *breakdown_, month, year);
}

const ItemMachineBreakdown* MachineTypeState::selectedItemBreakdown() const {
    return breakdown_ && !selectedItem().isEmpty() ? findItemNamed(breakdown_->items(), selectedItem())
                                                   : nullptr;
}

std::optional<IngredientEntry> MachineTypeState::selectedEntry() const {
    const ItemMachineBreakdown* item = selectedItemBreakdown();
    // Returns a copy of the figures, or none when the month does not list the selection.
    return item ? std::optional(entryOf(*item)) : std::nullopt;
}

GridTable MachineTypeState::buildGrid(const std::optional<ChosenCell>& chosen,
                                      const AnalysisGridTexts& texts) const {
    // Needs a loaded month that lists the selection, as the lookup's result is dereferenced
    // directly; selectedEntry() has a value in exactly that case.
    return buildTypeWeekGrid(*selectedItemBreakdown(), chosen, texts);
}

GridTable MachineTypeState::reportTable(const QString& itemName, const AnalysisGridTexts& texts) const {
    // Goes by the given name, not the selection, so a report can cover ingredients that are not
    // selected. The month must be loaded; an unlisted name gives an empty table.
    const ItemMachineBreakdown* item = findItemNamed(breakdown_->items(), itemName);
    return item ? buildTypeWeekGrid(*item, std::nullopt, texts) : GridTable{};
}

std::optional<MachinesDrillDown> MachineTypeState::buildDrillDown(const ChosenCell& chosen,
                                                                  const DrillDownTexts& texts) const {
    // Same precondition as buildGrid: the selection must be found in the loaded month.
    return buildMachinesDrillDown(*selectedItemBreakdown(), chosen, texts);
}
