#include "features/dashboard/states/period.h"
#include "features/dashboard/states/dashboard_state.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

namespace {

struct StepCase {
    const char* name;
    Period from;
    QDate today;
    Period previous;
    Period next;
};

class PeriodTest : public ::testing::TestWithParam<StepCase> {};

TEST_P(PeriodTest, MovesOneMonthNeverPastTheCurrentOne) {
    const StepCase& c = GetParam();
    EXPECT_EQ(period::previous(c.from), c.previous);
    EXPECT_EQ(period::next(c.from, c.today), c.next);
}

const StepCase kCases[] = {
    {"january_back_to_december", {2025, 1}, QDate(2025, 6, 1), {2024, 12}, {2025, 2}},
    {"current_month_is_the_limit", {2025, 3}, QDate(2025, 3, 31), {2025, 2}, {2025, 3}},
    {"december_forward_to_january", {2024, 12}, QDate(2025, 1, 1), {2024, 11}, {2025, 1}},
    {"later_year_never_moves_forward", {2026, 1}, QDate(2025, 12, 31), {2025, 12}, {2026, 1}},
    {"later_month_same_year", {2025, 9}, QDate(2025, 3, 2), {2025, 8}, {2025, 9}},
    {"far_back_moves_freely", {1999, 12}, QDate(2025, 3, 2), {1999, 11}, {2000, 1}},
};

INSTANTIATE_TEST_SUITE_P(Period, PeriodTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DashboardStateTest, ForwardLimitIsReadFromTheClockAtEachCall) {
    QDate today(2025, 3, 31);
    DashboardState state;
    state.setClock([&today] { return today; });
    QSignalSpy periodChanges(&state, &DashboardState::periodChanged);

    EXPECT_EQ(state.selectedYear(), 2025);
    EXPECT_EQ(state.selectedMonth(), 3);
    EXPECT_FALSE(state.canGoForward());
    state.nextMonth();
    EXPECT_EQ(state.selectedMonth(), 3);
    EXPECT_EQ(periodChanges.count(), 0) << "a blocked move changes nothing";

    today = QDate(2025, 4, 1);  // the window stayed open past midnight
    EXPECT_TRUE(state.canGoForward());
    state.nextMonth();
    EXPECT_EQ(state.selectedMonth(), 4);
    EXPECT_EQ(periodChanges.count(), 1);
    EXPECT_FALSE(state.canGoForward());

    state.previousMonth();
    state.previousMonth();
    state.previousMonth();
    state.previousMonth();
    EXPECT_EQ(state.selectedYear(), 2024);
    EXPECT_EQ(state.selectedMonth(), 12);
    EXPECT_TRUE(state.canGoForward());
}

TEST(DashboardStateTest, SelectingAMonthGoesThereButNeverPastTheCurrentOne) {
    DashboardState state;
    state.setClock([] { return QDate(2025, 3, 15); });
    QSignalSpy periodChanges(&state, &DashboardState::periodChanged);
    struct Case {
        const char* name;
        Period asked;
        Period selected;
    };
    const Case cases[] = {
        {"a year back", {2024, 3}, {2024, 3}},
        {"the current month", {2025, 3}, {2025, 3}},
        {"past the current month", {2025, 7}, {2025, 3}},
        {"no such month", {2024, 13}, {2025, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        state.selectMonth(c.asked.year, c.asked.month);
        EXPECT_EQ((Period{state.selectedYear(), state.selectedMonth()}), c.selected);
    }
    EXPECT_EQ(periodChanges.count(), 2) << "to March 2024 and back; the others stayed";
}

TEST(DashboardStateTest, TheMonthButtonsNameTheMonthsTheyLeadToAcrossAYear) {
    DashboardState state;
    state.setClock([] { return QDate(2025, 1, 15); });
    EXPECT_EQ(state.previousMonthLabel(), QStringLiteral("December 2024"));
    EXPECT_EQ(state.nextMonthLabel(), QStringLiteral("February 2025")) << "named even while out of reach";
    state.previousMonth();
    EXPECT_EQ(state.monthLabel(), QStringLiteral("December 2024"));
    EXPECT_EQ(state.previousMonthLabel(), QStringLiteral("November 2024"));
    EXPECT_EQ(state.nextMonthLabel(), QStringLiteral("January 2025"));
}

TEST(DashboardStateTest, ViewsAndSidebar) {
    using View = DashboardState::View;
    DashboardState state;
    EXPECT_EQ(state.selectedView(), View::Home);
    EXPECT_TRUE(state.sidebarVisible());

    // QML may hand over any integer: one without a view shows home.
    const std::pair<int, View> shown[] = {{1, View::Consumption}, {5, View::About}, {0, View::Home},
                                          {6, View::Home},        {-1, View::Home}, {3, View::ByOperator}};
    for (const auto& [value, content] : shown) {
        state.selectView(static_cast<View>(value));
        EXPECT_EQ(state.selectedView(), static_cast<View>(value));
        EXPECT_EQ(state.contentView(), content) << "value " << value;
    }

    state.toggleSidebar();
    EXPECT_FALSE(state.sidebarVisible());
    state.hideSidebar();
    EXPECT_FALSE(state.sidebarVisible());
    state.toggleSidebar();
    EXPECT_TRUE(state.sidebarVisible());
    EXPECT_EQ(state.selectedView(), View::ByOperator) << "the sidebar does not change the view";
}

}  // namespace
