/*
 * Answers requests for a month's data from a small cache, generating what is absent. A request
 * first passes lastDayOf, which refuses months outside the history and cuts the current one at
 * today; entryFor then finds or generates the month under mutex_, and document writes the
 * requested breakdown once per cached month. The company is generated in the constructor and does
 * not change afterwards.
 */
#include "back_office_data.h"

#include "documents.h"

namespace demo {

std::optional<Breakdown> parseBreakdown(std::string_view text) {
    if (text == "consumption") {
        return Breakdown::consumption;
    }
    if (text == "machine-type") {
        return Breakdown::machineType;
    }
    if (text == "operator") {
        return Breakdown::byOperator;
    }
    return std::nullopt;
}

// Members are initialized in their declaration order, and categories_ and items_ are written from
// company_, so company_ must stay declared before them. The clock is held by reference and must
// outlive this object.
BackOfficeData::BackOfficeData(uint64_t seed, Scale scale, const Clock& clock)
    : clock_(clock),
      company_(generateCompany(seed, scale)),
      cachedMonths_(scale == Scale::small ? 6 : 2),
      categories_(categoriesDocument(company_)),
      items_(itemsDocument(company_)) {}

bool BackOfficeData::inHistory(int year, int month) const {
    return lastDayOf(year, month).has_value();
}

std::optional<int> BackOfficeData::lastDayOf(int year, int month) const {
    if (month < 1 || month > 12) {
        return std::nullopt;
    }
    const Date today = clock_.today();
    // Months are counted on one line so that year ends need no special case: January 2025 is 24300
    // and December 2024 is 24299. With 24300 as the current month, 24277 (February 2023) is the
    // oldest accepted, which makes 24 months.
    const int64_t current = static_cast<int64_t>(today.year) * 12 + today.month - 1;
    const int64_t asked = static_cast<int64_t>(year) * 12 + month - 1;
    if (asked > current || asked <= current - kHistoryMonths) {
        return std::nullopt;
    }
    // The current month stops at today.
    return asked == current ? today.day : daysInMonth(year, month);
}

// The caller must hold mutex_. lastDay is part of the key, so once today moves on, the current
// month is generated anew and its shorter entry ages out.
BackOfficeData::Entry& BackOfficeData::entryFor(int year, int month, int lastDay) {
    for (auto it = cache_.begin(); it != cache_.end(); ++it) {
        if (it->year == year && it->month == month && it->lastDay == lastDay) {
            cache_.splice(cache_.begin(), cache_, it);
            return cache_.front();
        }
    }
    Entry entry{year,
                month,
                lastDay,
                std::make_shared<const MonthData>(generateMonth(company_, year, month, lastDay)),
                {}};
    cache_.push_front(std::move(entry));
    // The new entry is at the front and the limit is at least 2, so the one dropped is another.
    // Callers who still hold its shared pointers keep that data alive.
    if (cache_.size() > cachedMonths_) {
        cache_.pop_back();
    }
    return cache_.front();
}

std::shared_ptr<const MonthData> BackOfficeData::monthData(int year, int month) {
    const auto lastDay = lastDayOf(year, month);
    if (!lastDay) {
        return nullptr;
    }
    std::lock_guard lock(mutex_);
    return entryFor(year, month, *lastDay).data;
}

std::shared_ptr<const std::string> BackOfficeData::document(Breakdown kind, int year, int month) {
    const auto lastDay = lastDayOf(year, month);
    if (!lastDay) {
        return nullptr;
    }
    // One lock for generation and writing: concurrent requests for a month wait for the first
    // instead of generating it twice.
    std::lock_guard lock(mutex_);
    Entry& entry = entryFor(year, month, *lastDay);
    // The enumerator's value is the array index, so a new Breakdown needs a larger array as well
    // as a case below.
    auto& doc = entry.documents[static_cast<size_t>(kind)];
    if (!doc) {
        switch (kind) {
            case Breakdown::consumption:
                doc = std::make_shared<const std::string>(consumptionDocument(company_, *entry.data));
                break;
            case Breakdown::machineType:
                doc = std::make_shared<const std::string>(machineTypeDocument(company_, *entry.data));
                break;
            case Breakdown::byOperator:
                doc = std::make_shared<const std::string>(operatorDocument(company_, *entry.data));
                break;
        }
    }
    return doc;
}

}  // namespace demo
