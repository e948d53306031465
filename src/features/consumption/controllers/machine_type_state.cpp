#include "features/consumption/controllers/machine_type_state.h"

#include "core/platform/save_file_dialog.h"
#include "core/services/csv_export_service.h"
#include "core/services/service_registry.h"
#include "core/utils/quantity_formatter.h"
#include "l10n/language_manager.h"
#include "services/api_service.h"

#include <QVariantMap>
#include <algorithm>

namespace {

QVariantMap chip(const ThresholdChip& chip) {
    return {{QStringLiteral("text"), chip.text},
            {QStringLiteral("color"), chip.color},
            {QStringLiteral("background"), chip.background}};
}

}  // namespace

MachineTypeState::MachineTypeState(QObject* parent) : AnalysisViewState(parent) {
    connect(&LanguageManager::instance(), &LanguageManager::languageChanged, this,
            &MachineTypeState::rebuildDetail);
}

QString MachineTypeState::typeCount(std::size_t count) {
    return QStringLiteral(" · %1 type%2").arg(count).arg(count >= 2 ? QStringLiteral("s") : QString());
}

QCoro::Task<> MachineTypeState::loadBreakdown(ViewLoad& load, int year, int month) {
    co_await load.run(api().getMonthlyBreakdownByMachineType(year, month),
                      [this](MonthlyMachineBreakdown breakdown) {
                          breakdown_ = std::move(breakdown);
                          rebuildPanel();
                          rebuildDetail();
                      });
}

void MachineTypeState::clearBreakdown() {
    breakdown_.reset();
}

std::vector<IngredientEntry> MachineTypeState::entries() const {
    std::vector<IngredientEntry> entries;
    if (breakdown_) {
        entries.reserve(breakdown_->items().size());
        for (const ItemMachineBreakdown& item : breakdown_->items()) {
            entries.push_back({item.item_name(), item.quantity(), item.unit(), item.visit_count(),
                               item.status(), typeCount(item.machine_types().size())});
        }
    }
    return entries;
}

QCoro::Task<bool> MachineTypeState::exportBreakdown(int month, int year) {
    co_return co_await CsvExportService::exportByMachineType(
        ServiceRegistry::instance().find<SaveFileDialog>(), *breakdown_, month, year);
}

void MachineTypeState::selectionChanged() {
    chosen_.reset();
    rebuildDetail();
}

const ItemMachineBreakdown* MachineTypeState::selectedEntry() const {
    if (!breakdown_ || selectedItem().isEmpty()) {
        return nullptr;
    }
    const auto& items = breakdown_->items();
    const auto found = std::find_if(items.begin(), items.end(), [&](const ItemMachineBreakdown& i) {
        return i.item_name() == selectedItem();
    });
    return found == items.end() ? nullptr : &*found;
}

QString MachineTypeState::summaryQuantity() const {
    const ItemMachineBreakdown* item = selectedEntry();
    return item ? formatQuantityString(item->unit(), item->quantity()) : QString();
}

QString MachineTypeState::summaryDetails() const {
    const ItemMachineBreakdown* item = selectedEntry();
    if (!item) {
        return QString();
    }
    return IngredientPanelModel::details({item->item_name(), item->quantity(), item->unit(),
                                          item->visit_count(), item->status(),
                                          typeCount(item->machine_types().size())});
}

int MachineTypeState::summaryMarkerCount() const {
    const ItemMachineBreakdown* item = selectedEntry();
    return item ? buildStatusDots(item->status()).count : 0;
}

QColor MachineTypeState::summaryMarkerColor() const {
    const ItemMachineBreakdown* item = selectedEntry();
    return item ? buildStatusDots(item->status()).color : QColor();
}

QVariantList MachineTypeState::chips() const {
    if (!drillDown_ || !drillDown_->chips) {
        return {};
    }
    return {chip(drillDown_->chips->elevated), chip(drillDown_->chips->critical)};
}

void MachineTypeState::chooseCell(int row, int column) {
    const ItemMachineBreakdown* item = selectedEntry();
    if (!item) {
        return;
    }
    const std::vector<std::int64_t> weeks = typeWeekColumns(*item);
    const auto& types = item->machine_types();
    // Row 0 is the header and column 0 the labels.
    if (row < 1 || row > static_cast<int>(types.size()) || column < 1 ||
        column > static_cast<int>(weeks.size())) {
        return;
    }
    if (!grid_.table()
             .rows[static_cast<std::size_t>(row)]
             .cells[static_cast<std::size_t>(column)]
             .clickable) {
        return;  // no figure there
    }
    const ChosenCell cell{types[static_cast<std::size_t>(row - 1)].machine_type(),
                          weeks[static_cast<std::size_t>(column - 1)]};
    if (chosen_ == cell) {
        chosen_.reset();
    } else {
        chosen_ = cell;
    }
    rebuildDetail();
}

void MachineTypeState::rebuildDetail() {
    const ItemMachineBreakdown* item = selectedEntry();
    const AnalysisGridTexts texts = gridTexts();
    grid_.setTable(item ? buildTypeWeekGrid(*item, chosen_, texts) : GridTable{});
    drillDown_.reset();
    if (item && chosen_) {
        drillDown_ = buildMachinesDrillDown(*item, *chosen_, texts.weekPrefix, texts.visits.toLower());
    }
    machines_.setCards(drillDown_ ? drillDown_->machines : std::vector<MachineCard>{});
    emit detailChanged();
}
