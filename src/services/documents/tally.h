#pragma once

#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

#include "core/json/json_text.h"

// The month's consumption: totals per ingredient for the month, each week and each day.
// Records are immutable once read; every reader throws JsonReadError on malformed or ill-typed JSON
// and never returns a partial record.

// One ingredient's figures over a month, a week or a day.
class ItemTotal {
public:
    ItemTotal() = default;  // an empty record

    static ItemTotal fromJson(json::Text utf8Json);

    const QString& item_name() const { return item_name_; }
    double quantity() const { return quantity_; }
    // Absent (not empty) when the back office gives none.
    const std::optional<QString>& unit() const { return unit_; }
    std::int64_t visit_count() const { return visit_count_; }

private:
    friend struct TallyJson;

    QString item_name_;
    double quantity_ = 0.0;
    std::optional<QString> unit_;
    std::int64_t visit_count_ = 0;
};

class DayBreakdown {
public:
    DayBreakdown() = default;  // an empty record

    static DayBreakdown fromJson(json::Text utf8Json);

    // As received; expected to start with a "yyyy-MM-dd" date.
    const QString& date() const { return date_; }
    const std::vector<ItemTotal>& totals() const { return totals_; }

private:
    friend struct TallyJson;

    QString date_;
    std::vector<ItemTotal> totals_;
};

class WeekBreakdown {
public:
    WeekBreakdown() = default;  // an empty record

    static WeekBreakdown fromJson(json::Text utf8Json);

    std::int64_t week() const { return week_; }
    const std::vector<ItemTotal>& totals() const { return totals_; }
    const std::vector<DayBreakdown>& days() const { return days_; }

private:
    friend struct TallyJson;

    std::int64_t week_ = 0;
    std::vector<ItemTotal> totals_;
    std::vector<DayBreakdown> days_;
};

class MonthlyBreakdown {
public:
    MonthlyBreakdown() = default;  // an empty record

    // The body of the monthly breakdown endpoint; the top-level value must be an object.
    static MonthlyBreakdown fromJson(json::Text utf8Json);

    const std::vector<ItemTotal>& totals() const { return totals_; }
    const std::vector<WeekBreakdown>& weeks() const { return weeks_; }

private:
    friend struct TallyJson;

    std::vector<ItemTotal> totals_;
    std::vector<WeekBreakdown> weeks_;
};

// The first of `totals` for the ingredient `itemName` (exact text), or none.
const ItemTotal* findItemTotal(const std::vector<ItemTotal>& totals, const QString& itemName);
