/*
 * Runs one analysis view: it loads a month through its source, groups the entries into the panel,
 * and derives the detail (summary, grid, machines) from the selected ingredient and the chosen
 * figure. Selection, filter, language and newly loaded documents all lead to rebuildDetail(),
 * which makes the whole detail anew from that state, so its parts agree with each other. What
 * differs between views is left to the source, whose month may be read only while it is loaded.
 */
#include "features/consumption/states/analysis_view_state.h"

#include "core/utils/quantity_formatter.h"
#include "features/consumption/states/analysis_services.h"
#include "features/consumption/states/reference_data.h"
#include "l10n/language_manager.h"
#include "services/api_service.h"
#include "services/month_source.h"

#include <QCoreApplication>
#include <QVariantMap>

namespace {

// The grids' words in the active language.
AnalysisGridTexts gridTexts() {
    return {LanguageManager::instance().weekPrefix(), QCoreApplication::translate("AnalysisGrid", "Total"),
            QCoreApplication::translate("AnalysisGrid", "Visits")};
}

}  // namespace

std::optional<MachinesDrillDown> AnalysisSource::drillDown(const QString&, const ChosenCell&,
                                                           const DrillDownTexts&) const {
    return std::nullopt;
}

AnalysisViewState::AnalysisViewState(const ViewDescription& description,
                                     std::unique_ptr<AnalysisSource> source, AnalysisServices& services,
                                     MonthChoice& chosenMonth, QObject* parent)
    : AnalysisViewState(description, std::move(source), parent) {
    // Set only after the other constructor has run, when the source and the connections are in
    // place.
    setServices(&services);
    setChosenMonth(&chosenMonth);
}

AnalysisViewState::AnalysisViewState(const ViewDescription& description,
                                     std::unique_ptr<AnalysisSource> source, QObject* parent)
    : MonthViewState(description, parent), source_(std::move(source)) {
    // A bar of the chart chooses its month for every view.
    connect(&trend_, &IngredientTrend::monthChosen, this, [this](int year, int month) {
        // Without a shared month choice, a click on the chart does nothing.
        if (chosenMonth()) {
            chosenMonth()->choose(Period{year, month});
        }
    });
    connect(&panel_, &IngredientPanelModel::countChanged, this, &AnalysisViewState::contentStateChanged);
    connect(&panel_, &IngredientPanelModel::filterTextChanged, this, &AnalysisViewState::filterTextChanged);
    // The grid's words are fixed when it is built, so a new language needs a new grid.
    connect(&LanguageManager::instance(), &LanguageManager::languageChanged, this,
            &AnalysisViewState::rebuildDetail);
}

AnalysisViewState::~AnalysisViewState() = default;

void AnalysisViewState::servicesGiven() {
    trend_.setSource(services()->months());
}

// Neither task is awaited, so both loads run side by side. They may finish in either order, as
// each rebuilds the panel when it arrives.
void AnalysisViewState::start() {
    loadItemsAndCategories();
    loadData();
}

void AnalysisViewState::setInitialItem(const QString& itemName) {
    if (initialItem_ != itemName) {
        initialItem_ = itemName;
        emit initialItemChanged();
    }
}

AnalysisViewState::ContentState AnalysisViewState::contentState() const {
    // A kept copy shows while the back office is asked again.
    const bool keptShows = source_->isLoaded() && load()->isLoading();
    if (const std::optional<ContentState> state = loadContentState(source_->showsErrorCard());
        state && !keptShows) {
        return *state;
    }
    // A filter that hides every ingredient still leaves the month's data on screen.
    return source_->isLoaded() && !panel_.sections().empty() ? ContentState::Data : ContentState::NoData;
}

// Empties the view before asking, so that no figure of the previous month stays under the new one.
// The source is cleared first, because the panel and the detail are rebuilt from it.
QCoro::Task<> AnalysisViewState::loadData() {
    trend_.reset();
    source_->clear();
    setSelectedItem(std::nullopt);
    rebuildPanel();
    emit contentStateChanged();
    if (!services()) {
        co_return;
    }
    // The period is copied before the task suspends. The refresh mark is taken and cleared in one
    // step, so it counts for one load only; without services it stays set for the next.
    const Period shown = period();
    const bool refresh = std::exchange(refreshing_, false);
    co_await source_->load(*load(), services()->months(), shown.year, shown.month, refresh,
                           [this](bool replacing) { monthLoaded(replacing); });
}

void AnalysisViewState::monthLoaded(bool replacing) {
    rebuildPanel();
    emit freshnessChanged();
    if (replacing) {
        // The same month, fresher: what the user chose on the kept copy stays chosen where it still is.
        if (selectedItem() && !panel_.isShown(*selectedItem())) {
            setSelectedItem(std::nullopt);
        } else {
            // Rebuilt directly and not through setSelectedItem(), which would drop the chosen
            // figure.
            rebuildDetail();
        }
        return;
    }
    rebuildDetail();
    // Once only: a later month keeps the user's own choice.
    if (!initialItem_.isEmpty()) {
        // The name is used up even when the panel does not show it.
        const QString itemName = std::exchange(initialItem_, QString());
        if (panel_.isShown(itemName)) {
            setSelectedItem(itemName);
        }
    }
}

// Drops the month at its source and marks the next load, so that no kept copy shows before the
// answer.
void AnalysisViewState::requestRefresh() {
    if (services()) {
        services()->months().drop(period().year, period().month);
    }
    refreshing_ = true;
    loadData();
}

// Unlike start(), one load after the other, finished only when both are, for a caller that needs
// the complete view.
QCoro::Task<> AnalysisViewState::loadWhole() {
    co_await loadItemsAndCategories();
    co_await loadData();
}

QCoro::Task<> AnalysisViewState::loadItemsAndCategories() {
    // Names and categories that arrive after the month regroup the entries already shown.
    return loadReferenceData(*this, reference_, [this] { rebuildPanel(); });
}

void AnalysisViewState::rebuildPanel() {
    // The source's entries may be read only while it is loaded; otherwise the panel is given an
    // empty list.
    panel_.setSections(
        buildLeftPanel(source_->isLoaded() ? source_->entries() : std::vector<IngredientEntry>{},
                       reference_.itemsByName, reference_.categories));
}

void AnalysisViewState::setFilterText(const QString& text) {
    panel_.setFilterText(text);
    // An ingredient the filter hides cannot stay selected, or the detail would show something the
    // panel does not.
    if (selectedItem() && !panel_.isShown(*selectedItem())) {
        setSelectedItem(std::nullopt);
    }
}

void AnalysisViewState::select(const QString& itemName) {
    setSelectedItem(itemName);
}

void AnalysisViewState::setSelectedItem(const std::optional<QString>& name) {
    const bool changes = selectedItem() != name;
    panel_.setSelectedItem(name);
    // A chosen figure belongs to the grid it was clicked in, so it goes even when the same
    // ingredient is selected again. It must go before the detail is rebuilt, or the new grid would
    // be asked for with the old choice.
    chosen_.reset();
    rebuildDetail();
    // After the view's own detail: the chart never delays it.
    trend_.show(name, period().year, period().month);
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
    // Week columns start at 1, so column 1 is weeks[0]. With five weeks, columns 1 to 5 pass the
    // check above and column 6 is refused.
    const ChosenCell cell{gridRow.key, table.weeks[static_cast<std::size_t>(column - 1)]};
    // A second click on the same figure takes the choice back.
    if (chosen_ == cell) {
        chosen_.reset();
    } else {
        chosen_ = cell;
    }
    rebuildDetail();
}

// Everything hangs on the summary: without one the grid is empty and there is no drill-down, even
// if a figure is still chosen. The signal comes last, so that whoever reads on it finds all parts
// already renewed.
void AnalysisViewState::rebuildDetail() {
    summary_ = selectedItem() && source_->isLoaded() ? source_->summary(*selectedItem()) : std::nullopt;
    const AnalysisGridTexts texts = gridTexts();
    grid_.setTable(summary_ ? source_->grid(*selectedItem(), chosen_, texts) : GridTable{});
    drillDown_.reset();
    if (summary_ && chosen_) {
        drillDown_ =
            source_->drillDown(*selectedItem(), *chosen_, {texts.weekPrefix, texts.visits.toLower()});
    }
    machines_.setCards(drillDown_ ? drillDown_->machines : std::vector<MachineCard>{});
    chips_.setChips(drillDown_ ? drillDown_->chips : std::nullopt);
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

// The head and the ingredients' figures are texts of the active language, made here; the grids, the
// bulk of a large month, are made with the report.
std::function<MonthReport()> AnalysisViewState::reportMaker() const {
    MonthReport report = reportHead(QCoreApplication::translate("AnalysisView", "No data for this period"));
    for (const CategorySection& section : panel_.sections()) {
        for (const IngredientEntry& entry : section.items) {
            const FormattedQuantity quantity = formatQuantityWithUnit(entry.unit, entry.quantity);
            // The table is left empty and filled by the function returned below.
            report.sections.push_back({entry.item_name,
                                       quantity.number + u' ' + quantity.unit,
                                       IngredientPanelModel::details(entry),
                                       {}});
        }
    }
    // The function holds only values, the head and the source's grid maker, and nothing of this
    // object, so it can run on another thread while the view moves on to another month. The month
    // must be loaded when it is made. Each call fills its own copy of the head.
    return [head = std::move(report), makeGrid = source_->reportGridMaker(gridTexts())] {
        MonthReport made = head;
        for (ReportSection& section : made.sections) {
            section.table = makeGrid(section.itemName);
        }
        return made;
    };
}
