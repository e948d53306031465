/*
 * Checks the generated back-office documents through their JSON text, with a clock fixed by the
 * test so that the current month and the history window are known. The fixture's tests walk the
 * three monthly breakdowns from days upwards, sum the children at each level and compare them with
 * the figures the parent states, then compare the breakdowns with one another. Other tests move
 * the clock, probe the edges of the history and compare seeds. The last ones look at the generated
 * company itself: the special cases it must contain and the sizes of its scales.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <nlohmann/json.hpp>
#include <set>

#include "back_office_data.h"
#include "civil_date.h"
#include "document_shape.h"
#include "test_server.h"

namespace demo {
namespace {

using nlohmann::json;

// Sums of reals written from exact integer sums: they agree to rounding.
bool near(double a, double b) {
    // The tolerance is relative with a floor: for 5000 it is 5e-6, while for 0.2 the max() keeps
    // it at 1e-9 so that it does not shrink towards zero for small sums.
    return std::fabs(a - b) <= 1e-9 * std::max(1.0, std::fabs(a));
}

// Running sum of the two figures that the levels have in common. It starts at zero, so a map's
// operator[] can create an entry for a name seen for the first time and add to it at once.
struct Figures {
    double quantity = 0;
    int64_t visits = 0;
    void add(const json& v) {
        quantity += v["quantity"].get<double>();
        visits += v["visit_count"].get<int64_t>();
    }
};

// Compares a level's figures with the sum of its children's, reporting where they differ.
void expectSums(const json& parent, const Figures& children, const std::string& where) {
    // EXPECT rather than ASSERT, so one wrong level does not hide differences found further on.
    EXPECT_TRUE(near(parent["quantity"].get<double>(), children.quantity))
        << where << ": " << parent["quantity"] << " vs " << children.quantity;
    EXPECT_EQ(parent["visit_count"].get<int64_t>(), children.visits) << where;
}

// Gives each test a fresh clock and data set with seed 7. The clock is declared first because
// members are constructed in declaration order and data_ takes the clock in its constructor;
// swapping the two would hand over an object that is not yet constructed.
class DocumentsTest : public ::testing::Test {
protected:
    ManualClock clock_{test::testNow(), test::testToday()};
    BackOfficeData data_{7, Scale::small, clock_};

    // Fetches and parses one month. A month without a document comes back as a null pointer: that
    // is recorded as a failure, and a null JSON value is returned instead of dereferencing the
    // pointer.
    json doc(Breakdown kind, int year, int month) {
        const auto body = data_.document(kind, year, month);
        EXPECT_TRUE(body) << year << "-" << month;
        return body ? json::parse(*body) : json();
    }
};

TEST_F(DocumentsTest, EveryDocumentHasTheDocumentedJsonTypes) {
    // Joins the first ten problems into one text. Comparing it with "" makes a failure print the
    // problems themselves, and the limit keeps a fault repeated on many machines from flooding the
    // log.
    const auto report = [](const std::vector<std::string>& problems) {
        std::string text;
        for (size_t i = 0; i < problems.size() && i < 10; ++i) {
            text += problems[i] + "\n";
        }
        return text;
    };
    EXPECT_EQ(report(test::checkCategories(json::parse(data_.categories()))), "");
    EXPECT_EQ(report(test::checkItems(json::parse(data_.items()))), "");
    // A full month and the current, partial one.
    for (const auto& [year, month] : {std::pair{2026, 2}, std::pair{2026, 3}}) {
        EXPECT_EQ(report(test::checkConsumption(doc(Breakdown::consumption, year, month))), "");
        EXPECT_EQ(report(test::checkMachineType(doc(Breakdown::machineType, year, month))), "");
        EXPECT_EQ(report(test::checkOperator(doc(Breakdown::byOperator, year, month))), "");
    }
}

TEST_F(DocumentsTest, ConsumptionLevelsAddUp) {
    const json d = doc(Breakdown::consumption, 2026, 2);
    // Filled from the totals that the weeks state, not from the days again, so each level is
    // checked only against the one directly below it.
    std::map<std::string, Figures> monthFromWeeks;
    std::set<std::string> dates;
    for (const json& week : d["weeks"]) {
        std::map<std::string, Figures> weekFromDays;
        for (const json& day : week["days"]) {
            dates.insert(day["date"].get<std::string>());
            const auto date = parseDate(day["date"].get<std::string>());
            ASSERT_TRUE(date);
            // Weeks carry ISO numbers, which run from Monday to Sunday and ignore month borders. 1
            // February 2026 is a Sunday, so it belongs to week 5 and 2 February starts week 6.
            EXPECT_EQ(isoWeek(daysFromCivil(*date)).week, week["week"].get<int>()) << day["date"];
            for (const json& t : day["totals"]) {
                weekFromDays[t["item_name"]].add(t);
            }
        }
        // Compared before the loop, because operator[] below would add an empty entry for an
        // unknown name and change the size. A name that only the week lists then meets zero
        // figures in expectSums.
        EXPECT_EQ(week["totals"].size(), weekFromDays.size()) << "week " << week["week"];
        for (const json& t : week["totals"]) {
            expectSums(t, weekFromDays[t["item_name"]],
                       "week " + week["week"].dump() + " " + t["item_name"].dump());
            monthFromWeeks[t["item_name"]].add(t);
        }
    }
    // February 2026 has 28 days. The set holds distinct dates, so a repeated day cannot stand in
    // for a missing one.
    EXPECT_EQ(dates.size(), 28u);
    EXPECT_EQ(d["totals"].size(), monthFromWeeks.size());
    for (const json& t : d["totals"]) {
        expectSums(t, monthFromWeeks[t["item_name"]], "month " + t["item_name"].dump());
    }
}

TEST_F(DocumentsTest, MachineTypeLevelsAddUp) {
    const json d = doc(Breakdown::machineType, 2026, 2);
    // With no items the loops below would check nothing and the test would pass.
    ASSERT_FALSE(d["items"].empty());
    for (const json& item : d["items"]) {
        // An accumulator is declared inside the loop over its parent, so it restarts for each one.
        // The parent is compared only after its children have been added, and is then itself added
        // to the level above with the figures it states.
        Figures fromTypes;
        for (const json& type : item["machine_types"]) {
            Figures fromWeeks;
            for (const json& week : type["weeks"]) {
                Figures fromMachines;
                for (const json& machine : week["machines"]) {
                    Figures fromDays;
                    for (const json& day : machine["days"]) {
                        // In this breakdown the figures are in the day object itself.
                        fromDays.add(day);
                    }
                    expectSums(machine, fromDays, "machine " + machine["serial_number"].dump());
                    fromMachines.add(machine);
                }
                expectSums(week, fromMachines, "week " + week["week"].dump());
                fromWeeks.add(week);
            }
            expectSums(type, fromWeeks, "type " + type["machine_type"].dump());
            fromTypes.add(type);
        }
        expectSums(item, fromTypes, "item " + item["item_name"].dump());
    }
}

TEST_F(DocumentsTest, OperatorLevelsAddUp) {
    const json d = doc(Breakdown::byOperator, 2026, 2);
    ASSERT_FALSE(d["items"].empty());
    for (const json& item : d["items"]) {
        Figures fromWeeks;
        for (const json& week : item["weeks"]) {
            Figures fromOperators;
            for (const json& op : week["operators"]) {
                Figures fromMachines;
                for (const json& machine : op["machines"]) {
                    Figures fromDays;
                    for (const json& day : machine["days"]) {
                        // Here the day keeps its figures in the first element of "totals", unlike
                        // in the machine type breakdown.
                        fromDays.add(day["totals"][0]);
                    }
                    expectSums(machine, fromDays, "machine " + machine["serial_number"].dump());
                    fromMachines.add(machine);
                }
                expectSums(op, fromMachines, "operator " + op["operator_id"].dump());
                const double perVisit = op["quantity"].get<double>() / op["visit_count"].get<double>();
                // The stated value is rounded to two decimals, so it may be off by half of 0.01,
                // and 1e-9 covers floating-point error. For 10 over 3 visits, 3.33 is accepted
                // against 3.3333.
                EXPECT_NEAR(op["quantity_per_visit"].get<double>(), perVisit, 0.005 + 1e-9);
                fromOperators.add(op);
            }
            expectSums(week, fromOperators, "week " + week["week"].dump());
            fromWeeks.add(week);
        }
        expectSums(item, fromWeeks, "item " + item["item_name"].dump());
    }
}

// The three views of a month are derived from the same refills: per ingredient and week, and per
// ingredient over the month, they show the same quantities and visits.
TEST_F(DocumentsTest, TheThreeBreakdownsAgreePerIngredientAndWeek) {
    // January is a complete month and March stops at the test's today, so agreement is checked for
    // a partial month too.
    for (const auto& [year, month] : {std::pair{2026, 1}, std::pair{2026, 3}}) {
        using Key = std::pair<std::string, int>;
        // Weekly figures are keyed by ingredient name and week number. The machine type and
        // operator documents nest weeks differently, and this common key makes them comparable.
        std::map<Key, Figures> consumption, byType, byOperator;
        std::map<std::string, Figures> monthConsumption, monthByType, monthByOperator;
        const json c = doc(Breakdown::consumption, year, month);
        for (const json& week : c["weeks"]) {
            for (const json& t : week["totals"]) {
                consumption[{t["item_name"], week["week"]}].add(t);
            }
        }
        for (const json& t : c["totals"]) {
            monthConsumption[t["item_name"]].add(t);
        }
        const json byTypeDoc = doc(Breakdown::machineType, year, month);
        const json byOperatorDoc = doc(Breakdown::byOperator, year, month);
        for (const json& item : byTypeDoc["items"]) {
            // The month's figure is read from the item itself instead of being summed from its
            // weeks, so this compares what the documents state at the top level.
            monthByType[item["item_name"]].add(item);
            for (const json& type : item["machine_types"]) {
                for (const json& week : type["weeks"]) {
                    // One ingredient and week occurs once under each machine type, so add() has to
                    // merge several entries into one key here.
                    byType[{item["item_name"], week["week"]}].add(week);
                }
            }
        }
        for (const json& item : byOperatorDoc["items"]) {
            monthByOperator[item["item_name"]].add(item);
            for (const json& week : item["weeks"]) {
                byOperator[{item["item_name"], week["week"]}].add(week);
            }
        }
        // Equal sizes together with the lookups below show that the key sets match. This must come
        // first, since operator[] on the maps inserts missing keys and would change the sizes.
        ASSERT_EQ(byType.size(), byOperator.size());
        ASSERT_EQ(byType.size(), consumption.size());
        for (const auto& [key, figures] : byType) {
            const std::string where = key.first + " week " + std::to_string(key.second);
            // Checked with count() because operator[] would quietly create a zero entry and report
            // a difference in figures instead of a missing key.
            ASSERT_TRUE(byOperator.count(key)) << where;
            EXPECT_TRUE(near(figures.quantity, byOperator[key].quantity)) << where;
            EXPECT_EQ(figures.visits, byOperator[key].visits) << where;
            EXPECT_TRUE(near(figures.quantity, consumption[key].quantity)) << where;
            EXPECT_EQ(figures.visits, consumption[key].visits) << where;
        }
        for (const auto& [name, figures] : monthConsumption) {
            EXPECT_TRUE(near(figures.quantity, monthByType[name].quantity)) << name;
            EXPECT_TRUE(near(figures.quantity, monthByOperator[name].quantity)) << name;
            EXPECT_EQ(figures.visits, monthByOperator[name].visits) << name;
        }
    }
}

TEST_F(DocumentsTest, TheCurrentMonthStopsAtTodayAndKeepsEarlierDays) {
    const json partial = doc(Breakdown::consumption, 2026, 3);
    ASSERT_FALSE(partial["weeks"].empty());
    // Relies on weeks and days being in date order, so that the last day of the last week is the
    // latest one.
    EXPECT_EQ(partial["weeks"].back()["days"].back()["date"], "2026-03-10");

    // Ten days later the same first ten days show the same figures: data is generated per day.
    std::map<std::string, json> before;
    for (const json& week : partial["weeks"]) {
        for (const json& day : week["days"]) {
            before[day["date"]] = day["totals"];
        }
    }
    // Moves the clock that data_ was built with. The next request for the same month must reflect
    // the new day, so a document kept from the first request must not be returned unchanged.
    clock_.setToday({2026, 3, 20});
    const json later = doc(Breakdown::consumption, 2026, 3);
    EXPECT_EQ(later["weeks"].back()["days"].back()["date"], "2026-03-20");
    size_t compared = 0;
    for (const json& week : later["weeks"]) {
        for (const json& day : week["days"]) {
            if (before.count(day["date"])) {
                EXPECT_EQ(day["totals"], before[day["date"]]) << day["date"];
                ++compared;
            }
        }
    }
    // Counts 1 to 10 March. Without it the test would pass if no earlier date appeared in the
    // later document.
    EXPECT_EQ(compared, 10u);
}

TEST_F(DocumentsTest, HistoryCoversTheLast24Months) {
    struct Case {
        int year;
        int month;
        bool inHistory;
    };
    // The window includes the current month: with today in March 2026 it reaches back to April
    // 2024, which is 9 + 12 + 3 = 24 months. March 2024 is one too old and April 2026 lies in the
    // future. Months 0 and 13 must be refused rather than carried into a neighbouring year.
    const Case cases[] = {{2026, 3, true},  {2024, 4, true},  {2024, 3, false}, {2026, 4, false},
                          {2027, 1, false}, {2025, 12, true}, {2026, 0, false}, {2026, 13, false}};
    for (const Case& c : cases) {
        EXPECT_EQ(data_.inHistory(c.year, c.month), c.inHistory) << c.year << "-" << c.month;
        // document() must return null exactly where inHistory() says no, so that callers can rely
        // on either one.
        EXPECT_EQ(data_.document(Breakdown::consumption, c.year, c.month) != nullptr, c.inHistory);
    }
}

TEST(CompanyTest, SameSeedSameDataOtherSeedOtherData) {
    ManualClock clock(test::testNow(), test::testToday());
    // The first two are separate objects with the same seed, so equal text comes from the
    // generation itself and not from a shared result.
    BackOfficeData a(11, Scale::small, clock), b(11, Scale::small, clock), c(12, Scale::small, clock);
    for (const Breakdown kind : {Breakdown::consumption, Breakdown::machineType, Breakdown::byOperator}) {
        EXPECT_EQ(*a.document(kind, 2025, 6), *b.document(kind, 2025, 6));
        EXPECT_NE(*a.document(kind, 2025, 6), *c.document(kind, 2025, 6));
    }
}

// What a demo needs to show: emoji icons and a missing one, accents, both units, an ingredient
// without category and one whose category is unknown, numeric operator ids, an unnamed operator,
// names that need quoting in CSV files, and statuses of every level.
TEST(CompanyTest, TheDemoCompanyHasTheAwkwardCasesForEverySeed) {
    ManualClock clock(test::testNow(), test::testToday());
    for (uint64_t seed = 1; seed <= 4; ++seed) {
        // Adds the seed to the message of any failure inside this loop round.
        SCOPED_TRACE("seed " + std::to_string(seed));
        BackOfficeData data(seed, Scale::small, clock);
        const json categories = json::parse(data.categories());
        const json items = json::parse(data.items());
        std::set<std::string> categoryIds;
        int withIcon = 0, withoutIcon = 0;
        for (const json& c : categories) {
            categoryIds.insert(c["category_id"]);
            c["category_icon"].is_null() ? ++withoutIcon : ++withIcon;
        }
        EXPECT_EQ(withIcon, 6);
        EXPECT_EQ(withoutIcon, 1);
        EXPECT_GE(items.size(), 15u);
        EXPECT_LE(items.size(), 25u);
        std::set<std::string> units;
        int noCategory = 0, unknownCategory = 0, accented = 0;
        for (const json& item : items) {
            units.insert(item["unit"].get<std::string>());
            if (item["category_id"].is_null()) {
                ++noCategory;
            } else if (!categoryIds.count(item["category_id"])) {
                // The id is present but matches no entry of the categories document, which is a
                // different case from a null id.
                ++unknownCategory;
            }
            const std::string name = item["name"];
            // Counts a name once if it has any non-ASCII byte; in UTF-8 these are above 0x7F. The
            // cast matters where char is signed: byte 0xC3 would be -61 and the comparison would
            // fail.
            accented += std::any_of(name.begin(), name.end(),
                                    [](char ch) { return static_cast<unsigned char>(ch) > 0x7F; });
        }
        EXPECT_EQ(units, (std::set<std::string>{"g", "kg"}));
        EXPECT_EQ(noCategory, 1);
        EXPECT_EQ(unknownCategory, 1);
        EXPECT_GE(accented, 3);

        const Company& company = data.company();
        EXPECT_GE(company.machineTypes.size(), 4u);
        EXPECT_LE(company.machineTypes.size(), 6u);
        EXPECT_GE(company.operators.size(), 6u);
        EXPECT_LE(company.operators.size(), 12u);
        EXPECT_GE(company.machines.size(), 40u);
        EXPECT_LE(company.machines.size(), 80u);

        // Sets, because the same operator turns up under many items and weeks; the sizes checked
        // below count distinct operators. They are filled across both months, so a case has to
        // occur in only one of them.
        std::set<std::string> numericIds, unnamed, statuses;
        bool comma = false, quote = false;
        for (const auto& [year, month] : {std::pair{2026, 1}, std::pair{2026, 2}}) {
            const json d = json::parse(*data.document(Breakdown::byOperator, year, month));
            for (const json& item : d["items"]) {
                statuses.insert(item["status"].get<std::string>());
                for (const json& week : item["weeks"]) {
                    for (const json& op : week["operators"]) {
                        statuses.insert(op["status"].get<std::string>());
                        if (op["operator_id"].is_number_integer()) {
                            // dump() gives text for an id of either JSON type, and a string id
                            // keeps its quotes, so 12 and "12" stay distinct.
                            numericIds.insert(op["operator_id"].dump());
                        }
                        if (op["operator_name"].is_null()) {
                            unnamed.insert(op["operator_id"].dump());
                        }
                        for (const json& m : op["machines"]) {
                            statuses.insert(m["status"].get<std::string>());
                            // Joined because the awkward character may be in either the client or
                            // the location name.
                            const std::string place =
                                m["client_name"].get<std::string>() + m["location_name"].get<std::string>();
                            comma |= place.find(',') != std::string::npos;
                            quote |= place.find('"') != std::string::npos;
                        }
                    }
                }
            }
        }
        EXPECT_GE(numericIds.size(), 1u);
        EXPECT_EQ(unnamed.size(), 1u);
        EXPECT_TRUE(comma);
        EXPECT_TRUE(quote);
        // All three statuses must occur somewhere among items, operators and machines taken
        // together, not at each of these levels, and no other value may appear.
        EXPECT_EQ(statuses, (std::set<std::string>{"normal", "elevated", "critical"}));
    }
}

TEST(CompanyTest, ScalesHaveTheirSizes) {
    const Company large = generateCompany(1, Scale::large);
    EXPECT_EQ(large.machines.size(), 5000u);
    EXPECT_EQ(large.operators.size(), 200u);
    // Only the order is fixed for the largest scale, so its exact size can change without breaking
    // this test.
    EXPECT_GT(generateCompany(1, Scale::huge).machines.size(), large.machines.size());
}

}  // namespace
}  // namespace demo
