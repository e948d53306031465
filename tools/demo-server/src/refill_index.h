#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "month_data.h"

namespace demo {

// Refills sorted by a packed key whose fields nest from the most significant bits down, so that
// every level of a breakdown is a contiguous run of the sorted array.
class RefillIndex {
public:
    using Entry = std::pair<uint64_t, uint32_t>;

    template <typename KeyOf>
    RefillIndex(const MonthData& data, KeyOf keyOf) : data_(data) {
        entries_.reserve(data.refills.size());
        for (uint32_t i = 0; i < data.refills.size(); ++i) {
            entries_.push_back({keyOf(data.refills[i]), i});
        }
        std::sort(entries_.begin(), entries_.end());
    }

    size_t size() const { return entries_.size(); }
    uint64_t key(size_t at) const { return entries_[at].first; }
    const Refill& refill(size_t at) const { return data_.refills[entries_[at].second]; }

    // End of the run starting at begin whose keys agree above the given bit.
    size_t runEnd(size_t begin, size_t end, int shift) const {
        const uint64_t head = entries_[begin].first >> shift;
        size_t i = begin + 1;
        while (i < end && (entries_[i].first >> shift) == head) {
            ++i;
        }
        return i;
    }

    struct Sum {
        int64_t quantityMilli = 0;
        int64_t visits = 0;
        double quantity() const { return static_cast<double>(quantityMilli) / 1000.0; }
        double perVisit() const { return visits ? quantity() / static_cast<double>(visits) : 0.0; }
    };

    Sum sum(size_t begin, size_t end) const {
        Sum s;
        for (size_t i = begin; i < end; ++i) {
            s.quantityMilli += refill(i).quantityMilli;
        }
        s.visits = static_cast<int64_t>(end - begin);
        return s;
    }

    std::vector<double> perVisitValues(size_t begin, size_t end) const {
        std::vector<double> values;
        values.reserve(end - begin);
        for (size_t i = begin; i < end; ++i) {
            values.push_back(static_cast<double>(refill(i).quantityMilli) / 1000.0);
        }
        return values;
    }

private:
    const MonthData& data_;
    std::vector<Entry> entries_;
};

}  // namespace demo
