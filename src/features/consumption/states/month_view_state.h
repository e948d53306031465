#pragma once

#include "core/xlsx/typed_table.h"
#include "core/xlsx/xlsx_workbook.h"
#include "features/consumption/report/month_report.h"
#include "features/consumption/states/view_load.h"

#include <QtQml/qqmlregistration.h>
#include <QCoroTask>
#include <QObject>
#include <QQmlParserStatus>
#include <QTimer>
#include <functional>
#include <optional>

class AnalysisServices;

// What every view of a month does, whatever it shows: the services and the period it is given, the
// month's load with its failure, and the CSV, PDF and workbook exports with their messages. The
// analysis views (an ingredient panel beside a detail) and the unusual refills (a ranked list) are
// its two kinds.
//
// Created by QML with its services and period given at creation: the first load starts when the
// object is complete. A later change of year or month reloads, once for both.
class MonthViewState : public QObject, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    QML_UNCREATABLE("Created as one of the month's views")
    // Given at creation; a view without them loads nothing.
    Q_PROPERTY(AnalysisServices* services READ services WRITE setServices NOTIFY servicesChanged)
    // 0: none (the current month at each load).
    Q_PROPERTY(int year READ year WRITE setYear NOTIFY periodChanged)
    Q_PROPERTY(int month READ month WRITE setMonth NOTIFY periodChanged)
    Q_PROPERTY(ViewLoad* load READ load CONSTANT)
    Q_PROPERTY(ContentState contentState READ contentState NOTIFY contentStateChanged)
    Q_PROPERTY(bool canExport READ canExport NOTIFY contentStateChanged)

public:
    // What fills the content area, the first that applies.
    enum class ContentState { Loading, ConnectionError, Error, NoData, Data };
    Q_ENUM(ContentState)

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
    ViewLoad* load() { return &load_; }
    const ViewLoad* load() const { return &load_; }

    virtual ContentState contentState() const = 0;
    virtual bool canExport() const = 0;
    // The view's title, also the report's and the workbook sheet's.
    virtual QString title() const = 0;
    // The loaded month's export rows, typed (the CSV's cells).
    virtual TypedTable exportTable() const = 0;
    // The loaded month as a printed document.
    virtual MonthReport report() const = 0;
    // What the view adds to the workbook's About sheet after the view, the month and the export's time,
    // in the active language; nothing by default.
    virtual std::vector<WorkbookAboutLine> aboutLines() const { return {}; }

    // Loads the month afresh. Never fails: the failure is kept by `load`.
    virtual QCoro::Task<> loadData() = 0;
    Q_INVOKABLE void requestLoadData();
    // The Refresh button: what the view keeps of the month is fetched again.
    Q_INVOKABLE virtual void requestRefresh() = 0;

    // Saves the loaded month; each ends with exportFinished. True when a file was written.
    QCoro::Task<bool> exportCsv();
    Q_INVOKABLE void requestExportCsv();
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
    // "Export completed", "Export cancelled" or "Export failed: …", in the language of the moment the
    // export started; shown for 2 seconds.
    void exportFinished(const QString& message);

protected:
    explicit MonthViewState(QObject* parent);
    ~MonthViewState() override;

    // Complete and given its services: what the view loads first.
    virtual void start() = 0;
    // The services were just given.
    virtual void servicesGiven() {}
    // Its files' name before the period: "by_operator_".
    virtual QString fileNamePrefix() const = 0;
    // What the load says the content is: loading, or its failure's page (a failure other than a
    // connection's on the error card or, where `errorCard` is false, on the connection page); none
    // when the month's data decides.
    std::optional<ContentState> loadContentState(bool errorCard) const;
    // The printed month's head: "<title> — March 2025", the day of printing, the page label, and
    // `noTableText` where a section has no table.
    MonthReport reportHead(const QString& noTableText) const;
    // A load started by other means than the period's change: the change's own reload is not needed.
    void stopScheduledReload() { reload_.stop(); }

private:
    void scheduleReload();
    // Runs an export and says how it ended.
    QCoro::Task<bool> runExport(std::function<QCoro::Task<bool>()> save);
    // Asks where to save the loaded month's file and writes `bytes` there, as runExport's `save`.
    QCoro::Task<bool> saveMonthFile(QByteArray bytes, QString dialogTitle, QString extension);

    AnalysisServices* services_ = nullptr;
    ViewLoad load_;
    int year_ = 0;
    int month_ = 0;
    bool complete_ = false;
    QTimer reload_;
};
