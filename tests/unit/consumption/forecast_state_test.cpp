/*
 * Checks a view that forecasts the next month's ingredient use, against a server that answers with
 * invented monthly breakdowns. One formula, dayQuantity, gives both the JSON the server hands out
 * and the series and totals the tests expect, so an expected figure is not read back from the
 * view. The fixture sets answers for January 2023 to June 2025 and for the reference data; a test
 * may then replace some of them or hold them behind a gate before it opens the view. The checks
 * cover requests, progress, forecasts, gaps in the history, filter, selection, export and texts in
 * two languages.
 */
#include "features/consumption/states/forecast_state.h"

#include "analysis_state_test_base.h"
#include "core/services/csv_export_service.h"
#include "l10n/language_manager.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <cmath>
#include <map>

namespace {

using ContentState = MonthViewState::ContentState;

// Requests are counted by this bare path, while answers are set for the full target with its
// query, so both start from the same string.
const std::string kMonthPath = "/api/results/monthly-breakdown";

// The month has no leading zero, as in "?year=2025&month=3". The same string is the key in
// monthRequests, so the order of the two parameters matters too.
std::string monthTarget(int year, int month) {
    return kMonthPath + "?year=" + std::to_string(year) + "&month=" + std::to_string(month);
}

struct Ingredient {
    const char* name;
    const char* unit;
    // What a working day takes in the company's first month; it grows and moves with the seasons.
    double perWorkingDay;
};

// The positions matter: the tests take index 0 for coffee, 1 for milk and 2 for sugar.
const Ingredient kIngredients[] = {{"Café", "g", 900.0}, {"Lait", "L", 12.0}, {"Sucre", "g", 150.0}};

// What a working day of the month takes: a slow growth, a season, and a month that is simply off.
double dayQuantity(const Ingredient& ingredient, int year, int month) {
    // January 2023 is 1, March 2025 is 27 and April 2025 is 28.
    const int index = (year - 2023) * 12 + month;
    // The sine peaks near month 3 (3 * 0.52 = 1.56, close to pi / 2), so March takes about 15 %
    // more and September about 15 % less.
    const double season = 1.0 + 0.15 * std::sin(month * 0.52);
    // The remainder runs from 0 to 4, which gives factors from 0.92 to 1.08. For March 2025, 27 *
    // 7 = 189 leaves 4, hence 1.08.
    const double wobble = 1.0 + 0.04 * ((index * 7) % 5 - 2);
    // Whole numbers add up exactly in a double and lose nothing in the six decimals of
    // std::to_string, so totals can be compared with EXPECT_EQ. Coffee in March 2025 is about 900
    // * 1.27 * 1.15 * 1.08, rounded to 1420.
    return std::round(ingredient.perWorkingDay * (1.0 + 0.01 * index) * season * wobble);
}

// The monthly breakdown: each ingredient on every working day, nothing at weekends.
std::string monthDocument(int year, int month) {
    // Totals and days are built apart but from the same dayQuantity, so the month's totals equal
    // the sum of its days. The days all go into a single week whose own totals stay empty.
    std::string totals;
    std::string days;
    const QDate first(year, month, 1);
    for (const Ingredient& ingredient : kIngredients) {
        double sum = 0.0;
        for (int day = 1; day <= first.daysInMonth(); ++day) {
            // Qt numbers the days from Monday 1 to Sunday 7. Public holidays are not set apart: 1
            // May 2025, a Thursday, gets its full quantity.
            sum += QDate(year, month, day).dayOfWeek() <= 5 ? dayQuantity(ingredient, year, month) : 0.0;
        }
        totals += std::string(totals.empty() ? "" : ",") + R"({"item_name": ")" + ingredient.name +
                  R"(", "quantity": )" + std::to_string(sum) + R"(, "unit": ")" + ingredient.unit +
                  R"(", "visit_count": 10})";
    }
    for (int day = 1; day <= first.daysInMonth(); ++day) {
        const QDate date(year, month, day);
        // A weekend day is absent from the document rather than sent with zero; seriesOf likewise
        // gives it no key.
        if (date.dayOfWeek() > 5) {
            continue;
        }
        std::string dayTotals;
        for (const Ingredient& ingredient : kIngredients) {
            dayTotals += std::string(dayTotals.empty() ? "" : ",") + R"({"item_name": ")" + ingredient.name +
                         R"(", "quantity": )" + std::to_string(dayQuantity(ingredient, year, month)) +
                         R"(, "unit": ")" + ingredient.unit + R"(", "visit_count": 1})";
        }
        days += std::string(days.empty() ? "" : ",") + R"({"date": ")" +
                date.toString(Qt::ISODate).toStdString() + R"(", "totals": [)" + dayTotals + "]}";
    }
    return R"({"year": )" + std::to_string(year) + R"(, "month": )" + std::to_string(month) +
           R"(, "totals": [)" + totals + R"(], "weeks": [{"week": 1, "totals": [], "days": [)" + days +
           "]}]}";
}

// Repeats the sum made in monthDocument, so a change to which days count belongs in both, and in
// seriesOf. March 2025 has 21 weekdays, so coffee totals 21 * 1420 = 29820.
double monthTotal(const Ingredient& ingredient, int year, int month) {
    double sum = 0.0;
    for (int day = 1; day <= QDate(year, month, 1).daysInMonth(); ++day) {
        sum += QDate(year, month, day).dayOfWeek() <= 5 ? dayQuantity(ingredient, year, month) : 0.0;
    }
    return sum;
}

// The same months as a series, built here from the figures rather than read back from the view.
MonthSeries seriesOf(const Ingredient& ingredient, const std::vector<Period>& months) {
    MonthSeries series;
    for (const Period& p : months) {
        SeriesMonth month{p.year, p.month, std::nullopt, QString::fromUtf8(ingredient.unit), {}};
        for (int day = 1; day <= QDate(p.year, p.month, 1).daysInMonth(); ++day) {
            const QDate date(p.year, p.month, day);
            if (date.dayOfWeek() <= 5) {
                month.days[date] = dayQuantity(ingredient, p.year, p.month);
            }
        }
        series.months.push_back(std::move(month));
    }
    return series;
}

// Every ingredient's months: the company whose season each forecast shares.
std::vector<MonthSeries> companySeries(const std::vector<Period>& months) {
    // Keeps the order of kIngredients, which lets the tests use company[0] for coffee.
    std::vector<MonthSeries> all;
    for (const Ingredient& ingredient : kIngredients) {
        all.push_back(seriesOf(ingredient, months));
    }
    return all;
}

// The 24 months up to `last`, oldest first.
std::vector<Period> windowUpTo(Period last) {
    std::vector<Period> months;
    for (int back = 23; back >= 0; --back) {
        // Counting from the 1st keeps addMonths from shortening a date such as the 31st. For March
        // 2025, back = 23 gives April 2023 and back = 0 gives March 2025 itself.
        const QDate day = QDate(last.year, last.month, 1).addMonths(-back);
        months.push_back({day.year(), day.month()});
    }
    return months;
}

// March 2025 is chosen: April 2023 to March 2025 make its window, and April 2025 is over.
class ForecastStateTest : public AnalysisStateTestBase {
protected:
    void SetUp() override {
        AnalysisStateTestBase::SetUp();
        // Enough for both windows in use: choosing March 2025 needs April 2023 to April 2025, and
        // choosing May 2025 needs June 2023 to June 2025.
        for (QDate day(2023, 1, 1); day <= QDate(2025, 6, 1); day = day.addMonths(1)) {
            answerMonth(day.year(), day.month(), 200);
        }
        // Sugar is an additive, coffee and milk drinks: the additives come first, as in the panel.
        server.answer("/api/enums/categories",
                      {200, std::string("application/json"),
                       R"([{"category_id": "d", "category_name": "Boissons", "category_icon": "☕"},
                           {"category_id": "a", "category_name": "Additifs", "category_icon": "🍬"}])"});
        // The breakdown carries item names and no ids, so these names have to equal those in
        // kIngredients for an ingredient to find its category.
        server.answer("/api/enums/items", {200, std::string("application/json"),
                                           R"([{"item_id": "1", "name": "Café", "category_id": "d"},
                           {"item_id": "2", "name": "Lait", "category_id": "d"},
                           {"item_id": "3", "name": "Sucre", "category_id": "a"}])"});
    }

    // A later call for the same month replaces the answer given in SetUp, which is how a test
    // makes one month fail. A gate, when given, holds the answer back until it is released.
    void answerMonth(int year, int month, int status, const std::shared_ptr<AnswerGate>& gate = nullptr) {
        const std::string body =
            status == 200 ? monthDocument(year, month) : std::string(R"({"error": "no"})");
        server.answer(monthTarget(year, month),
                      {status, std::string("application/json"), body, {}, {}, gate});
    }

    // Keyed by full target, so a test can tell which month was asked twice and not just how many
    // requests there were.
    std::map<std::string, int> monthRequests() const { return server.targetCounts(kMonthPath); }
    int monthRequestCount() const { return server.count(kMonthPath); }

    // A wait that runs out is reported with EXPECT, because ASSERT needs a function that returns
    // void; the view is returned in either case.
    std::unique_ptr<ForecastState> openShown(int year, int month) {
        auto view = openView<ForecastState>(year, month);
        waitUntilShown(*view);
        // The reference data, which groups the rows, comes on its own.
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                // The state is tested first, since front() needs a row and a failed month has
                // none. Once the categories are in, the front row is sugar under "Additifs", so
                // anything but "Autres" there means the grouping is done.
                return view->contentState() != ContentState::Data ||
                       view->forecasts()->rows().front().category != QStringLiteral("Autres");
            },
            5000));
        return view;
    }

    // Throws when the name is absent, so the test ends with that name in its message. The
    // reference points to the view's own ingredient, so read it before the view loads another
    // month.
    static const IngredientForecast& forecastOf(const ForecastState& view, const char* name) {
        for (const IngredientForecast& ingredient : view.ingredients()) {
            if (ingredient.itemName == QString::fromUtf8(name)) {
                return ingredient;
            }
        }
        throw std::runtime_error(std::string("no forecast for ") + name);
    }
};

// The 24 months and April are all gated before the view opens, so the requests stop at the limit
// and can be counted at rest.
TEST_F(ForecastStateTest, ReadsItsMonthsFourAtATimeAndForecastsEachIngredientInThePanelsOrder) {
    auto gate = std::make_shared<AnswerGate>();
    for (const Period& p : windowUpTo({2025, 3})) {
        answerMonth(p.year, p.month, 200, gate);
    }
    answerMonth(2025, 4, 200, gate);
    auto view = openView<ForecastState>(2025, 3);
    // The spy starts after the view has opened, yet misses no month: none can be read while the
    // gate is closed.
    QSignalSpy progress(view.get(), &ForecastState::progressChanged);
    ASSERT_TRUE(QTest::qWaitFor([&] { return monthRequestCount() == MonthSource::kMaxInFlight; }, 5000));
    // Leaves time for a request beyond the limit to show up; without this wait the count could be
    // taken before it was sent.
    QTest::qWait(150);
    EXPECT_EQ(monthRequestCount(), MonthSource::kMaxInFlight) << "no more than four months in flight";
    EXPECT_EQ(monthRequests().count(monthTarget(2025, 3)), 1u) << "the chosen month is among the first";
    EXPECT_EQ(view->contentState(), ContentState::Loading);
    // The 24 months of history and April 2025, read for its actual quantities, make 25.
    EXPECT_EQ(view->progressText(), QStringLiteral("Reading month 1 of 25"));
    gate->release();
    waitUntilShown(*view);
    ASSERT_EQ(view->contentState(), ContentState::Data);
    ASSERT_EQ(view->forecasts()->rows().front().category, QStringLiteral("Additifs"));
    // Comparing whole maps rules out a month left out, a month asked twice and a month outside the
    // window in one check.
    std::map<std::string, int> expected;
    for (const Period& p : windowUpTo({2025, 3})) {
        expected[monthTarget(p.year, p.month)] = 1;
    }
    expected[monthTarget(2025, 4)] = 1;
    EXPECT_EQ(monthRequests(), expected) << "the 24 months and April, which is over, each read once";
    EXPECT_GE(progress.count(), 25) << "each month read moves the progress";
    EXPECT_DOUBLE_EQ(view->progress(), 1.0);
    EXPECT_EQ(view->progressText(), QStringLiteral("Reading month 25 of 25"));
    EXPECT_EQ(view->heading(), QStringLiteral("Forecast for April 2025"));
    EXPECT_TRUE(view->hasActual());
    EXPECT_TRUE(view->missingMonthsText().isEmpty());

    const IngredientForecast& coffee = forecastOf(*view, "Café");
    ASSERT_TRUE(coffee.forecast.has_value());
    EXPECT_EQ(coffee.forecast->year, 2025);
    EXPECT_EQ(coffee.forecast->month, 4);
    EXPECT_EQ(coffee.forecast->historyMonths, 24);
    // The expected forecast comes from the same forecastNextMonth, so this checks what the view
    // feeds it (months, calendar, shared season) and not the arithmetic itself.
    const std::vector<MonthSeries> company = companySeries(windowUpTo({2025, 3}));
    EXPECT_EQ(*coffee.forecast,
              *forecastNextMonth(company[0], OfficeCalendar::french(), sharedSeason(company)))
        << "the forecast of the ingredient's own months, with the season the ingredients share";
    EXPECT_LE(coffee.forecast->low80, coffee.forecast->expected);
    EXPECT_GE(coffee.forecast->high80, coffee.forecast->expected);
    EXPECT_EQ(coffee.lastMonth, (MonthQuantity{monthTotal(kIngredients[0], 2025, 3), QStringLiteral("g")}));
    // A year is counted back from the month forecast, so this is April 2024 and not March 2024.
    EXPECT_EQ(coffee.sameMonthLastYear,
              (MonthQuantity{monthTotal(kIngredients[0], 2024, 4), QStringLiteral("g")}));
    EXPECT_EQ(coffee.actual, (MonthQuantity{monthTotal(kIngredients[0], 2025, 4), QStringLiteral("g")}));
    EXPECT_EQ(coffee.history.size(), 24u);

    // The CSV: the panel's order (Additifs, then Boissons), the forecast month in the file's name.
    const CsvTable rows = view->exportTable().rows;
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0],
              (CsvRow{"item_name", "unit", "forecast", "low_80", "high_80", "history_months", "actual"}));
    const std::vector<const char*> order = {"Sucre", "Café", "Lait"};
    // Runs parallel to order: position i names the same ingredient in both.
    const std::vector<const Ingredient*> ingredients = {&kIngredients[2], &kIngredients[0], &kIngredients[1]};
    for (std::size_t i = 0; i < order.size(); ++i) {
        SCOPED_TRACE(order[i]);
        const Forecast& forecast = *forecastOf(*view, order[i]).forecast;
        // Row 0 is the header, hence i + 1. The history count has to be a std::int64_t cell, the
        // type that the test of failed months reads with std::get.
        EXPECT_EQ(rows[i + 1],
                  (CsvRow{QString::fromUtf8(order[i]), QString::fromUtf8(ingredients[i]->unit),
                          CsvExportService::round2(forecast.expected),
                          CsvExportService::round2(forecast.low80), CsvExportService::round2(forecast.high80),
                          std::int64_t{24}, CsvExportService::round2(monthTotal(*ingredients[i], 2025, 4))}));
    }
    dialog->answer = QDir::temp().filePath(QStringLiteral("pellmore_forecast_test.csv"));
    EXPECT_TRUE(runTask(view->exportCsv()));
    // One entry holds the title, the suggested name and the extension; a second question would add
    // another after a ";".
    EXPECT_EQ(dialog->asked.join(u';').toStdString(), "Exporter en CSV|forecast_2025-04.csv|csv")
        << "named after the month forecast";
    // The checks since the export are EXPECTs, which do not leave the test, so the exported copy
    // is removed even when one of them fails.
    QFile::remove(*dialog->answer);
}

TEST_F(ForecastStateTest, KeptMonthsServeAsHistoryInANewSessionAndRefreshAsksForThemAll) {
    QTemporaryDir folder;
    // The store is opened before the view loads, so that the months read are kept in the folder.
    months->openStore(folder.path(), MonthStore::kDefaultBudget);
    // The list goes into a vector of its own, because the view returned by openShown is destroyed
    // at the end of this statement.
    const std::vector<IngredientForecast> first = openShown(2025, 3)->ingredients();
    ASSERT_EQ(monthRequestCount(), 25);

    // A new session of the same account: the months are long over, so settled once kept.
    months->endSession(false);
    months->openStore(folder.path(), MonthStore::kDefaultBudget);
    auto view = openShown(2025, 3);
    ASSERT_EQ(view->contentState(), ContentState::Data);
    // The 25 requests of the first session and one more for March 2025.
    EXPECT_EQ(monthRequestCount(), 26) << "only the chosen month is asked for again";
    EXPECT_EQ(monthRequests().at(monthTarget(2025, 3)), 2);
    ASSERT_EQ(view->ingredients().size(), first.size());
    for (std::size_t i = 0; i < first.size(); ++i) {
        EXPECT_EQ(view->ingredients()[i].forecast, first[i].forecast) << "the same forecast from kept months";
        EXPECT_EQ(view->ingredients()[i].actual, first[i].actual);
    }

    view->requestRefresh();
    // Refresh asks for the whole set again: 26 + 25 = 51.
    ASSERT_TRUE(QTest::qWaitFor([&] { return monthRequestCount() == 51; }, 5000));
    waitUntilShown(*view);
    EXPECT_EQ(view->contentState(), ContentState::Data);
    EXPECT_EQ(monthRequests().at(monthTarget(2023, 4)), 2) << "Refresh asks the settled months again";
}

TEST_F(ForecastStateTest, AHistoryMonthThatFailsIsNamedAndOneNotServedIsLeftOut) {
    // The two failures are treated differently: a 500 is reported as a missing month, a 404 only
    // leaves a gap. Neither stops the forecast, since the chosen month itself is served.
    answerMonth(2024, 11, 500);
    answerMonth(2023, 4, 404);
    auto view = openShown(2025, 3);
    ASSERT_EQ(view->contentState(), ContentState::Data);
    EXPECT_EQ(view->missingMonths(), (std::vector<Period>{{2024, 11}}));
    EXPECT_TRUE(view->missingMonthsText().contains(QStringLiteral("November 2024")))
        << view->missingMonthsText().toStdString();
    EXPECT_FALSE(view->missingMonthsText().contains(QStringLiteral("April 2023")));
    const IngredientForecast& coffee = forecastOf(*view, "Café");
    ASSERT_TRUE(coffee.forecast.has_value());
    EXPECT_EQ(coffee.forecast->historyMonths, 22) << "the forecast learns from the months that came";
    // A month without data keeps its place in the history, so positions follow the calendar: April
    // 2023 is 0 and November 2024, 19 months later, is 19.
    EXPECT_FALSE(coffee.history[0].has_value()) << "April 2023 is a gap in the chart";
    EXPECT_FALSE(coffee.history[19].has_value()) << "so is November 2024";
    // Row 1 is the first ingredient under the header and column 5 is history_months.
    EXPECT_EQ(std::get<std::int64_t>(view->exportTable().rows[1][5]), 22);
    const std::vector<WorkbookAboutLine> about = view->aboutLines();
    ASSERT_EQ(about.size(), 2u);
    EXPECT_EQ(std::get<QString>(about[0].value), QStringLiteral("April 2025"));
    EXPECT_EQ(std::get<QString>(about[1].value), QStringLiteral("November 2024"));
}

TEST_F(ForecastStateTest, TheChosenMonthsFailureIsTheViewsAsInTheOtherViews) {
    const std::pair<int, ContentState> cases[] = {{500, ContentState::Error}, {404, ContentState::NoData}};
    for (const auto& [status, shown] : cases) {
        SCOPED_TRACE(status);
        answerMonth(2025, 3, status);
        // openShown also returns for a failed month, as its second wait ends at once for a state
        // other than Data.
        auto view = openShown(2025, 3);
        EXPECT_EQ(view->contentState(), shown);
        EXPECT_EQ(view->load()->errorKind(),
                  status == 404 ? LoadError::Kind::NotFound : LoadError::Kind::Other);
        EXPECT_FALSE(view->canExport());
        EXPECT_TRUE(view->ingredients().empty());
    }
}

TEST_F(ForecastStateTest, AMonthChangedMidLoadShowsOnlyTheNewMonth) {
    auto gate = std::make_shared<AnswerGate>();
    // Only March is gated, so the first load cannot finish before the month is changed.
    answerMonth(2025, 3, 200, gate);
    auto view = openView<ForecastState>(2025, 3);
    ASSERT_TRUE(QTest::qWaitFor([&] { return monthRequests().count(monthTarget(2025, 3)) > 0; }, 5000));
    view->chosenMonth()->choose(2025, 5);
    // The gate may open only after May has been asked for; earlier, the March load could finish
    // before it was replaced, and nothing would arrive late.
    ASSERT_TRUE(QTest::qWaitFor([&] { return monthRequests().count(monthTarget(2025, 5)) > 0; }, 5000));
    // March is also May's history: both loads get its answer, the first one late.
    gate->release();
    waitUntilShown(*view);
    // Gives the first load's late answer time to do harm: if it were still shown, the heading
    // would go back to April.
    QTest::qWait(50);
    ASSERT_EQ(view->contentState(), ContentState::Data);
    EXPECT_EQ(view->heading(), QStringLiteral("Forecast for June 2025"));
    const IngredientForecast& coffee = forecastOf(*view, "Café");
    EXPECT_EQ(coffee.forecast->month, 6);
    EXPECT_EQ(coffee.lastMonth->quantity, monthTotal(kIngredients[0], 2025, 5));
    EXPECT_EQ(view->progressText(), QStringLiteral("Reading month 25 of 25"));
}

TEST_F(ForecastStateTest, TheFilterKeepsTheIngredientsThatMatchAccentsAside) {
    auto view = openShown(2025, 3);
    // "CAFE" finds Café despite case and accent, "ai" is found in Lait alone, and "thé" in none of
    // the three.
    const std::pair<const char*, int> cases[] = {{"", 3}, {"CAFE", 1}, {"ai", 1}, {"thé", 0}};
    for (const auto& [filter, rows] : cases) {
        SCOPED_TRACE(filter);
        view->setFilterText(QString::fromUtf8(filter));
        EXPECT_EQ(view->forecasts()->rowCount(), rows);
        EXPECT_EQ(view->contentState(), ContentState::Data) << "a filter hides rows, not the forecast";
    }
    // The loop ends on the filter that matches nothing, so the list is empty here while the export
    // still has its header and three ingredients.
    EXPECT_EQ(view->exportTable().rows.size(), 4u) << "the export keeps every ingredient";
}

TEST_F(ForecastStateTest, TheTrackRecordSaysHowFarOffTheMethodWasInTheActiveLanguage) {
    auto view = openShown(2025, 3);
    EXPECT_EQ(view->selectedItemName(), QStringLiteral("Sucre")) << "the first ingredient is selected";
    view->select(QStringLiteral("Café"));
    ASSERT_EQ(view->selectedItemName(), QStringLiteral("Café"));
    EXPECT_EQ(view->chart()->rowCount(), 25) << "the 24 months, then the forecast";

    const std::vector<MonthSeries> company = companySeries(windowUpTo({2025, 3}));
    // Worked out from the figures with the same trackRecord function, so the test checks the
    // view's inputs and wording, not how the errors are measured.
    const std::optional<TrackRecord> record =
        trackRecord(company[0], OfficeCalendar::french(), sharedSeasonsOf(company));
    // Both optionals are dereferenced below, and the expected sentences have the 6 months written
    // into them, so the test stops here if either does not hold.
    ASSERT_TRUE(record && record->sameMonthLastYearError);
    ASSERT_EQ(record->months, 6);
    // The locale decides the decimal sign: 3.4 in English is 3,4 in French.
    const auto percent = [](double value, const char* language) {
        return QLocale(QString::fromUtf8(language)).toString(value, 'f', 1);
    };
    EXPECT_EQ(view->trackRecordText(),
              QStringLiteral("Off by %1 % on average over the last 6 months (the same month last year: %2 %)")
                  .arg(percent(record->methodError, "en"), percent(*record->sameMonthLastYearError, "en")));
    // The view stays open and loads nothing new; its texts have to follow the language when they
    // are next read.
    LanguageManager::instance().setPreferredLanguages({QStringLiteral("fr-FR")});
    EXPECT_EQ(view->trackRecordText(),
              QStringLiteral("Écart moyen de %1 % sur les 6 derniers mois (même mois l'an dernier : %2 %)")
                  .arg(percent(record->methodError, "fr"), percent(*record->sameMonthLastYearError, "fr")));
    EXPECT_EQ(view->heading(), QStringLiteral("Prévisions pour avril 2025"));
    // The language manager is one instance for the whole process, so English is put back for the
    // tests that run afterwards.
    LanguageManager::instance().setPreferredLanguages({QStringLiteral("en-US")});

    view->select(QStringLiteral("Thé"));
    EXPECT_EQ(view->selectedItemName(), QStringLiteral("Café"))
        << "an ingredient the month lacks selects nothing";
}

}  // namespace
