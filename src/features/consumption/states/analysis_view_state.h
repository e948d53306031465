#pragma once

#include "features/consumption/grids/grid_model.h"
#include "features/consumption/grids/machine_cards_model.h"
#include "features/consumption/models/category.h"
#include "features/consumption/panel/ingredient_panel.h"
#include "features/consumption/panel/ingredient_panel_model.h"
#include "features/consumption/report/month_report.h"
#include "features/consumption/states/analysis_source.h"
#include "features/consumption/states/view_load.h"
#include "features/consumption/trends/ingredient_trend.h"

#include <QtQml/qqmlregistration.h>
#include <QCoroTask>
#include <QObject>
#include <QQmlParserStatus>
#include <QTimer>
#include <QVariantList>
#include <functional>
#include <memory>
#include <optional>

class AnalysisServices;

// What every analysis view does: the period it is given, the reference data that groups its
// ingredients, the month's load, the ingredient selection and filter, the trend, the detail (summary,
// grid, and the machines behind a chosen figure where the view has them), the CSV, PDF and workbook
// exports and their messages. What differs between views is their source; a view's QML type is this
// class given its source (see the files in views/).
//
// Created by QML with its services and period given at creation: the reference data and the first
// load start when the object is complete. A later change of year or month reloads, once for both.
class AnalysisViewState : public QObject, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    QML_UNCREATABLE("Created as one of the analysis views")
    // Given at creation; a view without them loads nothing.
    Q_PROPERTY(AnalysisServices* services READ services WRITE setServices NOTIFY servicesChanged)
    // 0: none (the current month at each load).
    Q_PROPERTY(int year READ year WRITE setYear NOTIFY periodChanged)
    Q_PROPERTY(int month READ month WRITE setMonth NOTIFY periodChanged)
    Q_PROPERTY(ViewLoad* load READ load CONSTANT)
    Q_PROPERTY(IngredientPanelModel* panel READ panel CONSTANT)
    Q_PROPERTY(ContentState contentState READ contentState NOTIFY contentStateChanged)
    Q_PROPERTY(bool canExport READ canExport NOTIFY contentStateChanged)
    // The selected ingredient's name; "" also when none is selected (see hasSelection).
    Q_PROPERTY(QString selectedItem READ selectedItemName NOTIFY selectedItemChanged)
    Q_PROPERTY(bool hasSelection READ hasSelection NOTIFY selectedItemChanged)
    // The panel's filter; it outlives a month change. Hiding the selected ingredient unselects it.
    Q_PROPERTY(QString filterText READ filterText WRITE setFilterText NOTIFY filterTextChanged)
    // The selected ingredient over twelve months: the change line and the chart.
    Q_PROPERTY(IngredientTrend* trend READ trend CONSTANT)
    Q_PROPERTY(GridModel* grid READ grid CONSTANT)
    Q_PROPERTY(MachineCardsModel* machines READ machines CONSTANT)
    // The selected ingredient's summary: "1.2 kg", "4 visits · avg/vis 0.3 kg · 2 types", its marker;
    // without one the detail says "No data for this period".
    Q_PROPERTY(bool hasSummary READ hasSummary NOTIFY detailChanged)
    Q_PROPERTY(QString summaryQuantity READ summaryQuantity NOTIFY detailChanged)
    Q_PROPERTY(QString summaryDetails READ summaryDetails NOTIFY detailChanged)
    Q_PROPERTY(int summaryMarkerCount READ summaryMarkerCount NOTIFY detailChanged)
    Q_PROPERTY(QColor summaryMarkerColor READ summaryMarkerColor NOTIFY detailChanged)
    // The selected ingredient has something to show in a grid.
    Q_PROPERTY(bool hasGrid READ hasGrid NOTIFY detailChanged)
    // The chosen figure's row: a machine type, an operator id; empty for none.
    Q_PROPERTY(QString chosenRow READ chosenRow NOTIFY detailChanged)
    Q_PROPERTY(bool hasDrillDown READ hasDrillDown NOTIFY detailChanged)
    Q_PROPERTY(QString drillDownTitle READ drillDownTitle NOTIFY detailChanged)
    Q_PROPERTY(QString drillDownDetails READ drillDownDetails NOTIFY detailChanged)
    // The threshold chips: each a map of text, color and background; empty for none.
    Q_PROPERTY(QVariantList chips READ chips NOTIFY detailChanged)

public:
    // What fills the content area, the first that applies.
    enum class ContentState { Loading, ConnectionError, Error, NoData, Data };
    Q_ENUM(ContentState)

    ~AnalysisViewState() override;

    AnalysisServices* services() const { return services_; }
    // Only before the view is complete: a view keeps the services it started with.
    void setServices(AnalysisServices* services);
    int year() const { return year_; }
    int month() const { return month_; }
    void setYear(int year);
    void setMonth(int month);
    // The given period, or the current month of the local clock at the time of asking.
    int selectedYear() const;
    int selectedMonth() const;
    QString title() const { return source_->title(); }

    ViewLoad* load() { return &load_; }
    IngredientPanelModel* panel() { return &panel_; }
    ContentState contentState() const;
    bool canExport() const { return source_->isLoaded(); }
    // None, or a name: an ingredient may be called "" and can still be selected.
    const std::optional<QString>& selectedItem() const { return selectedItem_; }
    QString selectedItemName() const { return selectedItem_.value_or(QString()); }
    bool hasSelection() const { return selectedItem_.has_value(); }
    const QString& filterText() const { return panel_.filterText(); }
    void setFilterText(const QString& text);
    IngredientTrend* trend() { return &trend_; }

    GridModel* grid() { return &grid_; }
    MachineCardsModel* machines() { return &machines_; }
    bool hasSummary() const { return summary_.has_value(); }
    QString summaryQuantity() const;
    QString summaryDetails() const;
    int summaryMarkerCount() const;
    QColor summaryMarkerColor() const;
    bool hasGrid() const { return grid_.rowCount() > 0; }
    QString chosenRow() const { return chosen_ ? chosen_->row : QString(); }
    const std::optional<ChosenCell>& chosenCell() const { return chosen_; }
    bool hasDrillDown() const { return drillDown_.has_value(); }
    QString drillDownTitle() const { return drillDown_ ? drillDown_->title : QString(); }
    QString drillDownDetails() const { return drillDown_ ? drillDown_->details : QString(); }
    QVariantList chips() const;

    // Loads the month; clears the month shown and the selection first. Never fails: the failure is
    // kept by `load`.
    QCoro::Task<> loadData();
    Q_INVOKABLE void requestLoadData();
    // The Refresh button: the month is fetched again, also for the other views' charts.
    Q_INVOKABLE void requestRefresh();
    // Reference data: both lists or nothing; a failure leaves the panel ungrouped and says nothing.
    QCoro::Task<> loadItemsAndCategories();
    // Selecting the selected ingredient again keeps it selected and clears the chosen figure.
    Q_INVOKABLE void select(const QString& itemName);
    // A figure of the grid was clicked: it becomes the chosen cell, or stops being it. Other cells
    // are ignored, and so is every cell of a view without drill-down.
    Q_INVOKABLE void chooseCell(int row, int column);

    // The loaded month's export rows, typed (the CSV's cells).
    TypedTable exportTable() const { return source_->exportTable(); }
    // Saves the loaded month; each ends with exportFinished. True when a file was written.
    QCoro::Task<bool> exportCsv();
    Q_INVOKABLE void requestExportCsv();
    // The loaded month as a document, every ingredient in the panel's order whatever the filter.
    MonthReport report() const;
    QCoro::Task<bool> exportPdf();
    Q_INVOKABLE void requestExportPdf();
    // The loaded month's export table as a workbook, with a sheet about the view, the month and the
    // export's time in the active language.
    QByteArray workbook() const;
    QCoro::Task<bool> exportXlsx();
    Q_INVOKABLE void requestExportXlsx();

    void classBegin() override {}
    void componentComplete() override;

signals:
    void servicesChanged();
    void periodChanged();
    void contentStateChanged();
    void selectedItemChanged();
    void filterTextChanged();
    void detailChanged();
    // "Export completed", "Export cancelled" or "Export failed: …", in the language of the moment the
    // export started; shown for 2 seconds.
    void exportFinished(const QString& message);

protected:
    const AnalysisSource& source() const { return *source_; }
    // Without services, as QML creates the views and then gives them; or with them, as the command
    // line and the tests do.
    AnalysisViewState(std::unique_ptr<AnalysisSource> source, QObject* parent);
    AnalysisViewState(std::unique_ptr<AnalysisSource> source, AnalysisServices& services, QObject* parent);

private:
    void setSelectedItem(const std::optional<QString>& name);
    void scheduleReload();
    void rebuildPanel();
    // The selection, the chosen figure, the month or the language changed: summary, grid and
    // drill-down follow.
    void rebuildDetail();
    // Runs an export and says how it ended.
    QCoro::Task<bool> runExport(std::function<QCoro::Task<bool>()> save);
    // Asks where to save the loaded month's file and writes `bytes` there, as runExport's `save`.
    QCoro::Task<bool> saveMonthFile(QByteArray bytes, QString dialogTitle, QString extension);

    std::unique_ptr<AnalysisSource> source_;
    AnalysisServices* services_ = nullptr;
    ViewLoad load_;
    IngredientPanelModel panel_;
    int year_ = 0;
    int month_ = 0;
    bool complete_ = false;
    QTimer reload_;
    ItemsByName itemsByName_;
    std::vector<Category> categories_;
    std::optional<QString> selectedItem_;
    IngredientTrend trend_;
    std::optional<IngredientEntry> summary_;
    std::optional<ChosenCell> chosen_;
    std::optional<MachinesDrillDown> drillDown_;
    GridModel grid_;
    MachineCardsModel machines_;
};
