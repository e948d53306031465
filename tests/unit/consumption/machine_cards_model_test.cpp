#include "features/consumption/grids/machine_cards_model.h"

#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QSignalSpy>

namespace {

// The list of a drill-down is replaced whole at each chosen cell: the model must stay consistent for
// the list that shows it through every replacement, to none and back.
TEST(MachineCardsModel, StaysConsistentThroughEachNewDrillDown) {
    MachineCardsModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    QSignalSpy resets(&model, &QAbstractItemModel::modelReset);

    const MachineCard critical{QStringLiteral("SN-1"), QStringLiteral("Hôtel · Hall"),
                               QStringLiteral("900 g"), QStringLiteral("3 vis"),
                               buildStatusDots(u"critical")};
    const MachineCard plain{
        QStringLiteral("SN-2"), QStringLiteral(" · "), QStringLiteral("2 kg"), QStringLiteral("1 vis"), {}};
    model.setCards({critical, plain});
    ASSERT_EQ(model.rowCount(), 2);
    EXPECT_EQ(model.data(model.index(0), MachineCardsModel::MarkerCountRole).toInt(), 2);
    EXPECT_EQ(model.data(model.index(1), MachineCardsModel::MarkerCountRole).toInt(), 0);

    model.setCards({});
    EXPECT_EQ(model.rowCount(), 0);
    model.setCards({plain});
    EXPECT_EQ(model.data(model.index(0), MachineCardsModel::TitleRole).toString(), QStringLiteral("SN-2"));
    EXPECT_EQ(resets.count(), 3);
}

}  // namespace
