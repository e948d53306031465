/*
 * Checks parseIsoDate against one table of texts: those it must read as a given day, and near
 * misses it must refuse with an empty optional.
 */
#include "core/utils/iso_date.h"

#include <gtest/gtest.h>

namespace {

TEST(IsoDate, ReadsOnlyIsoDatesAndDateTimes) {
    struct Case {
        const char* text;
        QDate expected;  // invalid: not a date
    };
    const QDate march3(2025, 3, 3);
    // The day is the one written, whatever the offset: 23:30 at -05:00 is already 4 March in UTC,
    // yet 3 March is expected. 29 February passes for 2024, a leap year, and fails for 2025.
    const Case cases[] = {
        {"2025-03-03", march3},
        {"2025-03-03T00:00:00", march3},
        {"2025-03-03T08:15:00Z", march3},
        {"2025-03-03T08:15", march3},
        {"2025-03-03T08:15:00.123Z", march3},
        {"2025-03-03T23:30:00-05:00", march3},
        {"2025-03-03T23:30:00+0530", march3},
        {"2025-03-03T23:30+01", march3},
        {"2025-03-03 10:00", march3},
        {"2024-02-29", QDate(2024, 2, 29)},
        // Close, but not what the back office promises.
        {"2025/03/03", {}},
        {"2025.03.03", {}},
        {"2025-03-03xyz", {}},
        {"2025-03-03T", {}},
        {"2025-03-03\n", {}},
        {"2025-3-3", {}},
        {"20250303", {}},
        {" 2025-03-03", {}},
        {"2025-03-03T8:15", {}},
        {"2025-03-03T08:15:00ZZ", {}},
        {"2025-03-03T24:00", {}},
        {"2025-03-03T08:60", {}},
        {"2025-02-29", {}},
        {"2025-13-01", {}},
        {"3 March", {}},
        {"", {}},
    };
    for (const Case& c : cases) {
        const std::optional<QDate> date = parseIsoDate(QString::fromUtf8(c.text));
        if (c.expected.isValid()) {
            // An empty optional equals no QDate, so a text wrongly refused fails here.
            EXPECT_EQ(date, c.expected) << c.text;
        } else {
            EXPECT_FALSE(date.has_value()) << c.text;
        }
    }
}

}  // namespace
