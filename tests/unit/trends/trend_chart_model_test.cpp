/*
 * Checks how TrendChartModel announces new bars: the same number of bars is reported as changed
 * data, so views keep their delegates, while a different number resets the model.
 */
#include "features/consumption/trends/trend_chart_model.h"

#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QSignalSpy>

namespace {

// Only the state varies between calls, so two lists differ in nothing but that.
std::vector<TrendBar> twelveBars(TrendBar::State state) {
    std::vector<TrendBar> bars(12);
    for (std::size_t i = 0; i < bars.size(); ++i) {
        bars[i] = {2025,
                   static_cast<int>(i) + 1,
                   QStringLiteral("J"),
                   QStringLiteral("1 kg"),
                   QStringLiteral("tip"),
                   0.5,
                   state,
                   i == 11};
    }
    return bars;
}

TEST(TrendChartModelTest, TwelveBarsAreUpdatedInPlaceAndAnotherCountResets) {
    TrendChartModel model;
    // Attached before the first setBars so that it sees every signal; in Fatal mode a breach of
    // the item model rules ends the run.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
    QSignalSpy changes(&model, &QAbstractItemModel::dataChanged);

    model.setBars(twelveBars(TrendBar::State::loading));
    EXPECT_EQ(resets.count(), 1);
    model.setBars(twelveBars(TrendBar::State::value));
    EXPECT_EQ(resets.count(), 1) << "a hovered bar keeps its delegate";
    EXPECT_EQ(changes.count(), 1);
    model.setBars({});
    EXPECT_EQ(resets.count(), 2);
    EXPECT_EQ(model.rowCount(), 0);
}

}  // namespace
