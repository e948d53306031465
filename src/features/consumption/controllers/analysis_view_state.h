#pragma once

#include "core/xlsx/typed_table.h"
#include "features/consumption/controllers/view_load.h"
#include "features/consumption/grids/grid_table.h"
#include "features/consumption/models/category.h"
#include "features/consumption/panel/ingredient_panel.h"
#include "features/consumption/panel/ingredient_panel_model.h"
#include "features/consumption/report/month_report.h"
#include "features/consumption/trends/ingredient_trend.h"

#include <QtQml/qqmlregistration.h>
#include <QCoroTask>
#include <QObject>
#include <QQmlParserStatus>
#include <QTimer>
#include <functional>
#include <optional>
#include <vector>

class ApiService;
class MonthTotalsCache;

// What the three analysis views share: the period they are given, the reference data that groups
// their ingredients, the breakdown load, the ingredient selection, and the CSV export with its
// message. A view adds its breakdown, its grid and its export layout.
//
// Created by QML: the reference data and the first load start on the event loop's next turn after
// the object is complete, with the inputs given by then. A later change of year or month reloads,
// once for both.
class AnalysisViewState : public QObject, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    QML_UNCREATABLE("The base of the analysis views' states")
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

public:
    // What fills the content area, the first that applies.
    enum class ContentState { Loading, ConnectionError, Error, NoData, Data };
    Q_ENUM(ContentState)

    ~AnalysisViewState() override;

    int year() const { return year_; }
    int month() const { return month_; }
    void setYear(int year);
    void setMonth(int month);
    // The given period, or the current month of the local clock at the time of asking.
    int selectedYear() const;
    int selectedMonth() const;

    ViewLoad* load() { return &load_; }
    IngredientPanelModel* panel() { return &panel_; }
    ContentState contentState() const;
    bool canExport() const { return hasBreakdown(); }
    // None, or a name: an ingredient may be called "" and can still be selected.
    const std::optional<QString>& selectedItem() const { return selectedItem_; }
    QString selectedItemName() const { return selectedItem_.value_or(QString()); }
    bool hasSelection() const { return selectedItem_.has_value(); }
    const QString& filterText() const { return panel_.filterText(); }
    void setFilterText(const QString& text);
    IngredientTrend* trend() { return &trend_; }

    // Loads the month's breakdown; clears the breakdown and the selection first. Never fails: the
    // failure is kept by `load`.
    QCoro::Task<> loadData();
    Q_INVOKABLE void requestLoadData();
    // The Refresh button: the month is fetched again, also for the other views' charts.
    Q_INVOKABLE void requestRefresh();
    // Reference data: both lists or nothing; a failure leaves the panel ungrouped and says nothing.
    QCoro::Task<> loadItemsAndCategories();
    // Selecting the selected ingredient again keeps it selected.
    Q_INVOKABLE void select(const QString& itemName);
    // Saves the loaded month; ends with exportFinished. True when a file was written.
    QCoro::Task<bool> exportCsv();
    Q_INVOKABLE void requestExportCsv();
    // The loaded month as a document, every ingredient in the panel's order whatever the filter.
    MonthReport report() const;
    // Saves report() as a PDF; the same messages as the CSV export. True when a file was written.
    QCoro::Task<bool> exportPdf();
    Q_INVOKABLE void requestExportPdf();
    // The loaded month's CSV table as a workbook, with a sheet about the view, the month and the
    // export's time in the active language.
    QByteArray workbook() const;
    // Saves workbook(); the same messages as the CSV export. True when a file was written.
    QCoro::Task<bool> exportXlsx();
    Q_INVOKABLE void requestExportXlsx();

    void classBegin() override {}
    void componentComplete() override;

signals:
    void periodChanged();
    void contentStateChanged();
    void selectedItemChanged();
    void filterTextChanged();
    // "Export completed", "Export cancelled" or "Export failed: …", in the language of the moment the
    // export started; shown for 2 seconds.
    void exportFinished(const QString& message);

protected:
    // The registered back office's client and month totals, as QML creates the views; or given ones,
    // as the command line does.
    explicit AnalysisViewState(QObject* parent = nullptr);
    AnalysisViewState(ApiService& api, MonthTotalsCache& monthTotals, QObject* parent);

    ApiService& api() const { return api_; }
    MonthTotalsCache& monthTotals() const { return monthTotals_; }

    // The view's own part of a load: request the breakdown and keep it.
    virtual QCoro::Task<> loadBreakdown(ViewLoad& load, int year, int month) = 0;
    // Forgets the breakdown; the load clears the selection next, which rebuilds the detail.
    virtual void clearBreakdown() = 0;
    virtual bool hasBreakdown() const = 0;
    // The panel's entries, in the breakdown's order.
    virtual std::vector<IngredientEntry> entries() const = 0;
    // The loaded breakdown's CSV table, typed.
    virtual TypedTable exportTable() const = 0;
    // The view's title and its files' name before the period ("by_operator_").
    virtual QString viewName() const = 0;
    virtual QString fileNamePrefix() const = 0;
    // The view's table for an ingredient of the loaded month, nothing chosen; empty for none.
    virtual GridTable reportTable(const QString& itemName, const AnalysisGridTexts& texts) const = 0;
    // An ingredient was chosen, the same one again or none (the view clears its chosen cell and
    // rebuilds its detail).
    virtual void selectionChanged() {}
    // Whether a failure that is not a connection failure gets the error card; otherwise the
    // connection-error page shows every failure.
    virtual bool showsErrorCard() const { return true; }

    // The breakdown or the reference data changed: regroup the panel.
    void rebuildPanel();
    // The grids' words in the active language.
    static AnalysisGridTexts gridTexts();

private:
    void setSelectedItem(const std::optional<QString>& name);
    void scheduleReload();
    // Runs an export and says how it ended.
    QCoro::Task<bool> runExport(std::function<QCoro::Task<bool>()> save);
    // Asks where to save the loaded month's file and writes `bytes` there, as runExport's `save`.
    QCoro::Task<bool> saveMonthFile(QByteArray bytes, QString dialogTitle, QString extension);

    ApiService& api_;
    MonthTotalsCache& monthTotals_;
    ViewLoad load_;
    IngredientPanelModel panel_;
    int year_ = 0;
    int month_ = 0;
    bool complete_ = false;
    // Complete, but the first load has not started: the view shows progress.
    bool firstLoadPending_ = false;
    QTimer reload_;
    ItemsByName itemsByName_;
    std::vector<Category> categories_;
    std::optional<QString> selectedItem_;
    IngredientTrend trend_;
};
