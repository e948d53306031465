/*
 * Pins down the date arithmetic and the JSON output that the demo documents are built on. The
 * calendar tests compare week numbers, month lengths, holidays and date texts with known dates,
 * mostly around the boundaries where such rules go wrong. The writer tests check exact text where
 * the form of a number matters, and otherwise read the output back with an independent parser.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "civil_date.h"
#include "json_writer.h"
#include "month_data.h"
#include "office_calendar.h"

namespace demo {
namespace {

// An ISO week belongs to the year of its Thursday. For Sunday 2021-01-03 that is 2020-12-31,
// giving week 53 of 2020; for Monday 2024-12-30 it is 2025-01-02, giving week 1 of 2025.
TEST(CalendarTest, IsoWeeksAcrossYearBoundaries) {
    struct Case {
        Date date;
        int isoYear;
        int week;
    };
    const Case cases[] = {
        {{2021, 1, 3}, 2020, 53},  // a Sunday that still belongs to the previous year's last week
        {{2021, 1, 4}, 2021, 1},   {{2024, 12, 30}, 2025, 1},  // a Monday already in next year's first week
        {{2026, 3, 10}, 2026, 11}, {{2027, 1, 1}, 2026, 53},  {{2000, 2, 29}, 2000, 9},
    };
    for (const Case& c : cases) {
        const IsoWeek w = isoWeek(daysFromCivil(c.date));
        EXPECT_EQ(w.year, c.isoYear) << formatDate(c.date);
        EXPECT_EQ(w.week, c.week) << formatDate(c.date);
        // The round trip through the day number must give back the same date, including 29
        // February 2000.
        EXPECT_EQ(civilFromDays(daysFromCivil(c.date)), c.date);
    }
}

TEST(CalendarTest, WeeksOfMonthCoverListedDaysInOrder) {
    // March 2026: Sunday the 1st belongs to week 9; the 31st to week 14.
    const auto weeks = weeksOfMonth(2026, 3, 31);
    // The six weeks are the 1st alone, 2 to 8, 9 to 15, 16 to 22, 23 to 29, and 30 to 31: first
    // and last days are clipped to the month. This is an ASSERT because `front()` and `back()`
    // need a non-empty list.
    ASSERT_EQ(weeks.size(), 6u);
    EXPECT_EQ(weeks.front().week, 9);
    EXPECT_EQ(weeks.front().lastDay, 1);
    EXPECT_EQ(weeks.back().week, 14);
    EXPECT_EQ(weeks.back().firstDay, 30);
    // The current month stops at today: no week after the one holding the 10th.
    EXPECT_EQ(weeksOfMonth(2026, 3, 10).back().week, 11);
    EXPECT_EQ(daysInMonth(2024, 2), 29);
    // 2100 is divisible by 100 but not by 400, so it is no leap year.
    EXPECT_EQ(daysInMonth(2100, 2), 28);
}

// A holiday outranks the weekday it falls on: Saturday 2025-11-01 counts as `sundayOrHoliday`, not
// `saturday`. The working days next to holidays catch a rule that reaches one day too far.
TEST(CalendarTest, FrenchPublicHolidaysAreLikeSundays) {
    struct Case {
        Date date;
        DayKind kind;
    };
    const Case cases[] = {
        {{2026, 1, 1}, DayKind::sundayOrHoliday},
        {{2025, 5, 1}, DayKind::sundayOrHoliday},
        {{2025, 5, 8}, DayKind::sundayOrHoliday},
        {{2025, 7, 14}, DayKind::sundayOrHoliday},
        {{2025, 8, 15}, DayKind::sundayOrHoliday},
        {{2024, 11, 1}, DayKind::sundayOrHoliday},
        {{2025, 11, 11}, DayKind::sundayOrHoliday},
        {{2025, 12, 25}, DayKind::sundayOrHoliday},
        {{2024, 4, 1}, DayKind::sundayOrHoliday},   // Easter Monday, Easter on 31 March
        {{2025, 4, 21}, DayKind::sundayOrHoliday},  // Easter Monday
        {{2025, 5, 29}, DayKind::sundayOrHoliday},  // Ascension, Easter + 39
        {{2025, 6, 9}, DayKind::sundayOrHoliday},   // Whit Monday, Easter + 50
        {{2026, 4, 6}, DayKind::sundayOrHoliday},
        {{2026, 5, 14}, DayKind::sundayOrHoliday},
        {{2026, 5, 25}, DayKind::sundayOrHoliday},
        {{2026, 3, 8}, DayKind::sundayOrHoliday},  // a Sunday
        {{2026, 3, 7}, DayKind::saturday},
        {{2025, 11, 1}, DayKind::sundayOrHoliday},  // a Saturday
        {{2026, 3, 10}, DayKind::working},
        {{2025, 4, 22}, DayKind::working},         // the day after Easter Monday
        {{2024, 5, 9}, DayKind::sundayOrHoliday},  // Ascension 2024
        {{2025, 5, 9}, DayKind::working},
        {{2025, 12, 26}, DayKind::working},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(dayKind(daysFromCivil(c.date)), c.kind) << formatDate(c.date);
    }
    // Easter is also checked by itself, since Easter Monday, Ascension and Whit Monday are offsets
    // from it and would all move with an error here.
    for (const Date easter : {Date{2024, 3, 31}, Date{2025, 4, 20}, Date{2026, 4, 5}, Date{2019, 4, 21}}) {
        EXPECT_EQ(easterSunday(easter.year), easter);
    }
}

TEST(CalendarTest, FormatsAndParsesDates) {
    EXPECT_EQ(formatUtc(std::chrono::system_clock::time_point(std::chrono::seconds(1773144300))),
              "2026-03-10T12:05:00Z");
    EXPECT_EQ(parseDate("2026-02-28"), (Date{2026, 2, 28}));
    // In turn: a day that 2026 does not have, a month past 12, an unpadded month, no separators,
    // and a letter in the day's second place.
    for (const char* bad : {"2026-02-29", "2026-13-01", "2026-3-01", "20260301", "2026-03-0x"}) {
        EXPECT_FALSE(parseDate(bad).has_value()) << bad;
    }
}

// A whole real keeps ".0" so that a reader still sees a floating-point number; "1e+22" already
// counts as one through its exponent. The sum 0.1 + 0.2 needs 17 digits to read back as the same
// double.
TEST(JsonWriterTest, RealsKeepTheirFractionAndIntegersDoNot) {
    struct Case {
        double value;
        const char* text;
    };
    const Case cases[] = {{1500.0, "1500.0"}, {0.0, "0.0"},    {1.2, "1.2"},
                          {-3.0, "-3.0"},     {1e22, "1e+22"}, {0.1 + 0.2, "0.30000000000000004"}};
    for (const Case& c : cases) {
        std::string out;
        JsonWriter(out).real(c.value);
        EXPECT_EQ(out, c.text);
        EXPECT_TRUE(nlohmann::json::parse(out).is_number_float()) << out;
    }
    std::string out;
    JsonWriter(out).integer(1500);
    EXPECT_EQ(out, "1500");
}

TEST(JsonWriterTest, EscapesTextAndNestsContainers) {
    std::string out;
    JsonWriter w(out);
    // Mixes quotes, a backslash, a newline, a control character and multi-byte UTF-8. The space
    // after `\x01` also ends the hex escape.
    const std::string text = "Boulangerie \"Chez Léa\", Quai\\B\n\x01 ☕";
    w.beginObject().field("name", text).key("list").beginArray().integer(1).null().boolean(true);
    // The empty object becomes the list's fourth element; after `endArray`, "unit" is a member of
    // the outer object again. The writer has to place the commas correctly across these changes of
    // level.
    w.beginObject().endObject().endArray().field("unit", "kg").endObject();
    const auto parsed = nlohmann::json::parse(out);
    EXPECT_EQ(parsed["name"], text);
    EXPECT_EQ(parsed["list"].dump(), "[1,null,true,{}]");
    EXPECT_EQ(parsed["unit"], "kg");
}

}  // namespace
}  // namespace demo
