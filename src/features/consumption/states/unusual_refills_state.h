#pragma once

#include "features/consumption/states/month_view_state.h"
#include "features/consumption/states/months_progress.h"
#include "features/consumption/unusual/refill_figures.h"
#include "features/consumption/unusual/unusual_refills.h"
#include "features/consumption/unusual/unusual_refills_model.h"

#include <QtQml/qqmlregistration.h>
#include <QPointer>
#include <QStringList>
#include <array>
#include <memory>
#include <optional>
#include <stop_token>

class MonthSource;

// The unusual refills of the month: each operator's refills of each ingredient against their own
// last six months, ranked. It reads the month and the six before it from the month source, which
// remembers each as its figures only for the session, and shows how far it got.
// The view as the dashboard and the command line know it.
const ViewDescription& unusualRefillsView();

class UnusualRefillsState : public MonthViewState {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(UnusualRefillsModel* refills READ refills CONSTANT)
    // Filters the list by operator or ingredient; it outlives a month change.
    Q_PROPERTY(QString filterText READ filterText WRITE setFilterText NOTIFY filterTextChanged)
    // "Reading month 3 of 7" while the months come in.
    Q_PROPERTY(QString progressText READ progressText NOTIFY progressChanged)
    Q_PROPERTY(double progress READ progress NOTIFY progressChanged)
    // "140 pairs looked at · 12 left out for too few visits (fewer than 5)", then " · 3 without anything to
    // compare with" where some pairs had no reference
    Q_PROPERTY(QString countsText READ countsText NOTIFY findingsChanged)
    // Names the history months that could not be read; empty when none.
    Q_PROPERTY(QString missingMonthsText READ missingMonthsText NOTIFY findingsChanged)
    Q_PROPERTY(bool hasRefills READ hasRefills NOTIFY findingsChanged)

public:
    static constexpr int kMonthsRead = unusual_refills::kHistoryMonths + 1;
    // The name the month source remembers the months' figures under.
    static QString figuresName() { return QStringLiteral("unusualFigures"); }

    explicit UnusualRefillsState(QObject* parent = nullptr);
    UnusualRefillsState(AnalysisServices& services, MonthChoice& chosenMonth, QObject* parent = nullptr);
    ~UnusualRefillsState() override;

    ContentState contentState() const override;
    bool canExport() const override { return findings_.has_value(); }
    TypedTable exportTable() const override;
    MonthReport report() const override;
    // How many pairs were judged, and the history months that could not be read.
    std::vector<WorkbookAboutLine> aboutLines() const override;

    QCoro::Task<> loadData() override;
    // The months are read again, all seven.
    void requestRefresh() override;

    UnusualRefillsModel* refills() { return &model_; }
    const std::optional<unusual_refills::Findings>& findings() const { return findings_; }
    const QString& filterText() const { return model_.filterText(); }
    void setFilterText(const QString& text);
    QString progressText() const { return progress_.text(); }
    double progress() const { return progress_.fraction(); }
    QString countsText() const;
    QString missingMonthsText() const;
    bool hasRefills() const { return findings_ && !findings_->refills.empty(); }
    // The history months that failed, oldest first.
    const std::vector<std::pair<int, int>>& missingMonths() const { return missingMonths_; }

    // A shown row was clicked: asks to open its ingredient in the analysis by operator.
    Q_INVOKABLE void open(int row);

signals:
    void filterTextChanged();
    void progressChanged();
    void findingsChanged();
    // The ingredient to open in the analysis by operator, on this view's month.
    void openIngredient(const QString& itemName);

protected:
    void start() override { loadData(); }

private:
    struct Readings;
    QCoro::Task<Readings> readMonths(int year, int month, std::stop_token stop);
    // A month's figures, or none when the back office does not serve the month.
    using Figures = std::shared_ptr<const MonthFigures>;
    static QCoro::Task<> readMonth(std::shared_ptr<Readings> readings, MonthSource* months,
                                   QPointer<UnusualRefillsState> self, int generation, std::size_t index,
                                   bool refresh);
    void monthRead(int generation, int done);
    void show(Readings readings);
    // "November 2024, January 2025"
    QString missingMonthNames() const;

    UnusualRefillsModel model_;
    std::optional<unusual_refills::Findings> findings_;
    std::vector<std::pair<int, int>> missingMonths_;
    MonthsProgress progress_;
    // The next load asks the back office for every month.
    bool refreshing_ = false;
};
