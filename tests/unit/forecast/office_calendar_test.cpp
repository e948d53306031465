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

// The kinds worked out in whole numbers, against Qt's own weekdays and date arithmetic, over thirty
// years of days (leap years, centuries, Easter early and late).
TEST(OfficeCalendar, EveryDayHasTheKindItsDateGives) {
    const OfficeCalendar& calendar = OfficeCalendar::french();
    for (QDate date(1999, 1, 1); date <= QDate(2030, 12, 31); date = date.addDays(1)) {
        const qint64 afterEaster = easterSunday(date.year()).daysTo(date);
        const bool holiday =
            (date.month() == 1 && date.day() == 1) || (date.month() == 5 && date.day() == 1) ||
            (date.month() == 5 && date.day() == 8) || (date.month() == 7 && date.day() == 14) ||
            (date.month() == 8 && date.day() == 15) || (date.month() == 11 && date.day() == 1) ||
            (date.month() == 11 && date.day() == 11) || (date.month() == 12 && date.day() == 25) ||
            afterEaster == 1 || afterEaster == 39 || afterEaster == 50;
        const DayKind expected = date.dayOfWeek() == Qt::Sunday || holiday ? DayKind::sundayOrHoliday
                                 : date.dayOfWeek() == Qt::Saturday        ? DayKind::saturday
                                                                           : DayKind::working;
        ASSERT_EQ(calendar.kindOf(date.year(), date.month(), date.day()), expected)
            << date.toString(Qt::ISODate).toStdString();
        ASSERT_EQ(calendar.isHoliday(date.year(), date.month(), date.day()), holiday)
            << date.toString(Qt::ISODate).toStdString();
    }
}

}  // namespace
