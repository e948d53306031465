/*
 * Checks how the selected month moves and what the dashboard shows. The plain period functions
 * come first, then MonthChoice, which is given a fake clock so that its forward limit is known,
 * and then DashboardState and the view list its names come from. The tests on state objects are
 * sequences: each step starts from the month, view or sidebar the previous one left, so reordering
 * lines changes what is expected.
 */
#include "core/utils/period.h"
#include "features/consumption/states/month_choice.h"
#include "features/dashboard/states/dashboard_state.h"
#include "features/dashboard/states/view_list.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

namespace {

struct StepCase {
    // Becomes part of the test's name, so it may hold only letters, digits and underscores, and
    // must be unique in the table.
    const char* name;
    Period from;
    // Bounds the forward step only; going back takes no date.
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

// The limit compares whole months, whatever the day: December 2024 may move on to January 2025 on
// the 1st, while March 2025 stays put even on the 31st. A period already past today, such as
// January 2026 seen from December 2025, stays where it is and is not pulled back.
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

TEST(MonthChoiceTest, ForwardLimitIsReadFromTheClockAtEachCall) {
    QDate today(2025, 3, 31);
    MonthChoice state;
    // The clock holds a reference to the local date, so assigning the date later moves the clock;
    // the date is declared before the state and therefore outlives it.
    state.setClock([&today] { return today; });
    QSignalSpy periodChanges(&state, &MonthChoice::changed);

    EXPECT_EQ(state.year(), 2025);
    EXPECT_EQ(state.month(), 3);
    EXPECT_FALSE(state.canGoForward());
    state.next();
    EXPECT_EQ(state.month(), 3);
    EXPECT_EQ(periodChanges.count(), 0) << "a blocked move changes nothing";

    today = QDate(2025, 4, 1);  // the window stayed open past midnight
    EXPECT_TRUE(state.canGoForward());
    state.next();
    EXPECT_EQ(state.month(), 4);
    EXPECT_EQ(periodChanges.count(), 1);
    EXPECT_FALSE(state.canGoForward());

    // Four steps back from April 2025: March, February, January, then December 2024, across the
    // year's edge.
    state.previous();
    state.previous();
    state.previous();
    state.previous();
    EXPECT_EQ(state.year(), 2024);
    EXPECT_EQ(state.month(), 12);
    EXPECT_TRUE(state.canGoForward());
}

TEST(MonthChoiceTest, SelectingAMonthGoesThereButNeverPastTheCurrentOne) {
    MonthChoice state;
    state.setClock([] { return QDate(2025, 3, 15); });
    QSignalSpy periodChanges(&state, &MonthChoice::changed);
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
    // One state runs through all the cases, so each starts from the month the one before selected.
    // The last two therefore begin at March 2025 and have to end there.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        state.choose(c.asked.year, c.asked.month);
        EXPECT_EQ((Period{state.year(), state.month()}), c.selected);
    }
    // July 2025 is cut to March 2025, which is already selected, so that choice emits no signal
    // either.
    EXPECT_EQ(periodChanges.count(), 2) << "to March 2024 and back; the others stayed";
}

TEST(MonthChoiceTest, TheMonthButtonsNameTheMonthsTheyLeadToAcrossAYear) {
    MonthChoice state;
    state.setClock([] { return QDate(2025, 1, 15); });
    EXPECT_EQ(state.previousLabel(), QStringLiteral("December 2024"));
    EXPECT_EQ(state.nextLabel(), QStringLiteral("February 2025")) << "named even while out of reach";
    state.previous();
    EXPECT_EQ(state.label(), QStringLiteral("December 2024"));
    EXPECT_EQ(state.previousLabel(), QStringLiteral("November 2024"));
    EXPECT_EQ(state.nextLabel(), QStringLiteral("January 2025"));
}

TEST(DashboardStateTest, ViewsAreChosenByNameAndTheSidebarNeverChangesThem) {
    DashboardState state;
    EXPECT_EQ(state.selectedView(), QStringLiteral("home"));
    EXPECT_TRUE(state.sidebarVisible());

    // QML may hand over any name: one without a view shows home.
    const std::pair<const char*, const char*> shown[] = {
        {"consumption", "consumption"}, {"about", "about"},    {"", "home"},
        {"Consumption", "home"},        {"forecastx", "home"}, {"operator", "operator"}};
    for (const auto& [name, content] : shown) {
        state.selectView(QString::fromUtf8(name));
        // The name is kept exactly as given, even when unknown; only contentView falls back to
        // home. Matching is on case and on the whole name.
        EXPECT_EQ(state.selectedView(), QString::fromUtf8(name));
        EXPECT_EQ(state.contentView(), QString::fromUtf8(content)) << "name " << name;
    }

    state.toggleSidebar();
    EXPECT_FALSE(state.sidebarVisible());
    // Hiding a hidden sidebar leaves it hidden, where a second toggle would have shown it.
    state.hideSidebar();
    EXPECT_FALSE(state.sidebarVisible());
    state.toggleSidebar();
    EXPECT_TRUE(state.sidebarVisible());
    // This is the last name of the loop above, so the order of that table matters here.
    EXPECT_EQ(state.selectedView(), QStringLiteral("operator")) << "the sidebar does not change the view";
}

// The list is what the dashboard, the home page and the command line read: each name once, and every
// view that the command line exports able to make its state.
TEST(ViewListTest, EachViewIsDeclaredOnceAndWhole) {
    QStringList names, commands;
    for (const ViewDescription* view : view_list::all()) {
        SCOPED_TRACE(view->name.toStdString());
        EXPECT_FALSE(names.contains(view->name));
        names << view->name;
        EXPECT_NE(view->title, nullptr);
        EXPECT_FALSE(view->symbol.isEmpty());
        EXPECT_FALSE(view->content.isEmpty());
        // An empty command name marks a view the command line does not export, which needs no
        // state, file name or format.
        if (!view->commandName.isEmpty()) {
            EXPECT_FALSE(commands.contains(view->commandName));
            commands << view->commandName;
            EXPECT_TRUE(view->create) << "a view the command line exports makes its state";
            EXPECT_FALSE(view->fileNamePrefix.isEmpty());
            // The exports are bit flags: the mask asks for CSV among them and allows others beside
            // it.
            EXPECT_NE(view->exports & ViewDescription::csv, 0u);
        }
    }
    EXPECT_EQ(names.first(), QStringLiteral("home"));
    EXPECT_EQ(view_list::home().name, QStringLiteral("home"));
    // Order counts too, and command names may differ from view names: machine-type here,
    // machineType in the dashboard.
    EXPECT_EQ(commands, (QStringList{QStringLiteral("consumption"), QStringLiteral("machine-type"),
                                     QStringLiteral("operator"), QStringLiteral("unusual"),
                                     QStringLiteral("forecast")}));
}

}  // namespace
