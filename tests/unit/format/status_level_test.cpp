/*
 * Checks how a status text becomes a level and how a row of figures takes the worst of its levels.
 * Each entry of a table gives a text and its level, and the answers expected from the three yes/no
 * helpers are derived from that level, so all four functions must agree.
 */
#include <gtest/gtest.h>

#include <vector>

#include "core/utils/status_level.h"

namespace {

TEST(StatusLevel, TestsCompareTheWholeTextExactly) {
    struct Row {
        const char* status;
        StatusLevel level;
    };
    const Row rows[] = {
        {"normal", StatusLevel::normal},     {"elevated", StatusLevel::elevated},
        {"critical", StatusLevel::critical}, {"Elevated", StatusLevel::normal},
        {"CRITICAL", StatusLevel::normal},   {"critical ", StatusLevel::normal},
        {"", StatusLevel::normal},           {"unknown", StatusLevel::normal},
    };
    for (const Row& row : rows) {
        const QString status = QString::fromUtf8(row.status);
        EXPECT_EQ(statusLevelOf(status), row.level) << row.status;
        EXPECT_EQ(isElevated(status), row.level == StatusLevel::elevated) << row.status;
        EXPECT_EQ(isCritical(status), row.level == StatusLevel::critical) << row.status;
        EXPECT_EQ(hasAnomaly(status), row.level != StatusLevel::normal) << row.status;
    }
}

// rowStatusLevel accepts a vector of this local type, so it can rely on nothing more than a status
// text.
struct Figure {
    QString status_;
    const QString& status() const { return status_; }
};

TEST(StatusLevel, RowLevelIsTheWorstFigure) {
    const auto row = [](std::initializer_list<const char*> statuses) {
        std::vector<Figure> figures;
        for (const char* status : statuses) {
            figures.push_back({QString::fromUtf8(status)});
        }
        return rowStatusLevel(figures);
    };
    // The same pair in both orders: critical must win wherever it stands, not just as the first or
    // last figure.
    EXPECT_EQ(row({"elevated", "critical"}), StatusLevel::critical);
    EXPECT_EQ(row({"critical", "elevated"}), StatusLevel::critical);
    EXPECT_EQ(row({"elevated", "elevated"}), StatusLevel::elevated);
    EXPECT_EQ(row({"normal", "elevated", "normal"}), StatusLevel::elevated);
    EXPECT_EQ(row({"normal", "Critical"}), StatusLevel::normal);
    EXPECT_EQ(row({}), StatusLevel::normal);
}

}  // namespace
