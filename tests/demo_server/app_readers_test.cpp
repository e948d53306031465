// The demo back office's documents pass the application's own strict readers: what the app would
// receive from the demo server, it can read.

#include "company.h"
#include "documents.h"
#include "month_data.h"
#include "services/documents/category.h"
#include "services/documents/machine_breakdown.h"
#include "services/documents/operator_breakdown.h"
#include "services/documents/tally.h"

#include <gtest/gtest.h>

#include <QDate>

namespace {

// Generates a small company per seed, writes its documents and feeds them straight to the readers,
// with no server between. The `empty()` checks matter as much as the parsing: a reader that
// accepted a document but found no rows in it would otherwise pass.
TEST(DemoDocumentsTest, EveryDocumentPassesTheAppsStrictReaders) {
    for (const uint64_t seed : {1u, 7u, 42u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        const demo::Company company = demo::generateCompany(seed, demo::Scale::small);
        EXPECT_FALSE(Category::listFromJson(demo::categoriesDocument(company)).empty());
        EXPECT_FALSE(ItemWithCategory::listFromJson(demo::itemsDocument(company)).empty());
        // Each month is generated to its last day, 28 for February and 30 for November.
        for (const QDate month : {QDate(2026, 2, 1), QDate(2026, 11, 1)}) {
            SCOPED_TRACE(month.toString(Qt::ISODate).toStdString());
            const demo::MonthData data =
                demo::generateMonth(company, month.year(), month.month(), month.daysInMonth());
            try {
                EXPECT_FALSE(
                    MonthlyBreakdown::fromJson(demo::consumptionDocument(company, data)).weeks().empty());
                EXPECT_FALSE(MonthlyMachineBreakdown::fromJson(demo::machineTypeDocument(company, data))
                                 .items()
                                 .empty());
                EXPECT_FALSE(MonthlyOperatorBreakdown::fromJson(demo::operatorDocument(company, data))
                                 .items()
                                 .empty());
            } catch (const std::exception& error) {
                // Caught inside the loop, so that one unreadable document is reported with its
                // seed and month while the remaining months and seeds still run.
                ADD_FAILURE() << error.what();
            }
        }
    }
}

}  // namespace

// Returning the result gives the process a non-zero exit code when a test fails.
int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
