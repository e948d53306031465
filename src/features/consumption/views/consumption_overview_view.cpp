/*
 * Turns a month's breakdown into the overview's ingredient list, its summary, the grid of weeks
 * and days, and the rows of the CSV. Totals exist for the month, each week and each day, and
 * findItemTotal() links the three levels by ingredient name. The screen's grid and the report's
 * both go through overviewGrid(), so they are built by the same rules. The state class adds only
 * the view's description and its source to what AnalysisViewState does.
 */
#include "features/consumption/views/consumption_overview_view.h"

#include "core/services/csv_export_service.h"
#include "features/consumption/grids/week_day_grid.h"
#include "services/month_source.h"

#include <QCoreApplication>

namespace {

// QT_TRANSLATE_NOOP only marks the texts for lupdate and leaves them in English; dayLabels()
// translates them when called, as no translation may be loaded yet when this array is set up.
// Monday comes first, and the labels are passed on in this order.
const char* const kDayLabels[] = {
    QT_TRANSLATE_NOOP("WeekDayGrid", "Mon"), QT_TRANSLATE_NOOP("WeekDayGrid", "Tue"),
    QT_TRANSLATE_NOOP("WeekDayGrid", "Wed"), QT_TRANSLATE_NOOP("WeekDayGrid", "Thu"),
    QT_TRANSLATE_NOOP("WeekDayGrid", "Fri"), QT_TRANSLATE_NOOP("WeekDayGrid", "Sat"),
    QT_TRANSLATE_NOOP("WeekDayGrid", "Sun"),
};

// The context given here has to be the one in the marks above, or the lookup finds nothing and the
// English text is returned.
QStringList dayLabels() {
    QStringList labels;
    for (const char* label : kDayLabels) {
        labels << QCoreApplication::translate("WeekDayGrid", label);
    }
    return labels;
}

IngredientEntry entryOf(const ItemTotal& total) {
    return {total.item_name(), total.quantity(), total.unit(), total.visit_count(), {}, {}};
}

// None when the month lists no week.
GridTable overviewGrid(const MonthlyBreakdown& month, const QString& itemName, const AnalysisGridTexts& texts,
                       const QStringList& dayLabels) {
    if (month.weeks().empty()) {
        return {};
    }
    // The unit is taken from the month's total. An ingredient without one has no unit, but its
    // grid is still built.
    const ItemTotal* total = findItemTotal(month.totals(), itemName);
    return buildWeekDayGrid(month.weeks(), itemName, texts, dayLabels, total ? total->unit() : std::nullopt);
}

// One row shape for all three levels; only the period differs: "TOTAL", a week such as "W12", or a
// day's date. The category cell is left empty, and a missing unit becomes an empty text.
CsvRow overviewRow(const ItemTotal& figures, const QString& period) {
    return {QString(),
            figures.item_name(),
            period,
            CsvExportService::round2(figures.quantity()),
            figures.unit().value_or(QString()),
            figures.visit_count()};
}

}  // namespace

CsvTable consumptionOverviewTable(const MonthlyBreakdown& breakdown) {
    CsvTable table{{QStringLiteral("Category"), QStringLiteral("Item"), QStringLiteral("Week"),
                    QStringLiteral("Quantity"), QStringLiteral("Unit"), QStringLiteral("Visits")}};
    // The month's totals decide which ingredients appear and in what order. One refilled on two
    // days of week 12 gives four rows: "TOTAL", "W12" and the two dates.
    for (const ItemTotal& month : breakdown.totals()) {
        table.push_back(overviewRow(month, QStringLiteral("TOTAL")));
        for (const WeekBreakdown& week : breakdown.weeks()) {
            const ItemTotal* weekFigures = findItemTotal(week.totals(), month.item_name());
            if (!weekFigures) {
                continue;  // the week's days go with it
            }
            table.push_back(overviewRow(*weekFigures, u'W' + QString::number(week.week())));
            for (const DayBreakdown& day : week.days()) {
                // A day that does not list the ingredient gets no row, rather than one with zero.
                if (const ItemTotal* dayFigures = findItemTotal(day.totals(), month.item_name())) {
                    table.push_back(overviewRow(*dayFigures, CsvExportService::formatDate(day.date())));
                }
            }
        }
    }
    return table;
}

TypedTable consumptionOverviewTypedTable(const MonthlyBreakdown& breakdown) {
    using enum ColumnType;
    // One type per column, matched by position to the six headings above.
    return {consumptionOverviewTable(breakdown), {text, text, date, number, text, number}};
}

std::vector<IngredientEntry> ConsumptionOverviewSource::entries() const {
    std::vector<IngredientEntry> entries;
    entries.reserve(document().totals().size());
    for (const ItemTotal& total : document().totals()) {
        entries.push_back(entryOf(total));
    }
    return entries;
}

std::optional<IngredientEntry> ConsumptionOverviewSource::summary(const QString& itemName) const {
    const ItemTotal* total = findItemTotal(document().totals(), itemName);
    // Both branches give an entry, so the result is never empty here; an unlisted name comes back
    // with quantity 0, no unit and no visits.
    return total ? entryOf(*total) : IngredientEntry{itemName, 0.0, std::nullopt, 0, {}, {}};
}

GridTable ConsumptionOverviewSource::grid(const QString& itemName,
                                          const std::optional<ChosenCell>& /*chosen*/,
                                          const AnalysisGridTexts& texts) const {
    return overviewGrid(document(), itemName, texts, dayLabels());
}

// The days' names are translated here, on the window's thread.
AnalysisSource::ReportGridMaker ConsumptionOverviewSource::reportGridMaker(
    const AnalysisGridTexts& texts) const {
    // Everything is captured by value and the source itself is not, so the maker can run later,
    // and once per ingredient, without reading the source's members. The day names are translated
    // once for all the grids it makes.
    return [month = sharedDocument(), texts, days = dayLabels()](const QString& itemName) {
        return overviewGrid(*month, itemName, texts, days);
    };
}

void ConsumptionOverviewSource::keep(MonthSource& months, int year, int month,
                                     const MonthlyBreakdown& document) {
    months.rememberTotals(year, month, document.totals());
}

const ViewDescription& consumptionOverviewView() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid. Title and subtitle are only marked for translation, under the context "Views", so
    // whoever shows them has to translate them.
    static const ViewDescription description{
        .name = QStringLiteral("consumption"),
        .title = QT_TRANSLATE_NOOP("Views", "Consumption"),
        .cardSubtitle = QT_TRANSLATE_NOOP("Views", "Overview"),
        .symbol = QStringLiteral("barChart"),
        .accent = QColor(0x21, 0x96, 0xF3),
        .content = QStringLiteral("ConsumptionOverviewContent"),
        .fileNamePrefix = QStringLiteral("consumption_"),
        .exports = ViewDescription::csv | ViewDescription::pdf | ViewDescription::xlsx,
        .commandName = QStringLiteral("consumption"),
        .commandHelp = QStringLiteral("the consumption overview"),
        .create = ViewDescription::creating<ConsumptionOverviewState>(),
    };
    return description;
}

// Both constructors hand the base the same description and a new ConsumptionOverviewSource, which
// the base then owns; breakdown() relies on that type.
ConsumptionOverviewState::ConsumptionOverviewState(QObject* parent)
    : AnalysisViewState(consumptionOverviewView(), std::make_unique<ConsumptionOverviewSource>(), parent) {}

ConsumptionOverviewState::ConsumptionOverviewState(AnalysisServices& services, MonthChoice& chosenMonth,
                                                   QObject* parent)
    : AnalysisViewState(consumptionOverviewView(), std::make_unique<ConsumptionOverviewSource>(), services,
                        chosenMonth, parent) {}

const MonthlyBreakdown* ConsumptionOverviewState::breakdown() const {
    // The cast is unchecked: it holds because both constructors pass a ConsumptionOverviewSource,
    // and would be undefined with another kind of source. Until a month is loaded, the source's
    // breakdown() gives null.
    return static_cast<const ConsumptionOverviewSource&>(source()).breakdown();
}
