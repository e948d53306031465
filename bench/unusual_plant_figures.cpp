// The refills the demo back office plants, as the unusual-refills rule finds them: how early in a month
// its planted pairs have the visits the rule needs (the current month is listed up to today), and how
// many other pairs ordinary variation and leaking machines have flagged in a month beside them, at the
// small scale over many seeds and at the large and huge ones. Prints the figures that
// tools/demo-server/README.md quotes. Run by hand: unusual_plant_figures [SEEDS] [MONTHS], the seeds of
// the small company (20) and the months, up to March 2026, of the large and huge ones (12).

#include "features/consumption/unusual/refill_figures.h"
#include "features/consumption/unusual/unusual_refills.h"

#include "civil_date.h"
#include "company.h"
#include "month_data.h"
#include "unusual_refill_plant.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

namespace {

// The months the demo back office's tests serve: April 2024 to March 2026.
constexpr int kFirstYear = 2024;
constexpr int kFirstMonth = 4;
constexpr int kMonths = 24;
// The days of a month by which the README says how often the plant shows.
constexpr int kEarlyDays[] = {7, 10};

struct Month {
    int year;
    int month;
};

Month monthAt(int index) {
    const int n = kFirstYear * 12 + kFirstMonth - 1 + index;
    return {n / 12, n % 12 + 1};
}

// A month's refills summed per operator and ingredient, as the view reduces an operator document.
MonthFigures figuresOf(const demo::Company& company, const demo::MonthData& data) {
    std::map<std::pair<int, int>, PairFigures> pairs;
    for (const demo::Refill& r : data.refills) {
        PairFigures& pair = pairs[{r.operatorIndex, r.item}];
        const CommonQuantity quantity = commonQuantity(QString::fromStdString(data.itemUnits[r.item]),
                                                       static_cast<double>(r.quantityMilli) / 1000.0);
        pair.operatorId = QString::fromStdString(company.operators[r.operatorIndex].id);
        pair.itemName = QString::fromStdString(company.items[r.item].name);
        pair.unit = quantity.unit;
        pair.quantity += quantity.quantity;
        ++pair.visits;
    }
    std::vector<PairFigures> all;
    for (auto& [key, pair] : pairs) {
        all.push_back(std::move(pair));
    }
    return MonthFigures(std::move(all));
}

// The day by which the pair has had `visits` refills in the month; 0 if it never has.
int dayReaching(const demo::MonthData& data, const demo::PlantedFill& fill, int visits) {
    int seen = 0;
    for (const demo::Refill& r : data.refills) {
        if (r.operatorIndex == fill.operatorIndex && r.item == fill.item && ++seen == visits) {
            return r.day;
        }
    }
    return 0;
}

struct Figures {
    int months = 0;
    // Months in which both planted pairs had their visits by each of kEarlyDays, and the latest day
    // they took.
    std::array<int, std::size(kEarlyDays)> early{};
    int latestDay = 0;
    int others = 0;  // flagged pairs besides the planted under- and over-fill
    int mostOthers = 0;
    long judged = 0;  // pairs with enough visits to be judged

    void add(const Figures& more) {
        months += more.months;
        for (std::size_t d = 0; d < early.size(); ++d) {
            early[d] += more.early[d];
        }
        latestDay = std::max(latestDay, more.latestDay);
        others += more.others;
        mostOthers = std::max(mostOthers, more.mostOthers);
        judged += more.judged;
    }
};

bool isPlanted(const demo::Company& company, const demo::PlantedFill& fill, const PairFigures& pair) {
    return fill.operatorIndex >= 0 &&
           pair.operatorId == QString::fromStdString(company.operators[fill.operatorIndex].id) &&
           pair.itemName == QString::fromStdString(company.items[fill.item].name);
}

// Every month from `first` on for `count` months, each judged against its six months before.
Figures figuresOf(const demo::Company& company, int first, int count) {
    Figures figures;
    std::vector<MonthFigures> months;
    for (int index = first - unusual_refills::kHistoryMonths; index < first + count; ++index) {
        const Month m = monthAt(index);
        const demo::MonthData data =
            demo::generateMonth(company, m.year, m.month, demo::daysInMonth(m.year, m.month));
        months.push_back(figuresOf(company, data));
        if (index < first) {
            continue;
        }
        const demo::UnusualRefillPlant plant = demo::plantedUnusualRefills(company, m.year, m.month);
        const int under = dayReaching(data, plant.under, unusual_refills::kMinVisits);
        const int over = dayReaching(data, plant.over, unusual_refills::kMinVisits);
        // Within the month, or never (a day past its last).
        const int day = under > 0 && over > 0 ? std::max(under, over) : 32;
        for (std::size_t d = 0; d < std::size(kEarlyDays); ++d) {
            figures.early[d] += day <= kEarlyDays[d] ? 1 : 0;
        }
        figures.latestDay = std::max(figures.latestDay, day);

        std::array<const MonthFigures*, unusual_refills::kHistoryMonths> history{};
        for (int h = 0; h < unusual_refills::kHistoryMonths; ++h) {
            history[static_cast<std::size_t>(h)] =
                &months[months.size() - 1 - unusual_refills::kHistoryMonths + h];
        }
        const unusual_refills::Findings found = unusual_refills::find(months.back(), history);
        int others = 0;
        for (const unusual_refills::UnusualRefill& refill : found.refills) {
            others +=
                isPlanted(company, plant.under, refill.pair) || isPlanted(company, plant.over, refill.pair)
                    ? 0
                    : 1;
        }
        ++figures.months;
        figures.others += others;
        figures.mostOthers = std::max(figures.mostOthers, others);
        figures.judged += found.pairsLookedAt + found.pairsWithoutReference;
    }
    return figures;
}

void print(const char* what, const Figures& figures) {
    std::printf("%s, %d months:\n", what, figures.months);
    std::printf("  the planted under- and over-fill both have their %d visits", unusual_refills::kMinVisits);
    for (std::size_t d = 0; d < std::size(kEarlyDays); ++d) {
        std::printf(" by the %dth in %.0f %%,", kEarlyDays[d], 100.0 * figures.early[d] / figures.months);
    }
    if (figures.latestDay > 31) {
        std::printf(" some months never\n");
    } else {
        std::printf(" on day %d at the latest\n", figures.latestDay);
    }
    std::printf("  other pairs flagged: %.2f a month, at most %d, of %.0f pairs judged\n",
                static_cast<double>(figures.others) / figures.months, figures.mostOthers,
                static_cast<double>(figures.judged) / figures.months);
}

std::string monthText(Month m) {
    char text[16];
    std::snprintf(text, sizeof text, "%d-%02d", m.year, m.month);
    return text;
}

}  // namespace

int main(int argc, char** argv) {
    const int seeds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 20;
    const int bigMonths = argc > 2 ? std::clamp(std::atoi(argv[2]), 1, kMonths) : 12;
    std::printf("Each month against its six before, as the unusual-refills rule judges it\n\n");

    Figures small;
    for (int seed = 1; seed <= seeds; ++seed) {
        small.add(figuresOf(demo::generateCompany(static_cast<std::uint64_t>(seed), demo::Scale::small), 0,
                            kMonths));
    }
    print(("small, seeds 1 to " + std::to_string(seeds) + ", " + monthText(monthAt(0)) + " to " +
           monthText(monthAt(kMonths - 1)))
              .c_str(),
          small);
    for (const auto& [scale, name] :
         {std::pair{demo::Scale::large, "large"}, std::pair{demo::Scale::huge, "huge"}}) {
        print((std::string(name) + ", seed 1, " + monthText(monthAt(kMonths - bigMonths)) + " to " +
               monthText(monthAt(kMonths - 1)))
                  .c_str(),
              figuresOf(demo::generateCompany(1, scale), kMonths - bigMonths, bigMonths));
    }
    return 0;
}
