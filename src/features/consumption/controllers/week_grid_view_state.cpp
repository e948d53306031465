/*
 * Turns the selected ingredient and the clicked figure into the summary, the grid and the machine
 * cards that the view binds to. Clicks, selection changes and language changes all end in
 * rebuildDetail(), which recomputes everything through the subclass's overrides and announces it
 * with a single signal. The chosen cell outlives a rebuild; a second click on it or a change of
 * selection drops it.
 */
#include "features/consumption/controllers/week_grid_view_state.h"

#include "core/services/service_registry.h"
#include "core/utils/quantity_formatter.h"
#include "l10n/language_manager.h"
#include "services/api_service.h"
#include "services/month_totals_cache.h"

#include <QVariantMap>

namespace {

QVariantMap chip(const ThresholdChip& chip) {
    return {{QStringLiteral("text"), chip.text},
            {QStringLiteral("color"), chip.color},
            {QStringLiteral("background"), chip.background}};
}

}  // namespace

WeekGridViewState::WeekGridViewState(QObject* parent)
    : WeekGridViewState(ServiceRegistry::instance().find<ApiService>(),
                        ServiceRegistry::instance().find<MonthTotalsCache>(), parent) {}

WeekGridViewState::WeekGridViewState(ApiService& api, MonthTotalsCache& monthTotals, QObject* parent)
    : AnalysisViewState(api, monthTotals, parent) {
    // The grid and the drill-down carry finished texts, so a new language means building them
    // again. The other constructor delegates to this one and gets the connection too.
    connect(&LanguageManager::instance(), &LanguageManager::languageChanged, this,
            &WeekGridViewState::rebuildDetail);
}

QString WeekGridViewState::summaryQuantity() const {
    return summary_ ? formatQuantityString(summary_->unit, summary_->quantity) : QString();
}

QString WeekGridViewState::summaryDetails() const {
    return summary_ ? IngredientPanelModel::details(*summary_) : QString();
}

int WeekGridViewState::summaryMarkerCount() const {
    return summary_ ? buildStatusDots(summary_->status).count : 0;
}

QColor WeekGridViewState::summaryMarkerColor() const {
    return summary_ ? buildStatusDots(summary_->status).color : QColor();
}

QVariantList WeekGridViewState::chips() const {
    if (!drillDown_ || !drillDown_->chips) {
        return {};
    }
    return {chip(drillDown_->chips->elevated), chip(drillDown_->chips->critical)};
}

void WeekGridViewState::chooseCell(int row, int column) {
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
    // The weeks have no entry for the label column, hence the shift: column 3 is weeks[2]. The
    // cell is kept by row key and week rather than by position, so it still names the same figure
    // if a rebuild moves the rows.
    const ChosenCell cell{gridRow.key, table.weeks[static_cast<std::size_t>(column - 1)]};
    if (chosen_ == cell) {
        chosen_.reset();
    } else {
        chosen_ = cell;
    }
    rebuildDetail();
}

void WeekGridViewState::selectionChanged() {
    // The chosen cell belongs to the grid of the ingredient selected before.
    chosen_.reset();
    rebuildDetail();
}

void WeekGridViewState::rebuildDetail() {
    // The summary comes first because it guards the rest: buildGrid() and buildDrillDown() may
    // assume that the selected ingredient was found.
    summary_ = selectedEntry();
    const AnalysisGridTexts texts = gridTexts();
    grid_.setTable(summary_ ? buildGrid(chosen_, texts) : GridTable{});
    drillDown_.reset();
    if (summary_ && chosen_) {
        drillDown_ = buildDrillDown(*chosen_, {texts.weekPrefix, texts.visits.toLower()});
    }
    machines_.setCards(drillDown_ ? drillDown_->machines : std::vector<MachineCard>{});
    // Emitted last, so that bindings read a summary, grid and cards that belong together.
    emit detailChanged();
}
