#pragma once

#include "features/consumption/unusual/refill_figures.h"

#include <QHash>
#include <QObject>
#include <memory>
#include <optional>

// The months reduced to their figures, kept for the session: a second visit to the unusual refills,
// or a neighbouring month, reads only the months it lacks. Refresh and the end of a session drop them.
class MonthFiguresCache : public QObject {
    Q_OBJECT

public:
    // A month the back office answered: its figures, or none when it does not serve the month.
    using Month = std::shared_ptr<const MonthFigures>;

    explicit MonthFiguresCache(QObject* parent = nullptr) : QObject(parent) {}

    // Nothing when the month was never read (or its reading failed).
    std::optional<Month> find(int year, int month) const;
    // Which clearing the figures belong to: a reading takes it as it starts and stores with it.
    int generation() const { return generation_; }
    // Keeps what a reading that started in `generation` found; a reading older than the last clearing
    // (the session ended or Refresh was pressed meanwhile) keeps nothing: its key or its back office
    // may no longer be the one shown.
    void put(int year, int month, Month figures, int generation);
    // The month is read again next time (Refresh in a view of that month); a reading under way for it
    // still stores.
    void drop(int year, int month);

public slots:
    void clear();

private:
    static int keyOf(int year, int month) { return year * 12 + month - 1; }

    QHash<int, Month> months_;
    int generation_ = 0;
};
