#include "features/consumption/unusual/unusual_refills.h"
#include "features/consumption/models/operator_breakdown.h"
#include "features/consumption/unusual/refill_figures.h"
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
    return {operatorId,
            QStringLiteral("Op ") + QString::fromLatin1(operatorId),
            QStringLiteral("Café"),
            QStringLiteral("g"),
            perVisit * static_cast<double>(visits),
            visits};
}

// Ana's last six months at these figures per visit, oldest first; none: the month is absent.
History anasHistory(const std::array<std::optional<double>, 6>& perVisit) {
    History history;
    for (std::size_t i = 0; i < perVisit.size(); ++i) {
        if (perVisit[i]) {
            history[i] = MonthFigures({coffee("ana", *perVisit[i])});
        }
    }
    return history;
}

unusual_refills::Findings findIn(const MonthFigures& month, const History& history) {
    std::array<const MonthFigures*, unusual_refills::kHistoryMonths> months{};
    for (std::size_t i = 0; i < history.size(); ++i) {
        months[i] = history[i] ? &*history[i] : nullptr;
    }
    return unusual_refills::find(month, months);
}

struct RuleCase {
    const char* name;
    std::vector<PairFigures> month;
    std::array<std::optional<double>, 6> history;
    // Ana's pair flagged, and how; none: not flagged.
    std::optional<Direction> flagged;
    ComparedWith comparedWith = ComparedWith::ownHistory;
    int lookedAt = 1;
    int tooFewVisits = 0;
};

TEST(UnusualRefillsRule, FlagsWhatIsOutOfLineWithItsReference) {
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
        {"two history months and too few others to compare with",
         {coffee("ana", 12.0), coffee("bob", 18.0)},
         {std::nullopt, std::nullopt, std::nullopt, std::nullopt, 18.0, 18.1},
         std::nullopt,
         ComparedWith::otherOperators,
         2},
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
        const unusual_refills::Findings findings = findIn(MonthFigures(c.month), anasHistory(c.history));
        EXPECT_EQ(findings.pairsLookedAt, c.lookedAt);
        EXPECT_EQ(findings.pairsTooFewVisits, c.tooFewVisits);
        const auto ana = std::find_if(findings.refills.begin(), findings.refills.end(), [](const auto& r) {
            return r.pair.operatorId == QStringLiteral("ana");
        });
        ASSERT_EQ(ana != findings.refills.end(), c.flagged.has_value());
        if (c.flagged) {
            EXPECT_EQ(ana->direction, *c.flagged);
            EXPECT_EQ(ana->comparedWith, c.comparedWith);
        }
        EXPECT_EQ(findings.refills.size(), c.flagged ? 1u : 0u) << "only Ana's pair can be out of line";
    }
}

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
    const std::array<std::optional<double>, 7> line = {20.0, 20.0, std::nullopt, 20.0, 20.0, 20.0, 24.0};
    EXPECT_EQ(refill.perVisitByMonth, line);
}

TEST(UnusualRefillsRule, RanksByTheSizeOfTheScore) {
    History history;
    for (auto& month : history) {
        month = MonthFigures({coffee("ana", 18.0), coffee("bob", 18.0), coffee("cy", 18.0)});
    }
    // Bob's small under-fill scores -5, Cy's over-fill +10, Ana's under-fill -6.67.
    const auto findings =
        findIn(MonthFigures({coffee("ana", 12.0), coffee("bob", 13.5), coffee("cy", 27.0)}), history);
    std::vector<QString> order;
    for (const auto& refill : findings.refills) {
        order.push_back(refill.pair.operatorId);
    }
    EXPECT_EQ(order, (std::vector<QString>{"cy", "ana", "bob"}));
}

TEST(UnusualRefillsRule, AnEmptyMonthFindsNothing) {
    const auto findings = findIn(MonthFigures(), anasHistory({18.0, 18.0, 18.0, 18.0, 18.0, 18.0}));
    EXPECT_TRUE(findings.refills.empty());
    EXPECT_EQ(findings.pairsLookedAt, 0);
    EXPECT_EQ(findings.pairsTooFewVisits, 0);
}

TEST(RefillFigures, OperatorsAreSummedPerIngredientWithGramsAndKilogramsAsOneUnit) {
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
    ASSERT_EQ(figures.pairs().size(), std::size(expected));
    for (const Expected& e : expected) {
        SCOPED_TRACE(std::string(e.operatorId) + " " + e.itemName + " " + e.unit);
        const PairFigures* pair = figures.find(e.operatorId, QString::fromUtf8(e.itemName), e.unit);
        ASSERT_NE(pair, nullptr);
        EXPECT_EQ(pair->operatorName, QString::fromUtf8(e.operatorName));
        EXPECT_DOUBLE_EQ(pair->quantity, e.quantity);
        EXPECT_EQ(pair->visits, e.visits);
    }
    EXPECT_EQ(figures.find("a", QStringLiteral("Thé"), "g"), nullptr);
}

}  // namespace
