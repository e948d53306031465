#pragma once

#include <QString>
#include <cstdint>
#include <optional>

#include "core/json/json_text.h"
#include "core/utils/status_level.h"

// The records that both breakdowns are built of, in the same shape: a week's thresholds, a machine's
// figures for a week and a machine-day. Records are immutable once read; every reader throws
// JsonReadError on malformed or ill-typed JSON and never returns a partial record.

// The week's thresholds of quantity per visit, in the unit of the week that holds them.
class ConsumptionStats {
public:
    ConsumptionStats() = default;  // an empty record
    static ConsumptionStats fromJson(json::Text utf8Json);

    double threshold_elevated() const { return threshold_elevated_; }
    double threshold_critical() const { return threshold_critical_; }

private:
    friend struct BreakdownRecordsJson;

    double threshold_elevated_ = 0.0;
    double threshold_critical_ = 0.0;
};

// One machine-day. The breakdown readers check every day of the document but keep none; this record
// exists for reading a single day.
class MachineDayBreakdown {
public:
    MachineDayBreakdown() = default;  // an empty record
    static MachineDayBreakdown fromJson(json::Text utf8Json);

    const QString& date() const { return date_; }
    // The figures come from the first element of "totals" when it is a non-empty array.
    double quantity() const { return quantity_; }
    const std::optional<QString>& unit() const { return unit_; }
    std::int64_t visit_count() const { return visit_count_; }

private:
    friend struct BreakdownRecordsJson;

    QString date_;
    double quantity_ = 0.0;
    std::optional<QString> unit_;
    std::int64_t visit_count_ = 0;
};

// One machine's figures for a week. Texts the back office leaves out are empty.
class MachineDetail {
public:
    MachineDetail() = default;  // an empty record
    static MachineDetail fromJson(json::Text utf8Json);

    const QString& serial_number() const { return serial_number_; }
    const QString& client_name() const { return client_name_; }
    const QString& location_name() const { return location_name_; }
    double quantity() const { return quantity_; }
    const std::optional<QString>& unit() const { return unit_; }
    std::int64_t visit_count() const { return visit_count_; }
    const QString& status() const { return status_; }
    bool isElevated() const { return ::isElevated(status_); }
    bool isCritical() const { return ::isCritical(status_); }
    bool hasAnomaly() const { return ::hasAnomaly(status_); }

private:
    friend struct BreakdownRecordsJson;

    QString serial_number_;
    QString client_name_;
    QString location_name_;
    double quantity_ = 0.0;
    std::optional<QString> unit_;
    std::int64_t visit_count_ = 0;
    QString status_ = statusNormal();
};
