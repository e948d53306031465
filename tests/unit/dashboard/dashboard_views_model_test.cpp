/*
 * Checks the row model behind the dashboard's lists of views: which rows each part shows, and how
 * their texts follow the active language. The model shows one part at a time, so both tests call
 * setPart before reading rows through their roles. The first walks three parts on one model, while
 * the second switches the shared language and puts English back.
 */
#include "features/dashboard/states/dashboard_views_model.h"
#include "l10n/language_manager.h"

#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QSignalSpy>

namespace {

QStringList column(const DashboardViewsModel& model, int role) {
    QStringList values;
    for (int row = 0; row < model.rowCount(); ++row) {
        values << model.data(model.index(row), role).toString();
    }
    return values;
}

// Each part of the dashboard lists the views the list gives it, in the list's order.
TEST(DashboardViewsModel, EachPartListsItsViewsInTheListsOrder) {
    using Part = DashboardViewsModel::Part;
    struct Case {
        Part part;
        QStringList names;
    };
    const Case cases[] = {
        {Part::Analyses,
         {QStringLiteral("home"), QStringLiteral("consumption"), QStringLiteral("machineType"),
          QStringLiteral("operator"), QStringLiteral("unusual"), QStringLiteral("forecast")}},
        {Part::Footer, {QStringLiteral("about")}},
        {Part::Cards,
         {QStringLiteral("consumption"), QStringLiteral("machineType"), QStringLiteral("operator"),
          QStringLiteral("unusual"), QStringLiteral("forecast")}},
    };
    DashboardViewsModel model;
    // In Fatal mode the tester aborts at the first broken model rule, so each setPart below also
    // checks what the model signals to its views.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    for (const Case& c : cases) {
        model.setPart(c.part);
        EXPECT_EQ(column(model, DashboardViewsModel::NameRole), c.names);
    }
    // Reads the part the loop ended on, Cards, hence five symbols; a case added after Cards would
    // change what is read here.
    EXPECT_EQ(
        column(model, DashboardViewsModel::SymbolNameRole),
        (QStringList{QStringLiteral("barChart"), QStringLiteral("coffeeMaker"), QStringLiteral("person"),
                     QStringLiteral("queryStats"), QStringLiteral("trendingUp")}));
}

TEST(DashboardViewsModel, LabelsFollowTheActiveLanguage) {
    DashboardViewsModel model;
    model.setPart(DashboardViewsModel::Part::Cards);
    // Attached after setPart, so the single change counted below comes from the language switch
    // alone.
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    EXPECT_EQ(model.data(model.index(1), DashboardViewsModel::LabelRole).toString(),
              QStringLiteral("By Machine Type"));
    EXPECT_EQ(model.data(model.index(1), DashboardViewsModel::CardSubtitleRole).toString(),
              QStringLiteral("Analysis by Machine Type"));
    LanguageManager::instance().setPreferredLanguages({QStringLiteral("fr")});
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(model.data(model.index(1), DashboardViewsModel::LabelRole).toString(),
              QStringLiteral("Par type de machine"));
    EXPECT_EQ(model.data(model.index(1), DashboardViewsModel::TitleRole).toString(),
              QStringLiteral("Analyse par type de machine"));
    // The manager is one shared instance: left in French, it would change the texts that later
    // tests in the same process read.
    LanguageManager::instance().setPreferredLanguages({QStringLiteral("en")});
}

}  // namespace
