/*
 * Checks how a month's ingredient entries become titled sections, and how the models that show
 * them react to another month, a filter, a selection or a language. The first tests call
 * buildLeftPanel() directly, with reference data parsed from JSON, and compare its sections as
 * lines of text. The later ones pass such sections to IngredientPanelModel::setSections() and read
 * them back through the model's roles, as a view would. Several also listen to the row signals,
 * since right content alone would not show that rows were kept rather than rebuilt. The active
 * language is shared by the whole process, so the test that changes it sets it to English at its
 * end.
 */
#include "features/consumption/panel/ingredient_panel.h"
#include "features/consumption/panel/ingredient_panel_model.h"
#include "l10n/language_manager.h"
#include "panel_tiles.h"

#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <functional>
#include <utility>

namespace {

// An entry with just what grouping and totals need; a test sets visits, status and suffix itself
// where it reads them. The defaults give each entry 1 g, which is why a section of two default
// entries reads "2 2 g" in the expected texts: two items, two grams.
IngredientEntry entry(const char* name, double quantity = 1, const char* unit = "g") {
    IngredientEntry e;
    e.item_name = QString::fromUtf8(name);
    e.quantity = quantity;
    // A null unit leaves the field as the entry was made, which is how the totals test gets an
    // entry without a unit.
    if (unit) {
        e.unit = QString::fromUtf8(unit);
    }
    return e;
}

std::vector<Category> categories(const char* json) {
    return Category::listFromJson(json);
}

// Reference items keyed by name, since an entry has no item id here: its name is what links it to
// a category. The match is exact, so "Café" and "CAFÉ" need an item each.
ItemsByName items(const char* json) {
    return indexItemsByName(ItemWithCategory::listFromJson(json));
}

// "title (icon): name, name" for each section, in order.
std::vector<std::string> layout(const std::vector<CategorySection>& sections) {
    std::vector<std::string> lines;
    for (const CategorySection& section : sections) {
        QString line =
            section.category_name + QStringLiteral(" (") + section.category_icon + QStringLiteral("):");
        // Each name follows after one space, in the section's own order, so a wrong order within a
        // section fails the comparison as surely as a wrong order of sections.
        for (const IngredientEntry& e : section.items) {
            line += u' ' + e.item_name;
        }
        lines.push_back(line.toStdString());
    }
    return lines;
}

// The order in this list differs from the order by name, so the sections cannot come out right
// just by keeping it. The last category has a lower-case name and no icon: it shows as "zèbre
// ():", after "Produits laitiers".
const char* kCategories = R"([
    {"category_id": "dairy", "category_name": "Produits laitiers", "category_icon": "🥛"},
    {"category_id": "coffee", "category_name": "Café", "category_icon": "☕"},
    {"category_id": "late", "category_name": "zèbre", "category_icon": ""}
])";

// Covers which section an entry falls in, how sections are ordered and how entries are ordered
// within one. The title Autres can occur twice in one panel, because sections are kept apart by
// their key and not by the title shown.
TEST(IngredientPanel, GroupsAndOrders) {
    struct Case {
        const char* name;
        const char* items;       // reference items; null: none arrived
        const char* categories;  // null: none arrived
        std::vector<IngredientEntry> entries;
        std::vector<std::string> expected;
    };
    // Sorting by code units puts every unaccented capital before the small letters, so "Lait"
    // precedes "café". An entry whose name has no reference item goes to the closing Autres,
    // although that title would sort first. In the third case Sucre has an empty category id and
    // Sel has none: both land in a leading Autres, while Poivre, absent from the reference items,
    // lands in the closing one. In the last case the unmatched id "0-tea" keeps Thé apart from
    // Lait, which has no reference item.
    const std::vector<Case> cases = {
        {"reference data missing: one Autres section holding everything, by name",
         nullptr,
         nullptr,
         {entry("café"), entry("Lait"), entry("Chocolat")},
         {"Autres (📦): Chocolat Lait café"}},
        {"categories by name; entries by code units, upper case first; uncategorized last",
         R"([{"item_id": "i1", "name": "café", "category_id": "coffee"}, {"item_id": "i2", "name": "Lait", "category_id": "dairy"},
             {"item_id": "i3", "name": "Crème", "category_id": "dairy"}, {"item_id": "i4", "name": "Cacao", "category_id": "late"}])",
         kCategories,
         {entry("Inconnu"), entry("Lait"), entry("café"), entry("Crème"), entry("Cacao")},
         {"Café (☕): café", "Produits laitiers (🥛): Crème Lait", "zèbre (): Cacao",
          "Autres (📦): Inconnu"}},
        {"an empty category id sorts first as an Autres section of its own; the unknown one last",
         R"([{"item_id": "i5", "name": "Sucre", "category_id": ""}, {"item_id": "i6", "name": "Sel"}, {"item_id": "i7", "name": "Lait", "category_id": "dairy"}])",
         kCategories,
         {entry("Lait"), entry("Sucre"), entry("Poivre"), entry("Sel")},
         {"Autres (📦): Sel Sucre", "Produits laitiers (🥛): Lait", "Autres (📦): Poivre"}},
        {"the later of two reference items of one name decides",
         R"([{"item_id": "i8", "name": "Lait", "category_id": "coffee"}, {"item_id": "i9", "name": "Lait", "category_id": "dairy"}])",
         kCategories,
         {entry("Lait")},
         {"Produits laitiers (🥛): Lait"}},
        {"a category id that no category has: its key is its label, its title Autres",
         R"([{"item_id": "i10", "name": "Thé", "category_id": "0-tea"}])",
         kCategories,
         {entry("Thé"), entry("Lait")},
         {"Autres (📦): Thé", "Autres (📦): Lait"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Null stands for reference data that has not arrived: the panel then gets an empty index,
        // and no JSON is parsed.
        const ItemsByName byName = c.items ? items(c.items) : ItemsByName();
        const std::vector<Category> cats = c.categories ? categories(c.categories) : std::vector<Category>();
        EXPECT_EQ(layout(buildLeftPanel(c.entries, byName, cats)), c.expected);
    }
}

// A total is a plain sum in grams in which kilograms count a thousandfold, whatever the case of
// the unit; the unit shown is chosen from the sum.
TEST(IngredientPanel, SectionTotalsCountKilogramsAsAThousandGrams) {
    struct Case {
        const char* name;
        std::vector<IngredientEntry> entries;
        const char* total;
    };
    // First case: 600 + 1.5 × 1000 = 2100 g, shown as "2.1 kg". Second: 200 + 3 + 5 = 208, shown
    // in grams although litres and a bare number went into it. Third: 999.4 is below 1000, so it
    // stays in grams and keeps its decimal.
    const std::vector<Case> cases = {
        {"600 g and 1.5 KG", {entry("A", 600, "g"), entry("B", 1.5, "KG")}, "2.1 kg"},
        {"litres and no unit add their bare quantity",
         {entry("A", 200, "g"), entry("B", 3, "l"), entry("C", 5, nullptr)},
         "208 g"},
        {"under a kilogram stays in grams", {entry("A", 999.4, "g")}, "999.4 g"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto sections = buildLeftPanel(c.entries, {}, {});
        // Without reference data all the entries share one section. This must stop the test when
        // it fails, as sections[0] is read next.
        ASSERT_EQ(sections.size(), 1u);
        EXPECT_EQ((sections[0].total.number + u' ' + sections[0].total.unit).toStdString(), c.total);
        EXPECT_EQ(sections[0].itemCount(), static_cast<int>(c.entries.size()));
    }
}

TEST(IngredientPanelModel, TilesCarryTheirTextsAndTheSelection) {
    IngredientPanelModel model;
    // Follows the model's signals and checks them against its rows on each change; in Fatal mode
    // an inconsistency aborts the run instead of failing one expectation.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    IngredientEntry lait = entry("Lait", 1500, "g");
    lait.visit_count = 12;
    lait.status = QStringLiteral("critical");
    lait.suffix = QStringLiteral(" · 2 types");
    // 1500 g and 3 kg make the section's 4.5 kg. Lait sorts before Sucre, so it is tile 0 and
    // Sucre is tile 1.
    model.setSections(buildLeftPanel({lait, entry("Sucre", 3, "kg")}, {}, {}));
    ASSERT_EQ(model.rowCount(), 1);
    const QModelIndex section = model.index(0);
    EXPECT_EQ(model.data(section, IngredientPanelModel::CategoryNameRole).toString(),
              QStringLiteral("Autres"));
    EXPECT_EQ(model.data(section, IngredientPanelModel::TotalRole).toString(), QStringLiteral("4.5 kg"));

    // Reads the tile afresh at each call, so the expectations after a selection see the model's
    // present state and not a copy taken before it.
    const auto tile = [&](int i) { return panelTiles(model, section.row()).at(i).toMap(); };
    EXPECT_EQ(tile(0).value("quantity").toString(), QStringLiteral("1.5 kg"));
    // The average is 1.5 kg over 12 visits, 0.125, shown with one decimal as 0.1 kg. The suffix
    // brings its own separator and is appended as it stands. The words are English, so this test
    // needs English as the active language.
    EXPECT_EQ(tile(0).value("details").toString(), QStringLiteral("12 visits · avg/vis 0.1 kg · 2 types"));
    EXPECT_EQ(tile(0).value("statusDots").toInt(), 2);
    EXPECT_FALSE(tile(0).value("selected").toBool());

    model.setSelectedItem(QStringLiteral("Lait"));
    EXPECT_TRUE(tile(0).value("selected").toBool());
    EXPECT_FALSE(tile(1).value("selected").toBool());
    // Selecting is not a toggle: the same name given twice must leave the tile selected.
    model.setSelectedItem(QStringLiteral("Lait"));
    EXPECT_TRUE(tile(0).value("selected").toBool()) << "selecting it again keeps it selected";
}

// A section's tiles are one model that the panel keeps: a selection, a keystroke or another month
// changes its rows in place, so that the section's tiles are not created again.
TEST(IngredientPanelModel, ASectionsTilesChangeInPlace) {
    IngredientPanelModel model;
    model.setSections(buildLeftPanel({entry("Lait"), entry("Sucre"), entry("Thé")}, {}, {}));
    // The pointer is kept through the whole test: the checks below ask whether the panel still
    // hands out this same model, and the spies listen to it.
    auto* tiles = model.data(model.index(0), IngredientPanelModel::TilesRole).value<IngredientTilesModel*>();
    ASSERT_NE(tiles, nullptr);
    QAbstractItemModelTester tester(tiles, QAbstractItemModelTester::FailureReportingMode::Fatal);
    // The spies start after the first month is in, so its rows are not counted. They are never
    // cleared: each later count is the sum since this point.
    QSignalSpy inserted(tiles, &QAbstractItemModel::rowsInserted);
    QSignalSpy removed(tiles, &QAbstractItemModel::rowsRemoved);
    QSignalSpy changed(tiles, &QAbstractItemModel::dataChanged);

    // The tiles are Lait, Sucre, Thé by name, so the one row told to have changed is row 1.
    // Nothing was selected before, hence no second tile to deselect.
    model.setSelectedItem(QStringLiteral("Sucre"));
    ASSERT_EQ(changed.count(), 1) << "only the tile selected";
    EXPECT_EQ(changed.at(0).at(0).toModelIndex().row(), 1);

    // Again three tiles, but each position now holds another name: the rows are matched by
    // position, so they are rewritten with no insertion or removal.
    model.setSections(buildLeftPanel({entry("Café"), entry("Lait"), entry("Sucre")}, {}, {}));
    EXPECT_EQ(model.data(model.index(0), IngredientPanelModel::TilesRole).value<IngredientTilesModel*>(),
              tiles)
        << "another month of as many tiles keeps the model";
    EXPECT_EQ(inserted.count() + removed.count(), 0);
    EXPECT_EQ(panelTiles(model, 0).at(0).toMap().value("itemName").toString(), QStringLiteral("Café"));

    // Café and Lait contain an "a" and Sucre does not, which leaves two of three tiles. Clearing
    // the filter below brings the third back as one insertion.
    model.setFilterText(QStringLiteral("a"));
    EXPECT_EQ(removed.count(), 1) << "the tile the filter hides goes from the end";
    EXPECT_EQ(tiles->rowCount(), 2);
    model.setFilterText(QString());
    EXPECT_EQ(inserted.count(), 1);
    EXPECT_EQ(tiles->rowCount(), 3);
}

TEST(IngredientPanelModel, TilesSayTheirStatusInWordsInTheActiveLanguage) {
    IngredientPanelModel model;
    IngredientEntry lait = entry("Lait", 1500, "g");
    lait.status = QStringLiteral("critical");
    IngredientEntry sucre = entry("Sucre", 3, "kg");
    sucre.status = QStringLiteral("elevated");
    // The sections are set once, before the language changes. Each round of the loop must find its
    // words without setSections() being called again, so a status must not be stored as translated
    // text.
    model.setSections(buildLeftPanel({lait, sucre, entry("Thé", 2, "g")}, {}, {}));
    const auto tile = [&](int i) { return panelTiles(model, 0).at(i).toMap(); };
    struct Case {
        const char* language;
        const char* critical;
        const char* elevated;
    };
    for (const Case& c : {Case{"en", "critical", "elevated"}, Case{"fr", "critique", "élevé"}}) {
        SCOPED_TRACE(c.language);
        LanguageManager::instance().setPreferredLanguages({QString::fromUtf8(c.language)});
        EXPECT_EQ(tile(0).value("accessibleName").toString(),
                  QStringLiteral("Lait, 1.5 kg, ") + QString::fromUtf8(c.critical));
        EXPECT_EQ(tile(0).value("statusText").toString(), QString::fromUtf8(c.critical));
        EXPECT_EQ(tile(1).value("accessibleName").toString(),
                  QStringLiteral("Sucre, 3 kg, ") + QString::fromUtf8(c.elevated));
        // Thé has no status set: its accessible name ends after the quantity, with no trailing
        // comma, and its status text is empty.
        EXPECT_EQ(tile(2).value("accessibleName").toString(), QStringLiteral("Thé, 2 g"))
            << "normal says nothing";
        EXPECT_EQ(tile(2).value("statusText").toString(), QString());
    }
    // The manager is one instance for the process, so French would otherwise stay active for tests
    // that run later and expect English words, such as "12 visits".
    LanguageManager::instance().setPreferredLanguages({QStringLiteral("en")});
}

// "section total: name, name" for each section shown, as the panel's list sees them.
std::vector<std::string> shown(const IngredientPanelModel& model) {
    std::vector<std::string> lines;
    // Goes through the rows the model reports, so a section hidden by the filter gives no line.
    // The count and the total are those of the whole section, while the names are only the tiles
    // left: "Café 3 1.1 kg: Décaféiné" is one tile shown out of three.
    for (int row = 0; row < model.rowCount(); ++row) {
        const QModelIndex section = model.index(row);
        QString line = model.data(section, IngredientPanelModel::CategoryNameRole).toString() + u' ' +
                       model.data(section, IngredientPanelModel::ItemCountRole).toString() + u' ' +
                       model.data(section, IngredientPanelModel::TotalRole).toString() + u':';
        for (const QVariant& tile : panelTiles(model, row)) {
            line += u' ' + tile.toMap().value(QStringLiteral("itemName")).toString();
        }
        lines.push_back(line.toStdString());
    }
    return lines;
}

TEST(IngredientPanelModel, TheFilterIgnoresCaseAndAccentsAndKeepsSectionTotals) {
    const auto reference = items(R"([
        {"item_id": "1", "name": "Café", "category_id": "coffee"},
        {"item_id": "2", "name": "CAFÉ", "category_id": "coffee"},
        {"item_id": "3", "name": "Décaféiné", "category_id": "coffee"},
        {"item_id": "4", "name": "Lait", "category_id": "dairy"},
        {"item_id": "5", "name": "Crème", "category_id": "dairy"}])");
    // The coffees add up to 500 + 500 + 100 = 1100 g and the dairy products to 2000 + 300 = 2300
    // g. Cafetière has no reference item, so it falls into Autres with its default gram.
    const std::vector<IngredientEntry> entries = {entry("Café", 500),      entry("CAFÉ", 500),
                                                  entry("Décaféiné", 100), entry("Lait", 2000),
                                                  entry("Crème", 300),     entry("Cafetière")};
    struct Case {
        const char* name;
        const char* filter;
        std::vector<std::string> expected;
        bool noMatch;
    };
    // The filter matches anywhere in a name once case and accents are set aside on both sides:
    // "cafe" is found in CAFÉ, Décaféiné and Cafetière, while "féi" is found in Décaféiné alone.
    // noMatch is expected only where there are sections and the filter hides them all.
    const std::vector<Case> cases = {
        {"empty: everything",
         "",
         {"Café 3 1.1 kg: CAFÉ Café Décaféiné", "Produits laitiers 2 2.3 kg: Crème Lait",
          "Autres 1 1 g: Cafetière"},
         false},
        {"no accent finds accented names in any case",
         "cafe",
         {"Café 3 1.1 kg: CAFÉ Café Décaféiné", "Autres 1 1 g: Cafetière"},
         false},
        {"an accent and capitals in the filter",
         "CAFÉ",
         {"Café 3 1.1 kg: CAFÉ Café Décaféiné", "Autres 1 1 g: Cafetière"},
         false},
        {"a match in one section only: the others hide, totals stay the section's",
         "crem",
         {"Produits laitiers 2 2.3 kg: Crème"},
         false},
        {"inside a name", "féi", {"Café 3 1.1 kg: Décaféiné"}, false},
        {"nothing matches", "thé", {}, true},
    };
    IngredientPanelModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    // One model serves all the cases, so each filter replaces the one before and must bring back
    // sections that the earlier one hid.
    model.setSections(buildLeftPanel(entries, reference, categories(kCategories)));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        model.setFilterText(QString::fromUtf8(c.filter));
        EXPECT_EQ(shown(model), c.expected);
        EXPECT_EQ(model.noMatch(), c.noMatch);
    }

    model.setFilterText(QStringLiteral("lait"));
    model.setSections(buildLeftPanel({entry("Lait"), entry("Sucre")}, {}, {}));
    EXPECT_EQ(shown(model), (std::vector<std::string>{"Autres 2 2 g: Lait"}))
        << "new sections, the same filter";
    // The filter "lait" is still set here. With no sections there is nothing to search, so
    // noMatch() must be false even though no row is shown.
    model.setSections({});
    EXPECT_FALSE(model.noMatch()) << "an empty month is not a failed search";
}

// Café among the coffees, Lait and Crème among the dairy products.
ItemsByName coffeeAndDairy() {
    // Sucre is left out on purpose of this index: the tests that use it rely on Sucre falling into
    // Autres, as a third section.
    return items(R"([
        {"item_id": "1", "name": "Café", "category_id": "coffee"},
        {"item_id": "2", "name": "Lait", "category_id": "dairy"},
        {"item_id": "3", "name": "Crème", "category_id": "dairy"}])");
}

// What the list hears of a change: the rows taken and added, and the first and last rows told they changed.
struct PanelSignals {
    explicit PanelSignals(IngredientPanelModel& model) {
        // A reset is counted apart because it would leave the right content in place and so go
        // unnoticed by a comparison of texts.
        QObject::connect(&model, &QAbstractItemModel::modelReset, &listener, [this] { ++resets; });
        QObject::connect(
            &model, &QAbstractItemModel::rowsRemoved, &listener,
            [this](const QModelIndex&, int first, int last) { removed.emplace_back(first, last); });
        QObject::connect(
            &model, &QAbstractItemModel::rowsInserted, &listener,
            [this](const QModelIndex&, int first, int last) { inserted.emplace_back(first, last); });
        QObject::connect(&model, &QAbstractItemModel::dataChanged, &listener,
                         [this](const QModelIndex& first, const QModelIndex& last) {
                             changed.emplace_back(first.row(), last.row());
                         });
    }
    // The context object of the connections. Qt drops them when it is destroyed, which matters
    // because the lambdas hold this: a listener made for one case must not be called during the
    // next.
    QObject listener;
    int resets = 0;
    std::vector<std::pair<int, int>> removed, inserted, changed;
};

TEST(IngredientPanelModel, MonthsFiltersAndSelectionsRewriteTheSectionsInPlace) {
    const auto reference = coffeeAndDairy();
    // The names count sections, not entries: these four entries make Café, Produits laitiers and
    // Autres, and the two below make Produits laitiers and Autres.
    const auto three = buildLeftPanel({entry("Café"), entry("Lait"), entry("Crème"), entry("Sucre")},
                                      reference, categories(kCategories));
    const auto two = buildLeftPanel({entry("Lait"), entry("Sucre")}, reference, categories(kCategories));
    using Rows = std::vector<std::pair<int, int>>;
    struct Case {
        const char* name;
        std::function<void(IngredientPanelModel&)> change;
        // Each pair is a first and a last row, both included, in the order the signals came.
        Rows removed, inserted, changed;
        std::vector<std::string> shown;
    };
    // The cases are steps of one story: each starts from the state the one before left, so their
    // order matters. Rows are matched by position. Going from three sections to two, row 2 is
    // taken and rows 0 and 1 are rewritten, though it is Café that disappeared.
    const std::vector<Case> cases = {
        {"a first month: its sections added",
         [&](IngredientPanelModel& m) { m.setSections(three); },
         {},
         {{0, 2}},
         {},
         {"Café 1 1 g: Café", "Produits laitiers 2 2 g: Crème Lait", "Autres 1 1 g: Sucre"}},
        {"a selection: no section, only its tiles (see ASectionsTilesChangeInPlace)",
         [](IngredientPanelModel& m) { m.setSelectedItem(QStringLiteral("Lait")); },
         {},
         {},
         {},
         {"Café 1 1 g: Café", "Produits laitiers 2 2 g: Crème Lait", "Autres 1 1 g: Sucre"}},
        {"another selection: no section either",
         [](IngredientPanelModel& m) { m.setSelectedItem(QStringLiteral("Sucre")); },
         {},
         {},
         {},
         {"Café 1 1 g: Café", "Produits laitiers 2 2 g: Crème Lait", "Autres 1 1 g: Sucre"}},
        {"a month with fewer sections: the last taken, the others rewritten",
         [&](IngredientPanelModel& m) { m.setSections(two); },
         {{2, 2}},
         {},
         {{0, 1}},
         {"Produits laitiers 1 1 g: Lait", "Autres 1 1 g: Sucre"}},
        {"a filter leaving one",
         [](IngredientPanelModel& m) { m.setFilterText(QStringLiteral("su")); },
         {{1, 1}},
         {},
         {{0, 0}},
         {"Autres 1 1 g: Sucre"}},
        {"the filter cleared on a month with more: added at the end",
         [&](IngredientPanelModel& m) {
             // Two changes, hence two signals of each kind. Clearing the filter goes from one
             // section to two: row 1 added, row 0 rewritten. The larger month then goes from two
             // to three: row 2 added, rows 0 and 1 rewritten.
             m.setFilterText({});
             m.setSections(three);
         },
         {},
         {{1, 1}, {2, 2}},
         {{0, 0}, {0, 1}},
         {"Café 1 1 g: Café", "Produits laitiers 2 2 g: Crème Lait", "Autres 1 1 g: Sucre"}},
        {"an empty month: every section taken",
         [](IngredientPanelModel& m) { m.setSections({}); },
         {{0, 2}},
         {},
         {},
         {}},
    };
    IngredientPanelModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Made anew for each case, so that it holds the signals of this change only, while the
        // model itself carries on.
        PanelSignals heard(model);
        c.change(model);
        EXPECT_EQ(heard.resets, 0);
        EXPECT_EQ(heard.removed, c.removed);
        EXPECT_EQ(heard.inserted, c.inserted);
        EXPECT_EQ(heard.changed, c.changed);
        EXPECT_EQ(shown(model), c.shown);
    }
}

// A list lets go of the rows it is told are going by reading them one last time: until they are gone
// they show what they showed, though the month that replaces them has other sections.
TEST(IngredientPanelModel, RowsGoingAwayShowWhatTheyShowedUntilTheyAreGone) {
    const auto reference = coffeeAndDairy();
    const auto before = buildLeftPanel({entry("Café"), entry("Lait"), entry("Crème"), entry("Sucre")},
                                       reference, categories(kCategories));
    struct Case {
        const char* name;
        const char* filter;
        std::vector<IngredientEntry> next;
        std::vector<std::string> going;
    };
    // In the first case both months have three sections, but "e" is found in Café, Crème and Sucre
    // before and only in Café after: three rows shrink to one, and rows 1 and 2 go. In the second,
    // the row going is the last one, so Autres is read with its old content although the new month
    // has an Autres too.
    const std::vector<Case> cases = {
        {"as many sections, fewer shown through the filter",
         "e",
         {entry("Café"), entry("Lait"), entry("Cacao")},
         {"Produits laitiers 2 2 g: Crème", "Autres 1 1 g: Sucre"}},
        {"fewer sections", "", {entry("Lait"), entry("Sucre")}, {"Autres 1 1 g: Sucre"}},
        {"an empty month",
         "",
         {},
         {"Café 1 1 g: Café", "Produits laitiers 2 2 g: Crème Lait", "Autres 1 1 g: Sucre"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        IngredientPanelModel model;
        // Set before the first month, so that its sections are already filtered when the
        // replacement comes.
        model.setFilterText(QString::fromUtf8(c.filter));
        model.setSections(before);
        std::vector<std::string> going;
        // Connected after the first month, so only the replacement is heard. The slot runs inside
        // setSections(), between the announcement and the removal, which is the moment under test.
        QObject::connect(&model, &QAbstractItemModel::rowsAboutToBeRemoved, &model,
                         [&](const QModelIndex&, int first, int last) {
                             // Reads every row and then cuts out those going. The cut relies on
                             // the model still counting them at this point; if rowCount() had
                             // already shrunk, it would reach past the end.
                             const std::vector<std::string> all = shown(model);
                             going.insert(going.end(), all.begin() + first, all.begin() + last + 1);
                         });
        model.setSections(buildLeftPanel(c.next, reference, categories(kCategories)));
        EXPECT_EQ(going, c.going);
    }
}

// The same of the tiles of a section that stays: those going away show what they showed as they go.
TEST(IngredientPanelModel, TilesGoingAwayShowWhatTheyShowedUntilTheyAreGone) {
    const auto reference = coffeeAndDairy();
    IngredientPanelModel model;
    model.setSections(
        buildLeftPanel({entry("Café"), entry("Lait"), entry("Crème")}, reference, categories(kCategories)));
    // Fixes that the dairy section is row 1 before its tiles are fetched by that row.
    ASSERT_EQ(shown(model),
              (std::vector<std::string>{"Café 1 1 g: Café", "Produits laitiers 2 2 g: Crème Lait"}));
    const auto* dairy =
        model.data(model.index(1), IngredientPanelModel::TilesRole).value<IngredientTilesModel*>();
    ASSERT_NE(dairy, nullptr);
    std::vector<std::string> going;
    QObject::connect(
        dairy, &QAbstractItemModel::rowsAboutToBeRemoved, &model,
        [&](const QModelIndex&, int first, int last) {
            for (int tile = first; tile <= last; ++tile) {
                going.push_back(dairy->data(dairy->index(tile), IngredientTilesModel::ItemNameRole)
                                    .toString()
                                    .toStdString());
            }
        });
    // The dairy section stays at row 1 and shrinks from Crème and Lait to Crème. Its tile model
    // must therefore live on and announce the loss of its last row, with Lait still readable.
    model.setSections(buildLeftPanel({entry("Café"), entry("Crème")}, reference, categories(kCategories)));
    EXPECT_EQ(going, (std::vector<std::string>{"Lait"}));
    EXPECT_EQ(shown(model), (std::vector<std::string>{"Café 1 1 g: Café", "Produits laitiers 1 1 g: Crème"}));
}

}  // namespace
