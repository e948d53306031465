#include "unusual_refill_plant.h"

#include <algorithm>
#include <vector>

#include "month_data.h"
#include "random.h"
#include "trade_pattern.h"

namespace demo {

double UnusualRefillPlant::factorFor(int operatorIndex, int item) const {
    for (const PlantedFill* fill : {&under, &over, &steady}) {
        if (fill->operatorIndex == operatorIndex && fill->item == item) {
            return fill->factor;
        }
    }
    return 1.0;
}

bool UnusualRefillPlant::keepsSteady(int operatorIndex, int item) const {
    const auto op = static_cast<size_t>(operatorIndex);
    return op < plantableItems.size() && (plantableItems[op] & (1u << item));
}

namespace {

// An operator's ingredients that can be planted, by how often the operator refills them, most
// often first: alternately kept for under- and for over-filling, so that an ingredient is only
// ever planted in one direction.
struct Candidate {
    int operatorIndex = 0;
    std::vector<int> underItems;
    std::vector<int> overItems;
    double secondWeekly = 0;
    uint64_t turn = 0;
};

// Ingredients a heavy-handed operator already overfills are left out: a plant on them would
// stack two factors and blur what the demo shows. So are those the seasons swing (chocolate and
// milk): their summer months hold too few refills to show the plant's factor.
std::vector<Candidate> candidatesOf(const Company& c) {
    const std::vector<double> weekly = expectedWeeklyVisits(c);
    const size_t items = c.items.size();
    std::vector<Candidate> candidates;
    for (size_t op = 0; op < c.operators.size(); ++op) {
        std::vector<int> ranked;
        for (size_t item = 0; item < items; ++item) {
            if (!(c.operators[op].heavyItems & (1u << item)) && itemSeason(c.items[item], 7) == 1.0) {
                ranked.push_back(static_cast<int>(item));
            }
        }
        const auto rate = [&](int item) { return weekly[op * items + static_cast<size_t>(item)]; };
        std::stable_sort(ranked.begin(), ranked.end(), [&](int a, int b) { return rate(a) > rate(b); });
        if (ranked.size() < 2) {
            continue;
        }
        Candidate cand;
        cand.operatorIndex = static_cast<int>(op);
        cand.secondWeekly = rate(ranked[1]);
        for (size_t rank = 0; rank < ranked.size(); ++rank) {
            if (rank >= 2 && rate(ranked[rank]) < UnusualRefillPlant::kMinWeeklyVisits / 2) {
                break;
            }
            (rank % 2 == 0 ? cand.underItems : cand.overItems).push_back(ranked[rank]);
        }
        cand.turn = hashOf({c.seed, op, 0x7E57});
        candidates.push_back(std::move(cand));
    }
    return candidates;
}

// Of the operator's ingredients for a direction, the one refilled most over the month's first
// seven days (the most refilled in an average week on a tie).
int busiestItem(const std::vector<int>& items, const std::vector<int>& firstWeek, int operatorIndex,
                size_t itemCount) {
    const auto visits = [&](int item) {
        return firstWeek[static_cast<size_t>(operatorIndex) * itemCount + static_cast<size_t>(item)];
    };
    int best = items.front();
    for (const int item : items) {
        if (visits(item) > visits(best)) {
            best = item;
        }
    }
    return best;
}

}  // namespace

UnusualRefillPlant plantedUnusualRefills(const Company& company, int year, int month) {
    std::vector<Candidate> candidates = candidatesOf(company);
    // The operators refilling two ingredients often enough, and at least four of them (a steady
    // one, and three to take turns) even in a fleet too small to have them.
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const Candidate& a, const Candidate& b) { return a.secondWeekly > b.secondWeekly; });
    const auto often = std::count_if(candidates.begin(), candidates.end(), [](const Candidate& cand) {
        return cand.secondWeekly >= UnusualRefillPlant::kMinWeeklyVisits;
    });
    candidates.resize(std::min(candidates.size(), std::max<size_t>(static_cast<size_t>(often), 4)));
    std::sort(candidates.begin(), candidates.end(),
              [](const Candidate& a, const Candidate& b) { return a.turn < b.turn; });

    UnusualRefillPlant plant;
    if (candidates.empty()) {
        return plant;
    }
    plant.plantableItems.assign(company.operators.size(), 0);
    for (const Candidate& cand : candidates) {
        for (const auto* items : {&cand.underItems, &cand.overItems}) {
            for (const int item : *items) {
                plant.plantableItems[static_cast<size_t>(cand.operatorIndex)] |= 1u << item;
            }
        }
    }
    plant.steady = {candidates[0].operatorIndex, candidates[0].underItems.front(),
                    UnusualRefillPlant::kSteadyFactor};
    const int64_t turns = static_cast<int64_t>(candidates.size()) - 1;
    // With fewer than three taking turns, an ingredient would be planted in half its operator's
    // history, which would then no longer tell the usual figure.
    if (turns < 3) {
        return plant;
    }
    // The current month is listed up to today: the ingredient is chosen by the first seven days,
    // so that the plant has the visits the view needs as early in the month as the operator allows.
    const std::vector<int> firstWeek = firstWeekVisits(company, year, month);
    const int64_t monthNumber = static_cast<int64_t>(year) * 12 + month - 1;
    const auto taking = [&](int64_t offset) -> const Candidate& {
        return candidates[1 + static_cast<size_t>((((monthNumber + offset) % turns) + turns) % turns)];
    };
    const Candidate& under = taking(0);
    const Candidate& over = taking(turns / 2);
    plant.under = {under.operatorIndex,
                   busiestItem(under.underItems, firstWeek, under.operatorIndex, company.items.size()),
                   UnusualRefillPlant::kUnderFactor};
    plant.over = {over.operatorIndex,
                  busiestItem(over.overItems, firstWeek, over.operatorIndex, company.items.size()),
                  UnusualRefillPlant::kOverFactor};
    return plant;
}

}  // namespace demo
