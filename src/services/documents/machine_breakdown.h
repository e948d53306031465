#pragma once

#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

#include "core/json/json_text.h"
#include "core/utils/status_level.h"
#include "services/documents/breakdown_records.h"

// The month's consumption broken down by machine type: item → machine type → week → machine.
// Records are immutable once read; every reader throws JsonReadError on malformed or ill-typed JSON
// and never returns a partial record. Status texts are kept as received ("normal" when absent).

class WeekMachineBreakdown {
public:
    WeekMachineBreakdown() = default;  // an empty record
    static WeekMachineBreakdown fromJson(json::Text utf8Json);

    std::int64_t week() const { return week_; }
    double quantity() const { return quantity_; }
    const std::optional<QString>& unit() const { return unit_; }
    std::int64_t visit_count() const { return visit_count_; }
    const QString& status() const { return status_; }
    const std::vector<MachineDetail>& machines() const { return machines_; }
    const std::optional<ConsumptionStats>& stats() const { return stats_; }
    bool isElevated() const { return ::isElevated(status_); }
    bool isCritical() const { return ::isCritical(status_); }
    bool hasAnomaly() const { return ::hasAnomaly(status_); }

private:
    friend struct MachineBreakdownJson;

    std::int64_t week_ = 0;
    double quantity_ = 0.0;
    std::optional<QString> unit_;
    std::int64_t visit_count_ = 0;
    QString status_ = statusNormal();
    std::vector<MachineDetail> machines_;
    std::optional<ConsumptionStats> stats_;
};

class MachineTypeBreakdown {
public:
    MachineTypeBreakdown() = default;  // an empty record
    static MachineTypeBreakdown fromJson(json::Text utf8Json);

    const QString& machine_type() const { return machine_type_; }
    double quantity() const { return quantity_; }
    const std::optional<QString>& unit() const { return unit_; }
    std::int64_t visit_count() const { return visit_count_; }
    const std::vector<WeekMachineBreakdown>& weeks() const { return weeks_; }

private:
    friend struct MachineBreakdownJson;

    QString machine_type_;
    double quantity_ = 0.0;
    std::optional<QString> unit_;
    std::int64_t visit_count_ = 0;
    std::vector<WeekMachineBreakdown> weeks_;
};

class ItemMachineBreakdown {
public:
    ItemMachineBreakdown() = default;  // an empty record
    static ItemMachineBreakdown fromJson(json::Text utf8Json);

    const QString& item_name() const { return item_name_; }
    double quantity() const { return quantity_; }
    const std::optional<QString>& unit() const { return unit_; }
    std::int64_t visit_count() const { return visit_count_; }
    const QString& status() const { return status_; }
    const std::vector<MachineTypeBreakdown>& machine_types() const { return machine_types_; }
    bool isElevated() const { return ::isElevated(status_); }
    bool isCritical() const { return ::isCritical(status_); }
    bool hasAnomaly() const { return ::hasAnomaly(status_); }

private:
    friend struct MachineBreakdownJson;

    QString item_name_;
    double quantity_ = 0.0;
    std::optional<QString> unit_;
    std::int64_t visit_count_ = 0;
    QString status_ = statusNormal();
    std::vector<MachineTypeBreakdown> machine_types_;
};

class MonthlyMachineBreakdown {
public:
    MonthlyMachineBreakdown() = default;  // an empty month
    // The body of the machine-type breakdown endpoint; the top-level value must be an object.
    static MonthlyMachineBreakdown fromJson(json::Text utf8Json);

    const std::vector<ItemMachineBreakdown>& items() const { return items_; }

private:
    friend struct MachineBreakdownJson;

    std::vector<ItemMachineBreakdown> items_;
};
