/*
 * Checks the turns of trade built into the generated demo company: seasons, growth, an event
 * month, a lost client, a late ingredient and a change of unit. history() generates the months
 * once and folds their refills into MonthFigures, and at() finds one of them by date or by month
 * number. The tests mostly compare months as ratios held between a low and a high bound, because
 * the figures are generated and not exact. The tests of the late ingredient and of the unit also
 * read the JSON documents made from the same company.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "back_office_data.h"
#include "civil_date.h"
#include "company_history.h"
#include "documents.h"
#include "month_data.h"
#include "office_calendar.h"
#include "test_server.h"

namespace demo {
namespace {

// One month of the default demo company as a forecast reads it: visits and quantities per
// ingredient, visits per kind of day, and the lost client's visits.
struct MonthFigures {
    int year = 0;
    int month = 0;
    // visits, quantity and units are all indexed by the ingredient's position in Company::items.
    std::vector<int64_t> visits;
    std::vector<double> quantity;  // in the month's unit of the ingredient
    std::vector<std::string> units;
    int64_t ordinaryVisits = 0;  // of the ingredients neither the season nor a one-off turn touches
    int64_t ordinaryVisitsOfKeptClients = 0;
    int64_t lostClientVisits = 0;
    // Both arrays are indexed by DayKind cast to int, so they hold one slot for each of its three
    // kinds.
    int64_t visitsByKind[3] = {};
    int daysOfKind[3] = {};

    // Needs at least one visit of the ingredient in the month; with none this is 0.0 / 0.0, which
    // is not a number and fails the comparisons made with it.
    double perVisit(int item) const { return quantity[item] / static_cast<double>(visits[item]); }
};

constexpr int kFirstYear = 2024;
constexpr int kFirstMonth = 4;  // the 24 months the tests' back office serves, up to March 2026

const Company& company() {
    // Built on first use and shared by the tests, so item indexes and month numbers taken from its
    // history stay valid across them.
    static const Company c = generateCompany(1, Scale::small);
    return c;
}

// The 24 months, generated once.
const std::vector<MonthFigures>& history() {
    static const std::vector<MonthFigures> months = [] {
        const Company& c = company();
        const CompanyHistory& h = c.history;
        std::vector<MonthFigures> all;
        for (int i = 0; i < BackOfficeData::kHistoryMonths; ++i) {
            MonthFigures f;
            // Counts months from April 2024: i = 0 gives 3 / 12 = 0 years on and month 4, i = 9
            // gives 12 / 12 = 1 and month 1, January 2025, and i = 23 gives March 2026.
            f.year = kFirstYear + (kFirstMonth - 1 + i) / 12;
            f.month = (kFirstMonth - 1 + i) % 12 + 1;
            const int days = daysInMonth(f.year, f.month);
            // Asks for the month's full length, March 2026 included, although the tests' clock
            // stands at the 10th; ratios between months then compare whole months.
            const MonthData data = generateMonth(c, f.year, f.month, days);
            f.units = data.itemUnits;
            f.visits.assign(c.items.size(), 0);
            f.quantity.assign(c.items.size(), 0.0);
            // Counts calendar days, with or without refills, so that a day off nobody worked still
            // lowers the average of its kind.
            for (int d = 1; d <= days; ++d) {
                ++f.daysOfKind[static_cast<int>(dayKind(daysFromCivil(f.year, f.month, d)))];
            }
            for (const Refill& r : data.refills) {
                ++f.visits[r.item];
                // quantityMilli is in thousandths of the month's unit: 2500 adds 2.5.
                f.quantity[r.item] += static_cast<double>(r.quantityMilli) / 1000.0;
                ++f.visitsByKind[static_cast<int>(dayKind(daysFromCivil(f.year, f.month, r.day)))];
                const bool lost = c.machines[r.machine].client == h.lostClient;
                // Adds 1 for a refill of the lost client and 0 otherwise, whatever the ingredient.
                f.lostClientVisits += lost;
                const Item& item = c.items[r.item];
                const bool seasonal = item.categoryId == "cat-chocolate" || item.categoryId == "cat-milk";
                // eventItems is a bit mask over item indexes, where bit 3 stands for item 3, so an
                // index tested here has to stay below 32. Leaving out the event, late and winter
                // ingredients gives a baseline that moves with the general season, the growth and
                // the lost client.
                if (!(h.eventItems & (1u << r.item)) && r.item != h.lateItem && !seasonal) {
                    ++f.ordinaryVisits;
                    f.ordinaryVisitsOfKeptClients += !lost;
                }
            }
            all.push_back(std::move(f));
        }
        return all;
    }();
    return months;
}

const MonthFigures& at(int year, int month) {
    const int64_t index = monthNumber(year, month) - monthNumber(kFirstYear, kFirstMonth);
    // June 2024 gives index 2. A month before April 2024 turns into a huge size_t, so at() throws
    // for it just as it does for one past the end.
    return history().at(static_cast<size_t>(index));
}

const MonthFigures& at(int64_t number) {
    // A month number is year * 12 + month - 1: 24302 / 12 is 2025 and 24302 % 12 + 1 is 3, so
    // March 2025.
    return at(static_cast<int>(number / 12), static_cast<int>(number % 12) + 1);
}

int itemNamed(const std::string& name) {
    for (size_t i = 0; i < company().items.size(); ++i) {
        if (company().items[i].name == name) {
            return static_cast<int>(i);
        }
    }
    ADD_FAILURE() << name << " is not an ingredient";
    // The failure is already recorded; 0 only keeps the caller's indexing in range.
    return 0;
}

TEST(TradeHistoryTest, WeekendsAndHolidaysCarryAboutATenthOfAWorkingDay) {
    int64_t visits[3] = {};
    int days[3] = {};
    for (const MonthFigures& f : history()) {
        for (int kind = 0; kind < 3; ++kind) {
            visits[kind] += f.visitsByKind[kind];
            days[kind] += f.daysOfKind[kind];
        }
    }
    // Average refills per calendar day of one kind, over the whole history and not month by month.
    const auto perDay = [&](DayKind kind) {
        const int k = static_cast<int>(kind);
        return static_cast<double>(visits[k]) / days[k];
    };
    const double working = perDay(DayKind::working);
    EXPECT_GT(working, 30.0);
    for (const DayKind kind : {DayKind::saturday, DayKind::sundayOrHoliday}) {
        const double share = perDay(kind) / working;
        EXPECT_GT(share, 0.04) << static_cast<int>(kind);
        EXPECT_LT(share, 0.2) << static_cast<int>(kind);
    }
    // A holiday on a weekday is a day off: 14 July 2025 was a Monday, 1 May 2025 a Thursday.
    for (const Date holiday : {Date{2025, 7, 14}, Date{2025, 5, 1}, Date{2024, 8, 15}}) {
        // Generating up to the holiday is enough, since only that day's refills are counted.
        const MonthData data = generateMonth(company(), holiday.year, holiday.month, holiday.day);
        const auto onTheDay = std::count_if(data.refills.begin(), data.refills.end(),
                                            [&](const Refill& r) { return r.day == holiday.day; });
        EXPECT_LT(static_cast<double>(onTheDay), 0.25 * working) << formatDate(holiday);
    }
}

// Ratios of one month's figures to another's: visits of the ordinary ingredients, or of one.
TEST(TradeHistoryTest, TheSeasonsShapeTheYear) {
    struct Case {
        const char* what;
        Date month;
        Date against;
        const char* item;  // nullptr: the ordinary ingredients together
        double low;
        double high;
    };
    const Case cases[] = {
        {"August is about half", {2024, 8}, {2024, 6}, nullptr, 0.35, 0.6},
        {"August is about half", {2025, 8}, {2025, 6}, nullptr, 0.35, 0.6},
        {"July is lower", {2024, 7}, {2024, 6}, nullptr, 0.65, 0.95},
        {"July is lower", {2025, 7}, {2025, 6}, nullptr, 0.65, 0.95},
        {"December is lower", {2024, 12}, {2024, 11}, nullptr, 0.65, 0.95},
        {"December is lower", {2025, 12}, {2025, 11}, nullptr, 0.65, 0.95},
        {"September is back", {2024, 9}, {2024, 6}, nullptr, 0.95, 1.3},
    };
    for (const Case& c : cases) {
        const MonthFigures& a = at(c.month.year, c.month.month);
        const MonthFigures& b = at(c.against.year, c.against.month);
        // With 600 ordinary visits in June, the August bounds of 0.35 and 0.6 accept 210 to 360
        // visits.
        const double ratio =
            c.item ? static_cast<double>(a.visits[itemNamed(c.item)]) / b.visits[itemNamed(c.item)]
                   : static_cast<double>(a.ordinaryVisits) / b.ordinaryVisits;
        EXPECT_GE(ratio, c.low) << c.what << ": " << formatDate(c.month);
        EXPECT_LE(ratio, c.high) << c.what << ": " << formatDate(c.month);
    }
}

// Chocolate and milk drinks are drunk more in winter: against the other ingredients, January weighs
// more than June for them.
TEST(TradeHistoryTest, ChocolateAndMilkAreHigherInWinter) {
    for (const char* item : {"Chocolat", "Cacao amer", "Lait en poudre"}) {
        for (const int year : {2025, 2026}) {
            const MonthFigures& winter = at(year, 1);
            // January 2025 is set against June 2024, seven months earlier. Growth over those
            // months is in the item's ratio and in the ordinary one, so dividing the two cancels
            // it: 1.6 against 1.07 leaves about 1.5 for the season.
            const MonthFigures& summer = at(year - 1, 6);
            const double itemRatio =
                static_cast<double>(winter.visits[itemNamed(item)]) / summer.visits[itemNamed(item)];
            const double ordinaryRatio = static_cast<double>(winter.ordinaryVisits) / summer.ordinaryVisits;
            EXPECT_GT(itemRatio / ordinaryRatio, 1.25) << item << " " << year;
            EXPECT_LT(itemRatio / ordinaryRatio, 2.3) << item << " " << year;
        }
    }
    // Sugar is the control: the same measure on an ingredient without a winter peak has to come
    // out near 1.
    const int sugar = itemNamed("Sucre");
    const double sugarRatio = static_cast<double>(at(2025, 1).visits[sugar]) / at(2024, 6).visits[sugar];
    const double ordinaryRatio = static_cast<double>(at(2025, 1).ordinaryVisits) / at(2024, 6).ordinaryVisits;
    EXPECT_NEAR(sugarRatio / ordinaryRatio, 1.0, 0.1) << "sugar has no season";
}

// About 1 % a month: the second year against the first, the lost client's machines aside.
TEST(TradeHistoryTest, TheBusinessGrowsAboutOnePercentAMonth) {
    int64_t first = 0, second = 0;
    for (size_t i = 0; i < history().size(); ++i) {
        (i < 12 ? first : second) += history()[i].ordinaryVisitsOfKeptClients;
    }
    // Each year holds the same twelve calendar months, April to March, so the seasons cancel out.
    // Growth of 1 % a month compounds to 1.01^12, about 1.127, which lies between the bounds.
    const double growth = static_cast<double>(second) / static_cast<double>(first);
    EXPECT_GT(growth, 1.08);
    EXPECT_LT(growth, 1.18);
}

TEST(TradeHistoryTest, TheEventMonthAboutDoublesItsIngredientsOnly) {
    const CompanyHistory& h = company().history;
    // With an empty mask the loop below would skip every ingredient and check none of them.
    ASSERT_NE(h.eventItems, 0u);
    const MonthFigures& event = at(h.eventMonth);
    // Both neighbours must lie within the 24 months, or at() throws.
    for (int64_t neighbour : {h.eventMonth - 1, h.eventMonth + 1}) {
        const MonthFigures& other = at(neighbour);
        SCOPED_TRACE(std::to_string(event.year) + "-" + std::to_string(event.month) + " against " +
                     std::to_string(other.year) + "-" + std::to_string(other.month));
        for (size_t item = 0; item < company().items.size(); ++item) {
            if (!(h.eventItems & (1u << item))) {
                continue;
            }
            // Quantities compare only in the same unit; grams against kilograms would be off by a
            // factor of a thousand.
            ASSERT_EQ(event.units[item], other.units[item]);
            EXPECT_GE(event.quantity[item], 1.7 * other.quantity[item]) << company().items[item].name;
            // More refills, not larger ones: the unusual refills would take larger ones for a fault.
            EXPECT_NEAR(event.perVisit(item) / other.perVisit(item), 1.0, 0.05) << company().items[item].name;
        }
        // The other ingredients must not rise along with the event, or the whole month would
        // simply be busier.
        const double ordinary = static_cast<double>(event.ordinaryVisits) / other.ordinaryVisits;
        EXPECT_LT(ordinary, 1.3);
    }
}

TEST(TradeHistoryTest, TheLostClientIsNeverVisitedAgain) {
    const CompanyHistory& h = company().history;
    for (const MonthFigures& f : history()) {
        SCOPED_TRACE(std::to_string(f.year) + "-" + std::to_string(f.month));
        // lostFrom is the first month without the client, so that month already has to show zero
        // visits.
        if (monthNumber(f.year, f.month) < h.lostFrom) {
            // A client the fleet's figures show: about a tenth of the visits.
            EXPECT_GT(static_cast<double>(f.lostClientVisits), 0.05 * static_cast<double>(f.ordinaryVisits));
        } else {
            EXPECT_EQ(f.lostClientVisits, 0);
        }
    }
}

TEST(TradeHistoryTest, TheLateIngredientIsListedButRefilledOnlyFromItsMonth) {
    const CompanyHistory& h = company().history;
    // lateItem indexes the visits below, so a negative value has to stop the test here.
    ASSERT_GE(h.lateItem, 0);
    // Six months or more of it before the tests' current month, and a year or more without it.
    EXPECT_LE(h.lateFrom, monthNumber(2025, 9));
    // A start in April 2025 leaves April 2024 to March 2025, twelve months, without it; a start in
    // September leaves six full months of it before March 2026.
    EXPECT_GE(h.lateFrom, monthNumber(2025, 4));
    for (const MonthFigures& f : history()) {
        SCOPED_TRACE(std::to_string(f.year) + "-" + std::to_string(f.month));
        if (monthNumber(f.year, f.month) < h.lateFrom) {
            EXPECT_EQ(f.visits[h.lateItem], 0);
        } else {
            EXPECT_GT(f.visits[h.lateItem], 10);
        }
    }
    bool listed = false;
    // The list is built from the company alone, so the ingredient has to appear in it whatever
    // month its refills begin.
    for (const auto& item : nlohmann::json::parse(itemsDocument(company()))) {
        listed |= item["name"] == company().items[h.lateItem].name;
    }
    EXPECT_TRUE(listed);
}

// Every unit written under an ingredient's entries, wherever the document nests them.
void collectUnits(const nlohmann::json& node, const std::string& item, bool inItem,
                  std::set<std::string>& units, int& count) {
    if (node.is_object()) {
        // Once an object carries the ingredient's name, everything nested below it counts as its
        // own, since deeper entries need not repeat the name. The flag is passed down by value, so
        // sibling entries of other ingredients are not affected.
        const bool here = inItem || (node.contains("item_name") && node["item_name"] == item);
        if (here && node.contains("unit")) {
            units.insert(node["unit"].get<std::string>());
            // The set drops duplicates, so the count is what tells how many entries were really
            // read.
            ++count;
        }
        for (const auto& [key, child] : node.items()) {
            collectUnits(child, item, here, units, count);
        }
    } else if (node.is_array()) {
        for (const auto& child : node) {
            collectUnits(child, item, inItem, units, count);
        }
    }
}

TEST(TradeHistoryTest, AnIngredientChangesFromGramsToKilogramsInEveryBreakdown) {
    const CompanyHistory& h = company().history;
    ASSERT_GE(h.unitItem, 0);
    const std::string name = company().items[h.unitItem].name;
    ManualClock clock(test::testNow(), test::testToday());
    // Same seed and scale as company(), so the unitItem and unitFrom read from its history hold
    // for these documents too.
    BackOfficeData data(1, Scale::small, clock);
    struct Case {
        int64_t month;
        const char* unit;
    };
    // The last month in grams, the first in kilograms and the one after, which shows that the
    // change lasts.
    for (const Case& c : {Case{h.unitFrom - 1, "g"}, Case{h.unitFrom, "kg"}, Case{h.unitFrom + 1, "kg"}}) {
        const int year = static_cast<int>(c.month / 12);
        const int month = static_cast<int>(c.month % 12) + 1;
        for (const Breakdown kind : {Breakdown::consumption, Breakdown::machineType, Breakdown::byOperator}) {
            SCOPED_TRACE(std::to_string(year) + "-" + std::to_string(month) + " breakdown " +
                         std::to_string(static_cast<int>(kind)));
            std::set<std::string> units;
            int count = 0;
            collectUnits(nlohmann::json::parse(*data.document(kind, year, month)), name, false, units, count);
            EXPECT_GT(count, 10);
            // Comparing whole sets also fails when a single nested entry still has the other unit.
            EXPECT_EQ(units, std::set<std::string>{c.unit});
        }
    }
    // The same refills, a thousand times smaller in figures.
    const MonthFigures& grams = at(h.unitFrom - 1);
    const MonthFigures& kilograms = at(h.unitFrom + 1);
    // 250 g a visit before and 0.25 kg after give 0.25 * 1000 / 250 = 1; the tolerance leaves room
    // for the ordinary variation between two months.
    EXPECT_NEAR(kilograms.perVisit(h.unitItem) * 1000.0 / grams.perVisit(h.unitItem), 1.0, 0.05);
    // The reference list gives the unit it has now.
    for (const auto& item : nlohmann::json::parse(itemsDocument(company()))) {
        if (item["name"] == name) {
            EXPECT_EQ(item["unit"], "kg");
        }
    }
}

}  // namespace
}  // namespace demo
