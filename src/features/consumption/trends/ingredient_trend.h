#pragma once

#include "core/async/load_guard.h"
#include "features/consumption/trends/month_change.h"
#include "features/consumption/trends/trend_bars.h"
#include "features/consumption/trends/trend_chart_model.h"
#include "services/documents/tally.h"

#include <QtQml/qqmlregistration.h>
#include <QCoroTask>
#include <QObject>
#include <memory>
#include <optional>
#include <vector>

class MonthSource;

// The selected ingredient over the twelve months that end with the view's month: the change against
// the month before, for the summary, and the bars of the chart below it. The months come from the
// shared month totals; they are fetched when an ingredient is first selected in a month, and a new
// month or a closed view leaves the outstanding ones unwanted.
class IngredientTrend : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by a view's state")
    Q_PROPERTY(TrendChartModel* chart READ chart CONSTANT)
    // The chart's scale: the tallest bar's value ("1.5 kg"); empty when no bar has one.
    Q_PROPERTY(QString scaleText READ scaleText NOTIFY changed)
    // Both months are known: the change line can show.
    Q_PROPERTY(bool hasChange READ hasChange NOTIFY changed)
    Q_PROPERTY(QString previousText READ previousText NOTIFY changed)
    Q_PROPERTY(QString differenceText READ differenceText NOTIFY changed)
    Q_PROPERTY(QString percentText READ percentText NOTIFY changed)
    Q_PROPERTY(Direction direction READ direction NOTIFY changed)
    Q_PROPERTY(QString comparedWith READ comparedWith NOTIFY changed)

public:
    enum class Direction {
        Up = static_cast<int>(MonthChange::Direction::up),
        Down = static_cast<int>(MonthChange::Direction::down),
        Flat = static_cast<int>(MonthChange::Direction::flat),
        NewThisMonth = static_cast<int>(MonthChange::Direction::newThisMonth),
    };
    Q_ENUM(Direction)

    explicit IngredientTrend(QObject* parent = nullptr);
    // Where the months come from; given once, before the first show().
    void setSource(MonthSource& source) { source_ = &source; }

    TrendChartModel* chart() { return &chart_; }
    QString scaleText() const { return scale_; }
    bool hasChange() const { return change_.has_value(); }
    QString previousText() const { return change_ ? change_->previous : QString(); }
    QString differenceText() const { return change_ ? change_->difference : QString(); }
    QString percentText() const { return change_ ? change_->percent : QString(); }
    Direction direction() const {
        return static_cast<Direction>(change_ ? change_->direction : MonthChange::Direction::newThisMonth);
    }
    QString comparedWith() const { return change_ ? change_->comparedWith : QString(); }

    // The ingredient to show, if any, for the month the view shows. The months are fetched at the
    // first ingredient of a month; later ones reuse them.
    void show(const std::optional<QString>& itemName, int year, int month);
    // The view's month is about to change or reload: what is under way is no longer wanted.
    void reset();

    // A bar was clicked: asks for its month.
    Q_INVOKABLE void chooseMonth(int index);

signals:
    void changed();
    // The month of a clicked bar.
    void monthChosen(int year, int month);

private:
    QCoro::Task<> fetchMonth(std::size_t index, LoadGuard::Ticket ticket);
    void rebuild();

    MonthSource* source_ = nullptr;
    LoadGuard guard_;
    TrendChartModel chart_;
    std::optional<QString> itemName_;
    // The twelve months of the last fetch with what each answered, oldest first; empty before one.
    std::vector<TrendMonth> months_;
    // Parallel to months_: the month's totals once they came.
    std::vector<std::shared_ptr<const std::vector<ItemTotal>>> totals_;
    std::optional<MonthChange> change_;
    QString scale_;
};
