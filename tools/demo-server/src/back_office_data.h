#pragma once

#include <array>
#include <cstdint>
#include <list>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "clock.h"
#include "company.h"
#include "month_data.h"

namespace demo {

enum class Breakdown { consumption, machineType, byOperator };
std::optional<Breakdown> parseBreakdown(std::string_view text);

// The back office's data: the reference lists, and the monthly documents generated on first request
// and kept for the few months most recently asked for.
class BackOfficeData {
public:
    static constexpr int kHistoryMonths = 24;

    BackOfficeData(uint64_t seed, Scale scale, const Clock& clock);

    const Company& company() const { return company_; }
    const std::string& categories() const { return categories_; }
    const std::string& items() const { return items_; }

    // Whether the month lies within the last 24 months, the current one included.
    bool inHistory(int year, int month) const;
    // The document, or null outside the history.
    std::shared_ptr<const std::string> document(Breakdown kind, int year, int month);
    // The refills behind the documents, or null outside the history.
    std::shared_ptr<const MonthData> monthData(int year, int month);

private:
    struct Entry {
        int year = 0;
        int month = 0;
        int lastDay = 0;
        std::shared_ptr<const MonthData> data;
        std::array<std::shared_ptr<const std::string>, 3> documents;
    };

    Entry& entryFor(int year, int month, int lastDay);
    std::optional<int> lastDayOf(int year, int month) const;

    const Clock& clock_;
    const Company company_;
    // The large scales' documents weigh tens of megabytes each: keep fewer of them.
    const size_t cachedMonths_;
    const std::string categories_;
    const std::string items_;
    std::mutex mutex_;
    std::list<Entry> cache_;  // most recently used first
};

}  // namespace demo
