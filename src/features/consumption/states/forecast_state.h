#pragma once

#include "features/consumption/forecast/forecast_chart_model.h"
#include "features/consumption/forecast/forecast_list_model.h"
#include "features/consumption/forecast/ingredient_forecasts.h"
#include "features/consumption/panel/ingredient_panel.h"
#include "features/consumption/states/month_view_state.h"
#include "features/consumption/states/months_progress.h"
#include "features/consumption/states/reference_data.h"

#include <QtQml/qqmlregistration.h>
#include <QPointer>
#include <memory>
#include <optional>
#include <stop_token>
#include <vector>

// The forecast of the month after the chosen one: each ingredient's expected quantity and its 80 %
// interval beside the chosen month, the same month a year before and, once it is over, what it was.
// It reads the 24 months that end with the chosen one (at most four at a time) and, once over, the
// month forecast; shows how far it got; and forecasts on the reading thread.
// The view as the dashboard and the command line know it.
const ViewDescription& forecastView();

class ForecastState : public MonthViewState {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(ForecastListModel* forecasts READ forecasts CONSTANT)
    Q_PROPERTY(ForecastChartModel* chart READ chart CONSTANT)
    // "Forecast for January 2027": the view's heading, in the active language.
    Q_PROPERTY(QString heading READ heading NOTIFY headingChanged)
    // Filters the list by ingredient; it outlives a month change.
    Q_PROPERTY(QString filterText READ filterText WRITE setFilterText NOTIFY filterTextChanged)
    // "Reading month 3 of 24" while the months come in.
    Q_PROPERTY(QString progressText READ progressText NOTIFY progressChanged)
    Q_PROPERTY(double progress READ progress NOTIFY progressChanged)
    // Names the months that could not be read; empty when none.
    Q_PROPERTY(QString missingMonthsText READ missingMonthsText NOTIFY findingsChanged)
    // Whether the month forecast is over and served, so that its actual figures are shown.
    Q_PROPERTY(bool hasActual READ hasActual NOTIFY findingsChanged)
    // The ingredient the chart and the track record are of; empty for none.
    Q_PROPERTY(QString selectedItem READ selectedItemName NOTIFY selectedItemChanged)
    Q_PROPERTY(QString selectedExpected READ selectedExpected NOTIFY selectedItemChanged)
    Q_PROPERTY(QString selectedInterval READ selectedInterval NOTIFY selectedItemChanged)
    // "Off by 5.2 % on average over the last 6 months (the same month last year: 11.4 %)"
    Q_PROPERTY(QString trackRecordText READ trackRecordText NOTIFY selectedItemChanged)

public:
    static constexpr int kHistoryMonths = ForecastInput::kHistoryMonths;

    explicit ForecastState(QObject* parent = nullptr);
    ForecastState(AnalysisServices& services, MonthChoice& chosenMonth, QObject* parent = nullptr);
    ~ForecastState() override;

    // The month forecast: the one after the chosen month. Its files are named after it.
    Period forecastMonth() const { return forecastPeriod(period()); }
    Period filePeriod() const override { return forecastMonth(); }

    ContentState contentState() const override;
    bool canExport() const override { return findings_ != nullptr; }
    TypedTable exportTable() const override;
    MonthReport report() const override;
    // The month forecast and the months that could not be read.
    std::vector<WorkbookAboutLine> aboutLines() const override;

    QCoro::Task<> loadData() override;
    // The reference data, then the months: what the command line awaits.
    QCoro::Task<> loadWhole() override;
    // The months are read again.
    void requestRefresh() override;

    ForecastListModel* forecasts() { return &list_; }
    ForecastChartModel* chart() { return &chart_; }
    QString heading() const;
    const QString& filterText() const { return list_.filterText(); }
    void setFilterText(const QString& text);
    // How many months this load reads: the window, and the month forecast once it is over.
    QString progressText() const { return progress_.text(); }
    double progress() const { return progress_.fraction(); }
    QString missingMonthsText() const;
    // The months that could not be read, oldest first.
    const std::vector<Period>& missingMonths() const { return missingMonths_; }
    bool hasActual() const { return hasActual_; }
    // Every ingredient's forecast, by name; empty until the months are in.
    const std::vector<IngredientForecast>& ingredients() const;

    QString selectedItemName() const { return selected_.value_or(QString()); }
    const std::optional<QString>& selectedItem() const { return selected_; }
    QString selectedExpected() const;
    QString selectedInterval() const;
    QString trackRecordText() const;
    // Shows the ingredient's chart and track record; an ingredient the month lacks selects nothing.
    Q_INVOKABLE void select(const QString& itemName);
    // The same for a shown row of the list.
    Q_INVOKABLE void selectRow(int row);

signals:
    void headingChanged();
    void filterTextChanged();
    void progressChanged();
    void findingsChanged();
    void selectedItemChanged();

protected:
    void start() override;

private:
    struct Readings;
    struct Findings;
    QCoro::Task<Readings> readMonths(Period month, QDate today, std::stop_token stop);
    static QCoro::Task<> readMonth(std::shared_ptr<Readings> readings, ForecastMonths months,
                                   QPointer<ForecastState> self, int generation, std::size_t index,
                                   bool refresh);
    void monthRead(int generation, int done);
    void show(Readings readings);
    QCoro::Task<> loadItemsAndCategories();
    void rebuildRows();
    const IngredientForecast* selectedForecast() const;
    void refreshSelection();
    // "November 2024, January 2025"
    QString missingMonthNames() const;

    ForecastListModel list_;
    ForecastChartModel chart_;
    std::shared_ptr<const Findings> findings_;
    std::vector<Period> missingMonths_;
    bool hasActual_ = false;
    // Refresh asks the back office again for every month, settled or not.
    bool refreshing_ = false;
    std::optional<QString> selected_;
    // Chosen by the user rather than the first row by default: kept from one month to the next.
    bool userSelected_ = false;
    // The lists that group the month's ingredients as the panel does.
    ReferenceData reference_;
    MonthsProgress progress_;
};
