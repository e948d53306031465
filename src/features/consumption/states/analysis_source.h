#pragma once

#include "core/csv/csv_table.h"
#include "core/xlsx/typed_table.h"
#include "features/consumption/grids/grid_table.h"
#include "features/consumption/grids/machines_drill_down.h"
#include "features/consumption/grids/week_grid.h"
#include "features/consumption/panel/ingredient_entry.h"
#include "features/consumption/states/view_load.h"

#include <QCoroTask>
#include <QDateTime>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

class MonthSource;

// What makes one analysis view different from the others: the month's document it asks for, and how
// that document becomes panel entries, a summary, a grid, a drill-down and an export table.
// Everything else a view does (period, load, selection, filter, trend, detail, exports, messages) is
// AnalysisViewState's. A source is owned by its state and never seen by QML, so it need not be a
// QObject, and the view's breakdown can keep its own type.
class AnalysisSource {
public:
    virtual ~AnalysisSource() = default;

    // Whether a failure that is not a connection failure gets the error card; otherwise the
    // connection page shows every failure.
    virtual bool showsErrorCard() const = 0;

    // How old the month shown is: a kept copy (keptAt) shown while the back office is asked again
    // (updating), or because it could not be reached (offline); nothing for a fresh answer.
    struct Freshness {
        std::optional<QDateTime> keptAt;
        bool offline = false;
        bool updating = false;
    };

    // Asks for the month through `load`; while this is the current load, keeps each document it gets
    // (a kept copy first, then the answer) and calls `loaded`, `replacing` when the answer takes the
    // place of a copy of the same month. A month left without anything to show is cleared, and
    // `loaded` called too. With `refresh`, no kept copy shows first.
    virtual QCoro::Task<> load(ViewLoad& load, MonthSource& months, int year, int month, bool refresh,
                               std::function<void(bool replacing)> loaded) = 0;
    virtual Freshness freshness() const = 0;
    virtual void clear() = 0;
    virtual bool isLoaded() const = 0;

    // The rest reads the loaded month: only while isLoaded().

    // The panel's entries, in the document's order.
    virtual std::vector<IngredientEntry> entries() const = 0;
    // What the detail's summary shows for the ingredient; none when the view shows "No data for this
    // period" instead.
    virtual std::optional<IngredientEntry> summary(const QString& itemName) const = 0;
    // The ingredient's grid, with the chosen figure; empty when there is nothing to tabulate.
    virtual GridTable grid(const QString& itemName, const std::optional<ChosenCell>& chosen,
                           const AnalysisGridTexts& texts) const = 0;
    // The machines behind a chosen figure; none where the view has no figure to choose.
    virtual std::optional<MachinesDrillDown> drillDown(const QString& itemName, const ChosenCell& chosen,
                                                       const DrillDownTexts& texts) const;

    // The loaded month as the export's rows, typed, and the ingredients' grids as printed: made on
    // the reading thread while the view goes on, from the month's document, shared and never
    // changed, and from values given now, never from the source itself.
    using ExportTableMaker = std::function<TypedTable()>;
    using ReportGridMaker = std::function<GridTable(const QString& itemName)>;
    virtual ExportTableMaker exportTableMaker() const = 0;
    // Without a chosen figure; empty where grid() is.
    virtual ReportGridMaker reportGridMaker(const AnalysisGridTexts& texts) const = 0;
};
