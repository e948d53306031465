#include "core/platform/quick_save_file_dialog.h"
#include "core/services/export_failure.h"

#include "support/run_task.h"

#include <gtest/gtest.h>

namespace {

TEST(QuickSaveFileDialog, OffersTheTypeOfTheFileItSaves) {
    EXPECT_EQ(QuickSaveFileDialog::nameFilters(QStringLiteral("csv")),
              QStringList{QStringLiteral("CSV (*.csv)")});
    EXPECT_EQ(QuickSaveFileDialog::nameFilters(QStringLiteral("pdf")),
              QStringList{QStringLiteral("PDF (*.pdf)")});
}

TEST(QuickSaveFileDialog, WithoutItsEngineTheDialogIsUnavailable) {
    QuickSaveFileDialog dialog(nullptr);
    try {
        runTask(dialog.askForPath(QStringLiteral("Save"), QStringLiteral("a.csv"), QStringLiteral("csv")));
        ADD_FAILURE() << "no failure";
    } catch (const ExportFailure& failure) {
        EXPECT_EQ(failure.reason(), ExportFailure::Reason::dialogUnavailable);
    }
}

}  // namespace
