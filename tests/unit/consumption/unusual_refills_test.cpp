/*
 * Checks the rule that picks out unusual refills, with no view or server, and the step that
 * reduces an operator document to one figure per operator, ingredient and unit. The rule's tests
 * build a month and up to six earlier ones in memory, pass them through findIn and compare the
 * findings with numbers worked out by hand or recomputed the long way. A pair is measured against
 * its own history where there is enough of it, otherwise against the other operators of the same
 * ingredient and unit.
 */
#include "features/consumption/unusual/unusual_refills.h"
#include "features/consumption/unusual/refill_figures.h"
#include "services/documents/operator_breakdown.h"
#include "support/month_figures.h"

#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <vector>

namespace {

using unusual_refills::ComparedWith;
using unusual_refills::Direction;
using History = std::array<std::optional<MonthFigures>, unusual_refills::kHistoryMonths>;

// One operator's month of coffee: `perVisit` grams on each of `visits` visits.
PairFigures coffee(const char* operatorId, double perVisit, std::int64_t visits = 10) {
    // The total is stored, not the figure per visit: 12 g over 10 visits becomes 120, and the rule
    // divides it again.
    return {operatorId,
            QStringLiteral("Op ") + QString::fromLatin1(operatorId),
            QStringLiteral("Café"),
            QStringLiteral("g"),
            perVisit * static_cast<double>(visits),
            visits};
}

// Ana's last six months at these figures per visit, oldest first; none: the month is absent.
History anasHistory(const std::array<std::optional<double>, 6>& perVisit) {
    // The position is the month, so an absent month leaves a gap and does not move the later ones
    // up.
    History history;
    for (std::size_t i = 0; i < perVisit.size(); ++i) {
        if (perVisit[i]) {
            history[i] = MonthFigures({coffee("ana", *perVisit[i])});
        }
    }
    return history;
}

// Turns absent months into null pointers, the form the rule takes. The pointers reach into
// history, which callers often pass as a temporary, so the findings read after the call must not
// refer back to it.
unusual_refills::Findings findIn(const MonthFigures& month, const History& history) {
    std::array<const MonthFigures*, unusual_refills::kHistoryMonths> months{};
    for (std::size_t i = 0; i < history.size(); ++i) {
        months[i] = history[i] ? &*history[i] : nullptr;
    }
    return unusual_refills::find(month, months);
}

// Filled by position in the table below, so a new field belongs at the end. The defaults fit a
// lone pair that has a history: one pair looked at, none left out.
struct RuleCase {
    const char* name;
    std::vector<PairFigures> month;
    std::array<std::optional<double>, 6> history;
    // Ana's pair flagged, and how; none: not flagged.
    std::optional<Direction> flagged;
    // Checked only when a flag is expected; in the other cases its value has no effect.
    ComparedWith comparedWith = ComparedWith::ownHistory;
    int lookedAt = 1;
    int tooFewVisits = 0;
    // Enough visits, but nothing to compare with.
    int withoutReference = 0;
};

TEST(UnusualRefillsRule, FlagsWhatIsOutOfLineWithItsReference) {
    // The median is 18. The spread is at least 5 % of that, 0.9, so 18.9 scores at most 1 and
    // stays unflagged, while 12 and 27 lie 6 and 9 g away. Further down, the identical months at
    // 20 g have a spread of 1: 22 scores 2 and is usual, 24 scores 4 and is not.
    const std::array<std::optional<double>, 6> steady18 = {18.0, 18.5, 17.5, 18.0, 18.2, 17.8};
    const std::vector<RuleCase> cases = {
        {"a third under her own history", {coffee("ana", 12.0)}, steady18, Direction::under},
        {"half again over her own history", {coffee("ana", 27.0)}, steady18, Direction::over},
        {"a steady high filler among lower ones is not flagged",
         {coffee("ana", 22.6), coffee("bob", 18.0), coffee("cy", 18.2), coffee("dee", 17.9)},
         {22.5, 22.4, 22.6, 22.5, 22.7, 22.5},
         std::nullopt,
         ComparedWith::ownHistory,
         4},
        {"within the usual scatter", {coffee("ana", 18.9)}, steady18, std::nullopt},
        {"too few visits: left out however odd",
         {coffee("ana", 12.0, 4)},
         steady18,
         std::nullopt,
         ComparedWith::ownHistory,
         0,
         1},
        {"no visit at all is left out, not divided",
         {{"ana", "Op ana", "Café", "g", 50.0, 0}},
         steady18,
         std::nullopt,
         ComparedWith::ownHistory,
         0,
         1},
        {"two history months: compared with the other operators",
         {coffee("ana", 12.0), coffee("bob", 18.0), coffee("cy", 18.3), coffee("dee", 17.8)},
         {std::nullopt, std::nullopt, std::nullopt, std::nullopt, 18.0, 18.1},
         Direction::under,
         ComparedWith::otherOperators,
         4},
        {"two history months and too few others to compare with: not judged",
         {coffee("ana", 12.0), coffee("bob", 18.0)},
         {std::nullopt, std::nullopt, std::nullopt, std::nullopt, 18.0, 18.1},
         std::nullopt,
         ComparedWith::otherOperators,
         0,
         0,
         2},
        {"nothing usually refilled: not judged",
         {coffee("ana", 5.0)},
         {0.0, 0.0, 0.0, 0.0, 0.0, 0.0},
         std::nullopt,
         ComparedWith::ownHistory,
         0,
         0,
         1},
        {"absent history months: the rest still make a history",
         {coffee("ana", 12.0)},
         {std::nullopt, 18.0, std::nullopt, 18.2, 17.9, 18.0},
         Direction::under},
        {"identical history: the spread's floor keeps a 10 % change usual",
         {coffee("ana", 22.0)},
         {20.0, 20.0, 20.0, 20.0, 20.0, 20.0},
         std::nullopt},
        {"identical history: a 20 % change is unusual",
         {coffee("ana", 24.0)},
         {20.0, 20.0, 20.0, 20.0, 20.0, 20.0},
         Direction::over},
    };
    for (const RuleCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Only Ana is given a history, so any other operator in the month is compared with the
        // rest. In the case of the high filler, Bob, Cy and Dee have three others each and count
        // as looked at, which makes 4.
        const unusual_refills::Findings findings = findIn(MonthFigures(c.month), anasHistory(c.history));
        EXPECT_EQ(findings.pairsLookedAt, c.lookedAt);
        EXPECT_EQ(findings.pairsTooFewVisits, c.tooFewVisits);
        EXPECT_EQ(findings.pairsWithoutReference, c.withoutReference);
        const auto ana = std::find_if(findings.refills.begin(), findings.refills.end(), [](const auto& r) {
            return r.pair.operatorId == QStringLiteral("ana");
        });
        // An assertion, not an expectation: it ends the test before the lines below could
        // dereference the end iterator.
        ASSERT_EQ(ana != findings.refills.end(), c.flagged.has_value());
        if (c.flagged) {
            EXPECT_EQ(ana->direction, *c.flagged);
            EXPECT_EQ(ana->comparedWith, c.comparedWith);
        }
        EXPECT_EQ(findings.refills.size(), c.flagged ? 1u : 0u) << "only Ana's pair can be out of line";
    }
}

// With a usual figure of 20 and a spread of 1, 24 g scores (24 - 20) / 1 = 4 and is a change of 4
// / 20 = 20 %.
TEST(UnusualRefillsRule, FiguresOfAFlaggedPair) {
    // Identical months: the usual figure is 20 and the spread its 5 % floor, 1.
    const auto findings = findIn(MonthFigures({coffee("ana", 24.0, 8)}),
                                 anasHistory({20.0, 20.0, std::nullopt, 20.0, 20.0, 20.0}));
    ASSERT_EQ(findings.refills.size(), 1u);
    const unusual_refills::UnusualRefill& refill = findings.refills.front();
    EXPECT_DOUBLE_EQ(refill.perVisit, 24.0);
    EXPECT_DOUBLE_EQ(refill.usualPerVisit, 20.0);
    EXPECT_NEAR(refill.score, 4.0, 1e-9);
    EXPECT_NEAR(refill.changePercent, 20.0, 1e-9);
    EXPECT_EQ(refill.pair.visits, 8);
    // The history oldest first, then the month itself. The absent third month stays empty instead
    // of becoming 0, which would read as a month without refills.
    const std::array<std::optional<double>, 7> line = {20.0, 20.0, std::nullopt, 20.0, 20.0, 20.0, 24.0};
    EXPECT_EQ(refill.perVisitByMonth, line);
}

TEST(UnusualRefillsRule, RanksByTheSizeOfTheScore) {
    History history;
    for (auto& month : history) {
        // No scatter, so the spread is 5 % of 18 = 0.9 for each of the three.
        month = MonthFigures({coffee("ana", 18.0), coffee("bob", 18.0), coffee("cy", 18.0)});
    }
    // Bob's small under-fill scores -5, Cy's over-fill +10, Ana's under-fill -6.67.
    const auto findings =
        findIn(MonthFigures({coffee("ana", 12.0), coffee("bob", 13.5), coffee("cy", 27.0)}), history);
    std::vector<QString> order;
    for (const auto& refill : findings.refills) {
        order.push_back(refill.pair.operatorId);
    }
    // Ranked by size without the sign: 10, 6.67, 5. Ordering by the signed score would give Cy,
    // Bob, Ana, and the order of the month itself is Ana, Bob, Cy.
    EXPECT_EQ(order, (std::vector<QString>{"cy", "ana", "bob"}));
}

// Without a history, a pair's usual figure is the median of the other operators' figures of its
// ingredient and unit, and its spread their median deviation: the pair's own figure is never among them.
TEST(UnusualRefillsRule, WithoutHistoryThePairIsComparedWithTheOthersOfItsIngredientAlone) {
    // The expected median and deviation are written out by hand, so the test does not lean on the
    // code it checks.
    struct Case {
        const char* name;
        std::vector<double> others;
        double usual;
        // The median deviation, before its scale and its floor.
        double deviation;
    };
    // In the last case the middle two of six are 33 and 36, giving 34.5. The distances from it,
    // sorted, are 1.5, 1.5, 3.5, 4.5, 5.5 and 6.5, whose middle two give 4.
    const std::vector<Case> cases = {
        {"three others: the middle one", {17.0, 18.0, 21.0}, 18.0, 1.0},
        {"four others: between the middle two", {16.0, 17.0, 19.0, 22.0}, 18.0, 1.5},
        {"equal figures", {18.0, 18.0, 18.0, 18.0, 30.0}, 18.0, 0.0},
        {"all above her", {30.0, 31.0, 33.0, 36.0, 40.0, 41.0}, 34.5, 4.0},
    };
    // Below, among and above most of the others, with the same usual figure expected each time: if
    // Ana's own figure were counted in, the median would move with it.
    for (const double own : {12.0, 18.0, 50.0}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + ", Ana at " + std::to_string(own));
            std::vector<PairFigures> month = {coffee("ana", own)};
            for (std::size_t i = 0; i < c.others.size(); ++i) {
                month.push_back(coffee(("o" + std::to_string(i)).c_str(), c.others[i]));
            }
            // Other ingredients and units beside hers, sorted before and after her own, change nothing.
            for (const char* id : {"ana", "bob", "cy"}) {
                month.push_back({id, "", QStringLiteral("Cacao"), QStringLiteral("g"), 900.0, 10});
                month.push_back({id, "", QStringLiteral("Café"), QStringLiteral("L"), 1.0, 10});
                month.push_back({id, "", QStringLiteral("Thé"), QStringLiteral("g"), 5.0, 10});
            }
            // With no history at all, every pair is compared with the others; Ana's is the one looked at.
            const auto findings = findIn(MonthFigures(month), History{});
            // With four others at 18 and one at 30 the deviation is 0, so the floor decides: 5 %
            // of 18 = 0.9. The floor also keeps the division below from being one by zero.
            const double spread =
                std::max(unusual_refills::kMadScale * c.deviation, unusual_refills::kSpreadFloor * c.usual);
            const double score = (own - c.usual) / spread;
            const auto ana =
                std::find_if(findings.refills.begin(), findings.refills.end(), [](const auto& r) {
                    return r.pair.operatorId == QStringLiteral("ana") &&
                           r.pair.itemName == QStringLiteral("Café") && r.pair.unit == QStringLiteral("g");
                });
            // Both conditions must hold: far enough in spreads, and far enough in proportion to
            // the usual figure. A value exactly on either limit counts as reached.
            ASSERT_EQ(ana != findings.refills.end(),
                      std::abs(score) >= unusual_refills::kScoreCutOff &&
                          std::abs(own - c.usual) >= unusual_refills::kMinChange * c.usual);
            if (ana != findings.refills.end()) {
                EXPECT_DOUBLE_EQ(ana->usualPerVisit, c.usual);
                EXPECT_NEAR(ana->score, score, 1e-9);
                EXPECT_EQ(ana->comparedWith, ComparedWith::otherOperators);
            }
            // Cacao, litres of coffee and tea have two others each: never judged.
            EXPECT_EQ(findings.pairsWithoutReference, 9);
            // Each coffee pair has at least three others, the other operators' as well as Ana's,
            // so all of them are looked at.
            EXPECT_EQ(findings.pairsLookedAt, static_cast<int>(c.others.size()) + 1);
        }
    }
}

// The same figures as the rule's definition gives, taken the long way (every other figure gathered
// and sorted), for every pair of a month without history: many operators, equal figures, odd and even
// counts.
TEST(UnusualRefillsRule, WithoutHistoryEveryPairGetsTheMedianOfAllTheOthers) {
    // Takes a copy, because it sorts. It needs at least one value; the smallest month here has
    // four operators, which leaves three others.
    const auto medianOf = [](std::vector<double> values) {
        std::sort(values.begin(), values.end());
        const std::size_t n = values.size();
        return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2.0;
    };
    // Leaving the pair itself out, these give 3, 4, 39 and 40 others, so both the middle value and
    // the mean of the middle two are used, in small months and large.
    for (const int operators : {4, 5, 40, 41}) {
        SCOPED_TRACE(operators);
        std::vector<PairFigures> month;
        // A fixed seed makes the same month on every run, so a failure can be repeated. The
        // unsigned arithmetic below wraps around by definition.
        std::uint32_t seed = 12345u + static_cast<std::uint32_t>(operators);
        for (int i = 0; i < operators; ++i) {
            seed = seed * 1664525u + 1013904223u;
            // Tenths of a gram between 15 and 21, many equal; now and then a far one.
            const double perVisit = i % 13 == 2 ? 40.0 : 15.0 + static_cast<double>(seed >> 26) / 10.0;
            month.push_back(coffee(("op" + std::to_string(100 + i)).c_str(), perVisit));
        }
        // Named, not a temporary, as the loops below walk through its pairs.
        const MonthFigures figures(month);
        const auto findings = findIn(figures, History{});
        EXPECT_EQ(findings.pairsLookedAt, operators);
        std::size_t flagged = 0;
        for (const PairFigures& pair : figures.pairs()) {
            SCOPED_TRACE(pair.operatorId.toStdString());
            std::vector<double> others;
            for (const PairFigures& other : figures.pairs()) {
                if (other.operatorId != pair.operatorId) {
                    // The figure per visit is optional, but each pair here has 10 visits, so it is
                    // there.
                    others.push_back(*other.perVisit());
                }
            }
            const double usual = medianOf(others);
            std::vector<double> deviations;
            for (double value : others) {
                deviations.push_back(std::abs(value - usual));
            }
            const double spread = std::max(unusual_refills::kMadScale * medianOf(deviations),
                                           unusual_refills::kSpreadFloor * usual);
            const double change = *pair.perVisit() - usual;
            // The same two conditions as the rule, worked out afresh for each pair, so a pair
            // wrongly flagged is caught as well as one missed.
            const bool outOfLine = std::abs(change / spread) >= unusual_refills::kScoreCutOff &&
                                   std::abs(change) >= unusual_refills::kMinChange * usual;
            const auto found =
                std::find_if(findings.refills.begin(), findings.refills.end(),
                             [&](const auto& r) { return r.pair.operatorId == pair.operatorId; });
            ASSERT_EQ(found != findings.refills.end(), outOfLine);
            if (outOfLine) {
                ++flagged;
                // Exact equality, not nearness: the rule must come to the very same doubles as the
                // long way. Changing the order of its arithmetic can alter the last bit and fail
                // here.
                EXPECT_EQ(found->usualPerVisit, usual);
                EXPECT_EQ(found->score, change / spread);
            }
        }
        // Had nothing been flagged, the comparisons above would never have run.
        EXPECT_GT(flagged, 0u) << "the far figures are flagged";
    }
}

// The pairs come from the month, not from the history: Ana, known only from earlier months, is not
// counted anywhere, not even as having too few visits.
TEST(UnusualRefillsRule, AnEmptyMonthFindsNothing) {
    const auto findings = findIn(MonthFigures(), anasHistory({18.0, 18.0, 18.0, 18.0, 18.0, 18.0}));
    EXPECT_TRUE(findings.refills.empty());
    EXPECT_EQ(findings.pairsLookedAt, 0);
    EXPECT_EQ(findings.pairsTooFewVisits, 0);
    EXPECT_EQ(findings.pairsWithoutReference, 0);
}

TEST(RefillFigures, OperatorsAreSummedPerIngredientWithGramsAndKilogramsAsOneUnit) {
    // Operator a's coffee is 1.2 kg, taken as 1200 g, and 600 g a week later: 1800 g over 3 + 2
    // visits. Her milk stays two pairs, as kilograms can become grams but litres cannot.
    const MonthFigures figures =
        reduceOperatorMonth(MonthlyOperatorBreakdown::fromJson(R"({"year": 2025, "month": 3,
        "items": [
          {"item_name": "Café", "unit": "g", "weeks": [
            {"week": 10, "operators": [
              {"operator_id": "a", "operator_name": "Ana", "quantity": 1.2, "unit": "kg", "visit_count": 3},
              {"operator_id": "b", "operator_name": "Bob", "quantity": 500, "visit_count": 2}]},
            {"week": 11, "operators": [
              {"operator_id": "a", "operator_name": "Ana R.", "quantity": 600, "unit": "g", "visit_count": 2}]}]},
          {"item_name": "Lait", "unit": "L", "weeks": [
            {"week": 10, "operators": [
              {"operator_id": "a", "operator_name": "Ana", "quantity": 4, "unit": "L", "visit_count": 2},
              {"operator_id": "a", "operator_name": "Ana", "quantity": 2, "unit": "kg", "visit_count": 1}]}]}]})"));
    struct Expected {
        const char* operatorId;
        const char* itemName;
        const char* unit;
        const char* operatorName;
        double quantity;
        std::int64_t visits;
    };
    const Expected expected[] = {
        {"a", "Café", "g", "Ana R.", 1800.0, 5},  // kg and g summed in g; the latest name
        {"b", "Café", "g", "Bob", 500.0, 2},      // no unit of its own: the ingredient's
        {"a", "Lait", "L", "Ana", 4.0, 2},        // litres are only compared with litres
        {"a", "Lait", "g", "Ana", 2000.0, 1},
    };
    // The number of pairs is checked too, so that a pair split or added by mistake cannot slip
    // past the lookups below.
    ASSERT_EQ(figures.pairs().size(), std::size(expected));
    for (const Expected& e : expected) {
        SCOPED_TRACE(std::string(e.operatorId) + " " + e.itemName + " " + e.unit);
        const PairFigures* pair = figures.find(e.operatorId, QString::fromUtf8(e.itemName), e.unit);
        // Stops here if the pair is absent, since the next lines dereference it.
        ASSERT_NE(pair, nullptr);
        EXPECT_EQ(pair->operatorName, QString::fromUtf8(e.operatorName));
        EXPECT_DOUBLE_EQ(pair->quantity, e.quantity);
        EXPECT_EQ(pair->visits, e.visits);
    }
    // A pair that does not exist gives a null pointer, so callers of find have to check before
    // use.
    EXPECT_EQ(figures.find("a", QStringLiteral("Thé"), "g"), nullptr);
}

}  // namespace
