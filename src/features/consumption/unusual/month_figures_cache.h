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
    void put(int year, int month, Month figures);

public slots:
    void clear();

private:
    static int keyOf(int year, int month) { return year * 12 + month - 1; }

    QHash<int, Month> months_;
};
