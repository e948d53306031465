#pragma once

#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

#include "core/json/json_text.h"
#include "core/utils/status_level.h"
#include "services/documents/breakdown_records.h"

// The month's consumption broken down by operator: item → week → operator → machine.
// Records are immutable once read; every reader throws JsonReadError on malformed or ill-typed JSON
// and never returns a partial record. Status texts are kept as received ("normal" when absent).

// The week's thresholds and the machine-day are the same as in the machine-type breakdown.
using OperatorConsumptionStats = ConsumptionStats;
using OperatorMachineDayBreakdown = MachineDayBreakdown;

// A machine's figures for a week, with the machine's type: an operator's machines mix types.
class OperatorMachineDetail : public MachineDetail {
public:
    OperatorMachineDetail() = default;  // an empty record
    static OperatorMachineDetail fromJson(json::Text utf8Json);

    const QString& machine_type() const { return machine_type_; }

private:
    friend struct OperatorBreakdownJson;

    QString machine_type_;
};

class OperatorComparison {
public:
    OperatorComparison() = default;  // an empty record
    static OperatorComparison fromJson(json::Text utf8Json);

    // Any JSON scalar as text; empty when absent.
    const QString& operator_id() const { return operator_id_; }
    // Falls back to operator_id when absent, null or empty.
    const QString& operator_name() const { return operator_name_; }
    double quantity() const { return quantity_; }
    const std::optional<QString>& unit() const { return unit_; }
    std::int64_t visit_count() const { return visit_count_; }
    double quantity_per_visit() const { return quantity_per_visit_; }
    const QString& status() const { return status_; }
    const std::vector<OperatorMachineDetail>& machines() const { return machines_; }
    bool isElevated() const { return ::isElevated(status_); }
    bool isCritical() const { return ::isCritical(status_); }
    bool hasAnomaly() const { return ::hasAnomaly(status_); }

private:
    friend struct OperatorBreakdownJson;

    QString operator_id_;
    QString operator_name_;
    double quantity_ = 0.0;
    std::optional<QString> unit_;
    std::int64_t visit_count_ = 0;
    double quantity_per_visit_ = 0.0;
    QString status_ = statusNormal();
    std::vector<OperatorMachineDetail> machines_;
};

class WeekOperatorBreakdown {
public:
    WeekOperatorBreakdown() = default;  // an empty record
    static WeekOperatorBreakdown fromJson(json::Text utf8Json);

    std::int64_t week() const { return week_; }
    double quantity() const { return quantity_; }
    const std::optional<QString>& unit() const { return unit_; }
    const std::vector<OperatorComparison>& operators() const { return operators_; }
    const std::optional<OperatorConsumptionStats>& stats() const { return stats_; }

private:
    friend struct OperatorBreakdownJson;

    std::int64_t week_ = 0;
    double quantity_ = 0.0;
    std::optional<QString> unit_;
    std::vector<OperatorComparison> operators_;
    std::optional<OperatorConsumptionStats> stats_;
};

class ItemOperatorBreakdown {
public:
    ItemOperatorBreakdown() = default;  // an empty record
    static ItemOperatorBreakdown fromJson(json::Text utf8Json);

    const QString& item_name() const { return item_name_; }
    double quantity() const { return quantity_; }
    const std::optional<QString>& unit() const { return unit_; }
    std::int64_t visit_count() const { return visit_count_; }
    const QString& status() const { return status_; }
    const std::vector<WeekOperatorBreakdown>& weeks() const { return weeks_; }
    bool isElevated() const { return ::isElevated(status_); }
    bool isCritical() const { return ::isCritical(status_); }
    bool hasAnomaly() const { return ::hasAnomaly(status_); }

private:
    friend struct OperatorBreakdownJson;

    QString item_name_;
    double quantity_ = 0.0;
    std::optional<QString> unit_;
    std::int64_t visit_count_ = 0;
    QString status_ = statusNormal();
    std::vector<WeekOperatorBreakdown> weeks_;
};

class MonthlyOperatorBreakdown {
public:
    MonthlyOperatorBreakdown() = default;  // an empty month
    // A month read one ingredient at a time.
    explicit MonthlyOperatorBreakdown(std::vector<ItemOperatorBreakdown> items) : items_(std::move(items)) {}
    // The body of the operator breakdown endpoint; the top-level value must be an object.
    static MonthlyOperatorBreakdown fromJson(json::Text utf8Json);

    const std::vector<ItemOperatorBreakdown>& items() const { return items_; }

private:
    friend struct OperatorBreakdownJson;

    std::vector<ItemOperatorBreakdown> items_;
};
