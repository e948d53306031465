#pragma once

#include "core/xlsx/typed_table.h"
#include "core/xlsx/xlsx_workbook.h"
#include "features/consumption/report/month_report.h"
#include "features/consumption/states/month_choice.h"
#include "features/consumption/states/view_description.h"
#include "features/consumption/states/view_load.h"

#include <QtQml/qqmlregistration.h>
#include <QCoroTask>
#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <functional>
#include <optional>

class AnalysisServices;
class SaveFileDialog;

// What every view of a month does, whatever it shows: the services and the period it is given, the
// month's load with its failure, and the CSV, PDF and workbook exports with their messages. The
// analysis views (an ingredient panel beside a detail) and the unusual refills (a ranked list) are
// its two kinds.
//
// Created by QML with its services and the chosen month given at creation: the first load starts when
// the object is complete, and every later choice of month reloads.
class MonthViewState : public QObject, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    QML_UNCREATABLE("Created as one of the month's views")
    // Given at creation: QML refuses to create a view without them.
    Q_PROPERTY(AnalysisServices* services READ services WRITE setServices NOTIFY servicesChanged REQUIRED)
    // The dashboard's choice of month, which the view follows; given at creation.
    Q_PROPERTY(
        MonthChoice* chosenMonth READ chosenMonth WRITE setChosenMonth NOTIFY chosenMonthChanged REQUIRED)
    // The view's title, also the report's and the workbook sheet's, in the active language.
    Q_PROPERTY(QString title READ title NOTIFY titleChanged)
    // The month shown, as the screens name it ("March 2025"), in the active language.
    Q_PROPERTY(QString monthLabel READ monthLabel NOTIFY monthLabelChanged)
    Q_PROPERTY(ViewLoad* load READ load CONSTANT)
    Q_PROPERTY(ContentState contentState READ contentState NOTIFY contentStateChanged)
    Q_PROPERTY(bool canExport READ canExport NOTIFY contentStateChanged)
    // The export under way, from the button's press to the file written: its file is made on the
    // reading thread before the save dialog opens. None between exports.
    Q_PROPERTY(ExportFormat exporting READ exporting NOTIFY exportingChanged)
    // "Figures of 3/14/25 10:02 AM — updating…" while a month kept on this computer shows and the back
    // office is asked again; empty otherwise.
    Q_PROPERTY(QString freshnessText READ freshnessText NOTIFY freshnessChanged)
    // The back office could not be reached: the month kept on this computer shows, with a banner
    // ("Offline — figures of …") and a way to try again.
    Q_PROPERTY(bool offline READ isOffline NOTIFY freshnessChanged)
    Q_PROPERTY(QString offlineText READ offlineText NOTIFY freshnessChanged)

public:
    // What fills the content area, the first that applies.
    enum class ContentState { Loading, ConnectionError, Error, NoData, Data };
    Q_ENUM(ContentState)
    enum class ExportFormat { None, Csv, Pdf, Xlsx };
    Q_ENUM(ExportFormat)

    AnalysisServices* services() const { return services_; }
    // Only before the view is complete: a view keeps the services it started with.
    void setServices(AnalysisServices* services);
    MonthChoice* chosenMonth() const { return chosenMonth_; }
    // Only before the view is complete, as the services.
    void setChosenMonth(MonthChoice* choice);
    // The month shown: the chosen one; the current month of the local clock while none is given.
    Period period() const;
    // The month its files are named after: the month shown, unless the view is of another month
    // (the forecast names the month it forecasts).
    virtual Period filePeriod() const { return period(); }
    QString monthLabel() const;
    const ViewDescription& description() const { return description_; }
    QString title() const { return description_.translatedTitle(); }
    // Whether the view offers the format (its header's button, the command line's --format).
    Q_INVOKABLE bool offers(MonthViewState::ExportFormat format) const;
    ViewLoad* load() { return &load_; }
    const ViewLoad* load() const { return &load_; }

    virtual ContentState contentState() const = 0;
    virtual bool canExport() const = 0;
    // The loaded month's export rows, typed (the CSV's cells).
    virtual TypedTable exportTable() const = 0;
    // The loaded month as a printed document.
    virtual MonthReport report() const = 0;
    // What the view adds to the workbook's About sheet after the view, the month and the export's time,
    // in the active language; nothing by default.
    virtual std::vector<WorkbookAboutLine> aboutLines() const { return {}; }
    // The same, made later on the reading thread: what is read of the view is taken now, on the GUI
    // thread, as values or as records shared and never changed, so that the month is the one shown
    // now whatever the view does meanwhile. By default they are made now: a view whose month is
    // small need not say more.
    virtual std::function<TypedTable()> exportTableMaker() const;
    virtual std::function<MonthReport()> reportMaker() const;

    // Loads the month afresh. Never fails: the failure is kept by `load`.
    virtual QCoro::Task<> loadData() = 0;
    // The month and whatever else the view shows with it, one after the other: what the command line
    // awaits before it makes a file. Never fails, as loadData.
    virtual QCoro::Task<> loadWhole() { return loadData(); }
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
    // The workbook's sheets but its table: their names and the About sheet's lines.
    WorkbookContent workbookHead() const;
    // The same, made later on the reading thread (see exportTableMaker).
    std::function<QByteArray()> workbookMaker() const;
    QCoro::Task<bool> exportXlsx();
    Q_INVOKABLE void requestExportXlsx();
    ExportFormat exporting() const { return exporting_; }

    // When the month shown was fetched, when it is a copy kept on this computer; nothing for a fresh
    // answer. Whether the back office is being asked again meanwhile, or could not be reached.
    virtual std::optional<QDateTime> keptAt() const { return shownKeptAt_; }
    virtual bool isUpdating() const { return false; }
    virtual bool isOffline() const { return shownOffline_; }
    QString freshnessText() const;
    QString offlineText() const;

    ~MonthViewState() override;

    void classBegin() override {}
    void componentComplete() override;

signals:
    void servicesChanged();
    void chosenMonthChanged();
    void titleChanged();
    void monthLabelChanged();
    void contentStateChanged();
    // "Export completed", "Export cancelled" or "Export failed: …", in the language of the moment the
    // export started; shown for 2 seconds.
    void exportFinished(const QString& message);
    void exportingChanged();
    void freshnessChanged();

protected:
    MonthViewState(const ViewDescription& description, QObject* parent);

    // Complete and given its services: what the view loads first.
    virtual void start() = 0;
    // The services were just given.
    virtual void servicesGiven() {}
    // What the load says the content is: loading, or its failure's page (a failure other than a
    // connection's on the error card or, where `errorCard` is false, on the connection page); none
    // when the month's data decides.
    std::optional<ContentState> loadContentState(bool errorCard) const;
    // The printed month's head: "<title> — March 2025", the day of printing, the page label, and
    // `noTableText` where a section has no table.
    MonthReport reportHead(const QString& noTableText) const;
    // For a view that shows its month once every month it needs is in: the month came from this
    // computer's kept copy, fetched at `keptAt`, because the back office could not be reached.
    void showKeptCopy(std::optional<QDateTime> keptAt, bool offline);

private:
    std::optional<QDateTime> shownKeptAt_;
    bool shownOffline_ = false;

    void monthChosen();
    void setExporting(ExportFormat format);
    // Runs an export and says how it ended.
    QCoro::Task<bool> runExport(ExportFormat format, std::function<QCoro::Task<bool>()> save);
    // The dialog of the view's services; ExportFailure without one.
    SaveFileDialog& saveDialog() const;
    // The month's file name without its extension, as the file's period reads now.
    QString baseFileName() const;
    // Makes the table on the reading thread, then saves it through CsvExportService::saveToFile.
    QCoro::Task<bool> saveCsv(std::function<TypedTable()> makeTable, QString baseName);
    // Makes the file on the reading thread, then asks where to save it and writes it there.
    QCoro::Task<bool> saveMonthFile(std::function<QByteArray()> makeBytes, QString dialogTitle,
                                    QString baseName, QString extension);

    const ViewDescription& description_;
    AnalysisServices* services_ = nullptr;
    QPointer<MonthChoice> chosenMonth_;
    ViewLoad load_;
    bool complete_ = false;
    ExportFormat exporting_ = ExportFormat::None;
};
