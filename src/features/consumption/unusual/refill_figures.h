#pragma once

#include <QString>
#include <cstdint>
#include <map>
#include <optional>
#include <tuple>
#include <vector>

class ItemOperatorBreakdown;

// One operator's refills of one ingredient over a month, in one unit: what the unusual-refill rule
// reads of a month.
struct PairFigures {
    QString operatorId;
    QString operatorName;
    QString itemName;
    // "g" for every mass (g and kg are the same quantity); any other unit as the document writes it.
    QString unit;
    double quantity = 0.0;
    std::int64_t visits = 0;

    // None without a visit.
    std::optional<double> perVisit() const;
    // The unit as quantities are shown with it: none where the document gave none, which shows as
    // every view shows a quantity without a unit.
    std::optional<QString> shownUnit() const;
};

// A month's operator document reduced to its figures per operator and ingredient: tens of megabytes
// of records become a few thousand figures, kept for the session. Sorted by ingredient, unit, then
// operator id.
class MonthFigures {
public:
    MonthFigures() = default;
    explicit MonthFigures(std::vector<PairFigures> pairs);

    const std::vector<PairFigures>& pairs() const { return pairs_; }
    // The pair's figures, if the month has them.
    const PairFigures* find(const QString& operatorId, const QString& itemName, const QString& unit) const;

private:
    std::vector<PairFigures> pairs_;
};

// An operator's quantity in the unit that pairs are compared in: kg become g.
struct CommonQuantity {
    QString unit;
    double quantity = 0.0;
};
CommonQuantity commonQuantity(const std::optional<QString>& unit, double quantity);

// Every operator of every week of every ingredient, summed per operator, ingredient and unit. An
// operator without a unit of its own takes its week's, then its ingredient's.
class MonthFiguresBuilder {
public:
    // Ingredients may come one at a time, as a month is read.
    void add(const ItemOperatorBreakdown& item);
    // Forgets what was added.
    void restart() { pairs_.clear(); }
    MonthFigures take();

private:
    // Keyed as MonthFigures sorts, so the map's order is the result's.
    std::map<std::tuple<QString, QString, QString>, PairFigures> pairs_;
};
