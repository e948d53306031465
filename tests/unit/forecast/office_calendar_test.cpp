#include "features/consumption/forecast/office_calendar.h"

#include <gtest/gtest.h>

namespace {

TEST(OfficeCalendar, EasterSundayOfKnownYears) {
    const QDate cases[] = {
        QDate(2024, 3, 31),
        QDate(2025, 4, 20),
        QDate(2026, 4, 5),
        QDate(2027, 3, 28),
        // The computus' extremes: as early and as late as Easter falls.
        QDate(2285, 3, 22),
        QDate(2038, 4, 25),
        QDate(2000, 4, 23),
        QDate(1900, 4, 15),
    };
    for (const QDate& easter : cases) {
        EXPECT_EQ(easterSunday(easter.year()), easter) << easter.year();
    }
}

TEST(OfficeCalendar, DayKindsInFrance) {
    struct Case {
        QDate date;
        DayKind kind;
    };
    const Case cases[] = {
        // May 2026: the 1st and the 8th are Fridays, Ascension a Thursday, Whit Monday a Monday.
        {QDate(2026, 5, 1), DayKind::sundayOrHoliday},
        {QDate(2026, 5, 8), DayKind::sundayOrHoliday},
        {QDate(2026, 5, 14), DayKind::sundayOrHoliday},
        {QDate(2026, 5, 25), DayKind::sundayOrHoliday},
        {QDate(2026, 5, 2), DayKind::saturday},
        {QDate(2026, 5, 3), DayKind::sundayOrHoliday},
        {QDate(2026, 5, 4), DayKind::working},
        {QDate(2026, 5, 13), DayKind::working},
        {QDate(2026, 5, 15), DayKind::working},
        {QDate(2026, 5, 26), DayKind::working},
        // Easter Monday; Easter Sunday is a Sunday anyway, Good Friday is worked.
        {QDate(2026, 4, 6), DayKind::sundayOrHoliday},
        {QDate(2026, 4, 3), DayKind::working},
        // The other fixed holidays, on weekdays.
        {QDate(2025, 1, 1), DayKind::sundayOrHoliday},
        {QDate(2025, 7, 14), DayKind::sundayOrHoliday},
        {QDate(2025, 8, 15), DayKind::sundayOrHoliday},
        {QDate(2025, 11, 11), DayKind::sundayOrHoliday},
        {QDate(2025, 12, 25), DayKind::sundayOrHoliday},
        {QDate(2024, 11, 1), DayKind::sundayOrHoliday},
        // A holiday on a Saturday is a day off like a Sunday.
        {QDate(2026, 8, 15), DayKind::sundayOrHoliday},
        {QDate(2025, 12, 24), DayKind::working},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(OfficeCalendar::french().kindOf(c.date), c.kind)
            << c.date.toString(Qt::ISODate).toStdString();
    }
}

TEST(OfficeCalendar, AnotherCountryChangesOnlyTheHolidays) {
    // Holidays on 2 January and Good Friday (two days before Easter).
    const OfficeCalendar other({{1, 2}}, {-2});
    EXPECT_EQ(other.kindOf(QDate(2026, 1, 1)), DayKind::working);
    EXPECT_EQ(other.kindOf(QDate(2026, 1, 2)), DayKind::sundayOrHoliday);
    EXPECT_EQ(other.kindOf(QDate(2026, 4, 3)), DayKind::sundayOrHoliday);
    EXPECT_EQ(other.kindOf(QDate(2026, 4, 6)), DayKind::working);
    EXPECT_EQ(other.kindOf(QDate(2026, 5, 1)), DayKind::working);
    EXPECT_EQ(other.kindOf(QDate(2026, 5, 2)), DayKind::saturday);
    EXPECT_EQ(other.kindOf(QDate(2026, 5, 3)), DayKind::sundayOrHoliday);
}

}  // namespace
