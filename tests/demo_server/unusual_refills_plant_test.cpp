#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "back_office_data.h"
#include "civil_date.h"
#include "month_data.h"
#include "test_server.h"
#include "unusual_refill_plant.h"

namespace demo {
namespace {

// The figures of one operator × ingredient over a month, and the month's pairs.
struct PairFigures {
    double quantity = 0;
    int64_t visits = 0;
    double perVisit() const { return quantity / static_cast<double>(visits); }
};
using PairKey = std::pair<std::string, std::string>;  // operator id, item name
using MonthFigures = std::map<PairKey, PairFigures>;

// The view weighs quantities in one unit of their kind: an ingredient the back office reports in
// grams one month and in kilograms the next keeps its history.
double inGrams(double quantity, const std::string& unit) {
    return unit == "kg" ? quantity * 1000.0 : quantity;
}

MonthFigures figuresOf(const Company& company, const MonthData& data) {
    MonthFigures figures;
    for (const Refill& r : data.refills) {
        PairFigures& f = figures[{company.operators[r.operatorIndex].id, company.items[r.item].name}];
        f.quantity += inGrams(static_cast<double>(r.quantityMilli) / 1000.0, data.itemUnits[r.item]);
        ++f.visits;
    }
    return figures;
}

// The same figures as the application reads them: the operators' entries of every week.
MonthFigures figuresOf(const nlohmann::json& operatorDocument) {
    MonthFigures figures;
    for (const auto& item : operatorDocument["items"]) {
        for (const auto& week : item["weeks"]) {
            for (const auto& op : week["operators"]) {
                const auto& id = op["operator_id"];
                PairFigures& f =
                    figures[{id.is_string() ? id.get<std::string>() : id.dump(), item["item_name"]}];
                f.quantity += inGrams(op["quantity"].get<double>(), op["unit"].get<std::string>());
                f.visits += op["visit_count"].get<int64_t>();
            }
        }
    }
    return figures;
}

PairKey keyOf(const Company& company, const PlantedFill& fill) {
    return {company.operators[fill.operatorIndex].id, company.items[fill.item].name};
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// How the unusual-refills view judges a pair: its per-visit figure against the median of its own
// history (or of the other operators of the ingredient in the month, with fewer than three
// history months), in robust deviations floored at 5 % of the usual figure.
struct Verdict {
    double perVisit = 0;
    double usual = 0;
    double score = 0;
    bool ownHistory = true;
    bool unusual = false;
};

Verdict judge(const PairKey& pair, const MonthFigures& month, const std::vector<MonthFigures>& history) {
    Verdict v;
    const PairFigures& figures = month.at(pair);
    v.perVisit = figures.perVisit();
    std::vector<double> reference;
    for (const MonthFigures& past : history) {
        const auto it = past.find(pair);
        if (it != past.end() && it->second.visits > 0) {
            reference.push_back(it->second.perVisit());
        }
    }
    if (reference.size() < 3) {
        v.ownHistory = false;
        reference.clear();
        for (const auto& [other, f] : month) {
            if (other.second == pair.second && other.first != pair.first && f.visits > 0) {
                reference.push_back(f.perVisit());
            }
        }
    }
    v.usual = median(reference);
    std::vector<double> deviations;
    for (const double x : reference) {
        deviations.push_back(std::fabs(x - v.usual));
    }
    const double spread = std::max(1.4826 * median(deviations), 0.05 * v.usual);
    v.score = (v.perVisit - v.usual) / spread;
    v.unusual = std::fabs(v.score) >= 3.5 && std::fabs(v.perVisit - v.usual) >= 0.15 * v.usual &&
                figures.visits >= UnusualRefillPlant::kMinVisits;
    return v;
}

// A run of months, each with its six months before.
class PlantedMonths {
public:
    PlantedMonths(const Company& company, int year, int month, int count) : company_(company) {
        int y = year;
        int m = month - 6;
        for (; m < 1; m += 12) {
            --y;
        }
        for (int i = 0; i < count + 6; ++i) {
            months_.push_back({y, m});
            figures_.push_back(figuresOf(company, generateMonth(company, y, m, daysInMonth(y, m))));
            if (++m > 12) {
                m = 1;
                ++y;
            }
        }
    }

    size_t count() const { return months_.size() - 6; }
    std::pair<int, int> month(size_t i) const { return months_[i + 6]; }
    const MonthFigures& figures(size_t i) const { return figures_[i + 6]; }
    std::vector<MonthFigures> history(size_t i) const {
        return {figures_.begin() + static_cast<std::ptrdiff_t>(i),
                figures_.begin() + static_cast<std::ptrdiff_t>(i + 6)};
    }
    UnusualRefillPlant plant(size_t i) const {
        return plantedUnusualRefills(company_, month(i).first, month(i).second);
    }

private:
    const Company& company_;
    std::vector<std::pair<int, int>> months_;
    std::vector<MonthFigures> figures_;
};

struct PlantCase {
    uint64_t seed;
    Scale scale;
    int year;
    int month;
    int months;  // how many months from there on
};

std::string nameOf(const PlantCase& c) {
    return "seed " + std::to_string(c.seed) + " " + scaleName(c.scale) + " from " + std::to_string(c.year) +
           "-" + std::to_string(c.month);
}

// Two years of the company the demo serves by default, a few months of other small ones, and a
// large company's month.
const PlantCase kPlantCases[] = {
    {1, Scale::small, 2024, 3, 24}, {7, Scale::small, 2025, 10, 3}, {2, Scale::small, 2025, 5, 3},
    {3, Scale::small, 2024, 11, 2}, {4, Scale::small, 2025, 8, 2},  {1, Scale::large, 2026, 2, 1},
};

struct PlantRun {
    PlantCase what;
    std::unique_ptr<Company> company;
    std::unique_ptr<PlantedMonths> months;
};

// Generated once for the tests that judge them.
const std::vector<PlantRun>& plantRuns() {
    static const std::vector<PlantRun> runs = [] {
        std::vector<PlantRun> all;
        for (const PlantCase& c : kPlantCases) {
            auto company = std::make_unique<Company>(generateCompany(c.seed, c.scale));
            auto months = std::make_unique<PlantedMonths>(*company, c.year, c.month, c.months);
            all.push_back({c, std::move(company), std::move(months)});
        }
        return all;
    }();
    return runs;
}

// Calls check(company, plant, month's figures, its history) for every month of every run.
template <typename Check>
void forEachPlantedMonth(Check check) {
    for (const PlantRun& r : plantRuns()) {
        for (size_t i = 0; i < r.months->count(); ++i) {
            SCOPED_TRACE(nameOf(r.what) + ", month " + std::to_string(r.months->month(i).first) + "-" +
                         std::to_string(r.months->month(i).second));
            check(*r.company, r.months->plant(i), r.months->figures(i), r.months->history(i));
        }
    }
}

TEST(UnusualRefillPlantTest, UnderAndOverFillsAreFlaggedInTheirDirection) {
    forEachPlantedMonth([](const Company& company, const UnusualRefillPlant& plant, const MonthFigures& month,
                           const std::vector<MonthFigures>& history) {
        struct Expected {
            const PlantedFill& fill;
            FillDirection direction;
        };
        for (const Expected& e :
             {Expected{plant.under, FillDirection::under}, Expected{plant.over, FillDirection::over}}) {
            ASSERT_GE(e.fill.operatorIndex, 0);
            EXPECT_EQ(e.fill.direction(), e.direction);
            const PairKey pair = keyOf(company, e.fill);
            const Verdict v = judge(pair, month, history);
            EXPECT_GE(month.at(pair).visits, UnusualRefillPlant::kMinVisits)
                << pair.first << " " << pair.second;
            EXPECT_TRUE(v.ownHistory);
            EXPECT_TRUE(v.unusual) << pair.first << " " << pair.second << " score " << v.score;
            EXPECT_EQ(v.score < 0, e.direction == FillDirection::under) << v.score;
            // About a third less, or half as much again, than the operator usually gives.
            EXPECT_NEAR(v.perVisit / v.usual, e.fill.factor, 0.08) << pair.first << " " << pair.second;
        }
        EXPECT_NE(plant.under.operatorIndex, plant.over.operatorIndex);
    });
}

TEST(UnusualRefillPlantTest, TheSteadyOperatorStandsOutOnlyAgainstTheOtherOperators) {
    forEachPlantedMonth([](const Company& company, const UnusualRefillPlant& plant, const MonthFigures& month,
                           const std::vector<MonthFigures>& history) {
        const PlantedFill& steady = plant.steady;
        ASSERT_GE(steady.operatorIndex, 0);
        EXPECT_EQ(steady.direction(), FillDirection::over);
        const PairKey pair = keyOf(company, steady);
        const Verdict own = judge(pair, month, history);
        EXPECT_TRUE(own.ownHistory);
        EXPECT_FALSE(own.unusual) << "score " << own.score;
        // Without history the view compares with the other operators, and there it shows.
        const Verdict others = judge(pair, month, {});
        EXPECT_FALSE(others.ownHistory);
        EXPECT_NEAR(others.perVisit / others.usual, UnusualRefillPlant::kSteadyFactor, 0.1);
        EXPECT_TRUE(others.unusual) << "score " << others.score;
        EXPECT_GT(others.score, 0);
    });
}

// Refills vary by operator, week and machine, and a leaking machine over-dispenses now and then:
// the view should still list the plant and a handful of others, not dozens.
TEST(UnusualRefillPlantTest, OrdinaryRefillsRaiseOnlyAFewFlags) {
    forEachPlantedMonth([](const Company& company, const UnusualRefillPlant& plant, const MonthFigures& month,
                           const std::vector<MonthFigures>& history) {
        const PairKey planted[] = {keyOf(company, plant.under), keyOf(company, plant.over)};
        size_t weighed = 0;
        std::vector<std::string> others;
        for (const auto& [pair, figures] : month) {
            if (figures.visits < UnusualRefillPlant::kMinVisits) {
                continue;
            }
            ++weighed;
            if (std::find(std::begin(planted), std::end(planted), pair) == std::end(planted) &&
                judge(pair, month, history).unusual) {
                others.push_back(pair.first + " " + pair.second);
            }
        }
        EXPECT_LE(others.size(), std::max<size_t>(5, weighed / 100))
            << "of " << weighed << ", first " << (others.empty() ? "" : others.front());
    });
}

TEST(UnusualRefillPlantTest, ThePlantIsFixedBySeedAndMonthAndGoesRound) {
    const Company company = generateCompany(7, Scale::small);
    const Company again = generateCompany(7, Scale::small);
    std::vector<int> underOperators;
    int steadyOperator = -1;
    for (int month = 1; month <= 12; ++month) {
        SCOPED_TRACE("2025-" + std::to_string(month));
        const UnusualRefillPlant plant = plantedUnusualRefills(company, 2025, month);
        const UnusualRefillPlant same = plantedUnusualRefills(again, 2025, month);
        for (const auto& [a, b] : {std::pair{plant.under, same.under}, std::pair{plant.over, same.over},
                                   std::pair{plant.steady, same.steady}}) {
            EXPECT_EQ(a.operatorIndex, b.operatorIndex);
            EXPECT_EQ(a.item, b.item);
            EXPECT_EQ(a.factor, b.factor);
        }
        // The month's refills carry it: generating the month twice gives the same quantities.
        const int days = daysInMonth(2025, month);
        EXPECT_EQ(
            figuresOf(company, generateMonth(company, 2025, month, days))
                .at(keyOf(company, plant.under))
                .quantity,
            figuresOf(again, generateMonth(again, 2025, month, days)).at(keyOf(again, plant.under)).quantity);
        if (steadyOperator < 0) {
            steadyOperator = plant.steady.operatorIndex;
        }
        EXPECT_EQ(plant.steady.operatorIndex, steadyOperator);
        EXPECT_NE(plant.under.operatorIndex, steadyOperator);
        EXPECT_NE(plant.over.operatorIndex, steadyOperator);
        if (!underOperators.empty()) {
            EXPECT_NE(plant.under.operatorIndex, underOperators.back())
                << "the same operator two months running";
        }
        underOperators.push_back(plant.under.operatorIndex);
    }
}

// What the application reads: the operator documents of the back office, up to today in the
// current month.
TEST(UnusualRefillPlantTest, TheCurrentMonthsOperatorDocumentShowsThePlant) {
    ManualClock clock(test::testNow(), test::testToday());
    BackOfficeData data(1, Scale::small, clock);
    const auto read = [&](int year, int month) {
        return figuresOf(nlohmann::json::parse(*data.document(Breakdown::byOperator, year, month)));
    };
    std::vector<MonthFigures> history;
    for (int month = 9; month <= 14; ++month) {
        history.push_back(read(2025 + (month - 1) / 12, (month - 1) % 12 + 1));
    }
    const Date today = test::testToday();
    const MonthFigures current = read(today.year, today.month);
    const UnusualRefillPlant plant = plantedUnusualRefills(data.company(), today.year, today.month);
    for (const PlantedFill& fill : {plant.under, plant.over}) {
        const Verdict v = judge(keyOf(data.company(), fill), current, history);
        EXPECT_TRUE(v.unusual) << keyOf(data.company(), fill).first << " score " << v.score;
        EXPECT_EQ(v.score < 0, fill.direction() == FillDirection::under);
    }
    EXPECT_FALSE(judge(keyOf(data.company(), plant.steady), current, history).unusual);
}

}  // namespace
}  // namespace demo
