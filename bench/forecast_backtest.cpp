// The forecast against the two plain guesses: each of the last 12 months of every ingredient forecast
// from the months before it. On synthetic trade histories over several seeds, and on the demo company's
// 24 months (April 2024 to March 2026, the history the demo back office's tests serve), small and large,
// read the way the Forecast view reads them: its consumption documents through the app's reader,
// reduced to the months' ingredients, each ingredient's series as the view builds it. Prints the mean
// absolute percentage errors of the method, of the same month last year and of the mean of the last
// three months, and how often the 80 % interval held the outcome. Run by hand: forecast_backtest
// [seeds] [demo seeds].

#include "features/consumption/forecast/backtest.h"
#include "features/consumption/forecast/forecast_months.h"
#include "features/consumption/forecast/ingredient_forecasts.h"
#include "features/consumption/forecast/track_record.h"
#include "services/documents/tally.h"
#include "support/synthetic_trade_history.h"

#include "company.h"
#include "documents.h"
#include "month_data.h"

#include <QDate>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

namespace {

constexpr int kTestedMonths = 12;
constexpr int kYear = 12;

// The demo back office's history as its tests serve it: the 24 months up to March 2026, which hold
// every one-off turn of its company.
constexpr int kDemoFirstYear = 2024;
constexpr int kDemoFirstMonth = 4;

// What the method has to reach on the demo company, against the plain guesses and in its intervals.
constexpr double kMostOfLastYear = 0.75;
constexpr double kMostOfLastThree = 0.5;
constexpr double kFewestInside = 0.65;
constexpr double kMostInside = 0.95;

// The months forecast from a year of history or more, where both plain guesses exist too: the
// months the three are compared on.
std::vector<BacktestMonth> comparable(const std::vector<BacktestMonth>& months) {
    std::vector<BacktestMonth> kept;
    for (const BacktestMonth& month : months) {
        if (month.forecast && month.forecast->historyMonths >= kYear && month.sameMonthLastYear &&
            month.lastThreeAverage) {
            kept.push_back(month);
        }
    }
    return kept;
}

std::vector<BacktestMonth> shortHistories(const std::vector<BacktestMonth>& months) {
    std::vector<BacktestMonth> kept;
    for (const BacktestMonth& month : months) {
        if (month.forecast && month.forecast->historyMonths < kYear) {
            kept.push_back(month);
        }
    }
    return kept;
}

std::string percent(const std::optional<double>& value) {
    if (!value) {
        return "   -  ";
    }
    char text[32];
    std::snprintf(text, sizeof text, "%6.2f", *value);
    return text;
}

// Left-aligned in `width` characters, however many bytes the name's accents take.
std::string padded(const QString& label, int width) {
    return (label + QString(std::max<qsizetype>(0, width - label.size()), u' ')).toStdString();
}

std::optional<double> coveragePercent(const std::vector<BacktestMonth>& months) {
    const std::optional<double> coverage = intervalCoverage(months);
    return coverage ? std::optional<double>(*coverage * 100) : std::nullopt;
}

void printRow(const QString& label, const std::vector<BacktestMonth>& months, int width = 14) {
    const std::optional<double> method = meanAbsolutePercentError(months, Guess::method);
    const std::optional<double> lastYear = meanAbsolutePercentError(months, Guess::sameMonthLastYear);
    const std::optional<double> lastThree = meanAbsolutePercentError(months, Guess::lastThreeAverage);
    std::printf("%s %4zu  %s %%  %s %%  %s %%  %s %%", padded(label, width).c_str(), months.size(),
                percent(method).c_str(), percent(lastYear).c_str(), percent(lastThree).c_str(),
                percent(coveragePercent(months)).c_str());
    if (method && lastYear && lastThree) {
        std::printf("   %.2f× / %.2f×", *method / *lastYear, *method / *lastThree);
    }
    std::printf("\n");
}

void printHeader(const char* first, int width = 14) {
    std::printf("%s %4s  %8s  %8s  %8s  %8s   %s\n", padded(QString::fromUtf8(first), width).c_str(), "n",
                "method", "last yr", "last 3", "in 80%", "method / last yr, / last 3");
}

void printShortHistories(const std::vector<BacktestMonth>& late) {
    std::printf("Short histories (under a year, the late ingredient): method %s %%, in 80 %%: %s %% of %zu\n",
                percent(meanAbsolutePercentError(late, Guess::method)).c_str(),
                percent(coveragePercent(late)).c_str(), late.size());
}

// Whether the method reaches its goals on these months, each goal on a line.
void printGoals(const std::vector<BacktestMonth>& months) {
    const std::optional<double> method = meanAbsolutePercentError(months, Guess::method);
    const std::optional<double> lastYear = meanAbsolutePercentError(months, Guess::sameMonthLastYear);
    const std::optional<double> lastThree = meanAbsolutePercentError(months, Guess::lastThreeAverage);
    const std::optional<double> coverage = intervalCoverage(months);
    if (!method || !lastYear || !lastThree || !coverage) {
        std::printf("Goals: no months to judge them on\n");
        return;
    }
    const auto verdict = [](bool held) { return held ? "held" : "MISSED"; };
    std::printf(
        "Goals: method ≤ %.2f × last year's: %.2f× %s; ≤ %.2f × the last three's: %.2f× %s; "
        "%.0f–%.0f %% inside the 80 %% intervals: %.1f %% %s\n",
        kMostOfLastYear, *method / *lastYear, verdict(*method <= kMostOfLastYear * *lastYear),
        kMostOfLastThree, *method / *lastThree, verdict(*method <= kMostOfLastThree * *lastThree),
        kFewestInside * 100, kMostInside * 100, *coverage * 100,
        verdict(*coverage >= kFewestInside && *coverage <= kMostInside));
}

std::vector<MonthSeries> seriesOf(const std::vector<SyntheticIngredient>& ingredients) {
    std::vector<MonthSeries> series;
    for (const SyntheticIngredient& ingredient : ingredients) {
        series.push_back(ingredient.series);
    }
    return series;
}

void syntheticFigures(int seeds) {
    std::vector<BacktestMonth> all;
    std::vector<BacktestMonth> late;
    std::map<QString, std::vector<BacktestMonth>> byIngredient;
    std::printf(
        "Synthetic histories: each of the last %d months forecast from the months before it "
        "(ingredients with a year of history)\n\n",
        kTestedMonths);
    printHeader("seed");
    for (int seed = 1; seed <= seeds; ++seed) {
        std::vector<BacktestMonth> ofSeed;
        const std::vector<SyntheticIngredient> ingredients =
            syntheticTradeHistory({static_cast<std::uint32_t>(seed), 30, 2023, 1});
        const SharedSeasonBefore shared = sharedSeasonsOf(seriesOf(ingredients));
        for (const SyntheticIngredient& ingredient : ingredients) {
            const std::vector<BacktestMonth> months =
                backtest(ingredient.series, kTestedMonths, OfficeCalendar::french(), shared);
            const std::vector<BacktestMonth> kept = comparable(months);
            ofSeed.insert(ofSeed.end(), kept.begin(), kept.end());
            byIngredient[ingredient.name].insert(byIngredient[ingredient.name].end(), kept.begin(),
                                                 kept.end());
            const std::vector<BacktestMonth> young = shortHistories(months);
            late.insert(late.end(), young.begin(), young.end());
        }
        printRow(QString::number(seed), ofSeed);
        all.insert(all.end(), ofSeed.begin(), ofSeed.end());
    }
    printRow(QStringLiteral("all seeds"), all);

    std::printf("\n");
    printHeader("ingredient");
    for (const auto& [name, months] : byIngredient) {
        printRow(name, months);
    }
    std::printf("\n");
    printShortHistories(late);

    std::printf("\nTrack record, seed 1:\n");
    const std::vector<SyntheticIngredient> first = syntheticTradeHistory({1, 30, 2023, 1});
    const SharedSeasonBefore shared = sharedSeasonsOf(seriesOf(first));
    for (const SyntheticIngredient& ingredient : first) {
        const std::optional<TrackRecord> record =
            trackRecord(ingredient.series, OfficeCalendar::french(), shared);
        if (!record) {
            std::printf("  %-14s no track record\n", ingredient.name.toStdString().c_str());
            continue;
        }
        std::printf(
            "  %-14s off by %.1f %% on average over the last %d months (the same month last year: %s)\n",
            ingredient.name.toStdString().c_str(), record->methodError, record->months,
            record->sameMonthLastYearError
                ? (std::to_string(*record->sameMonthLastYearError).substr(0, 4) + " %").c_str()
                : "-");
    }
}

// The demo company's 24 months as the Forecast view has them when March 2026 is chosen and over.
ForecastInput demoHistory(std::uint64_t seed, demo::Scale scale) {
    const demo::Company company = demo::generateCompany(seed, scale);
    ForecastInput input;
    for (int index = 0; index < ForecastInput::kHistoryMonths; ++index) {
        const QDate first = QDate(kDemoFirstYear, kDemoFirstMonth, 1).addMonths(index);
        const Period period{first.year(), first.month()};
        const demo::MonthData data =
            demo::generateMonth(company, period.year, period.month, first.daysInMonth());
        const MonthlyBreakdown breakdown =
            MonthlyBreakdown::fromJson(demo::consumptionDocument(company, data));
        input.months.push_back(
            std::make_shared<const MonthIngredients>(MonthIngredients::fromBreakdown(period, breakdown)));
    }
    // March 2026 chosen once it is over: every month of the window complete.
    input.month = input.months.back()->period;
    input.today = QDate(input.month.year, input.month.month, 1).addMonths(1);
    return input;
}

// Each ingredient the view lists, backtested on the series the view forecasts it from.
std::map<QString, std::vector<BacktestMonth>> demoBacktest(std::uint64_t seed, demo::Scale scale) {
    const ForecastInput input = demoHistory(seed, scale);
    std::vector<QString> names;
    std::vector<MonthSeries> series;
    for (const IngredientForecast& listed : forecastIngredients(input)) {
        names.push_back(listed.itemName);
        series.push_back(ingredientSeries(input, listed.itemName));
    }
    // With the season the listed ingredients shared before each month, as the view's track record has it.
    const SharedSeasonBefore shared = sharedSeasonsOf(series);
    std::map<QString, std::vector<BacktestMonth>> byIngredient;
    for (std::size_t i = 0; i < names.size(); ++i) {
        byIngredient[names[i]] = backtest(series[i], kTestedMonths, OfficeCalendar::french(), shared);
    }
    return byIngredient;
}

void demoFigures(int seeds, demo::Scale scale, const char* scaleName) {
    constexpr int kNameWidth = 26;
    const QDate firstTested = QDate(kDemoFirstYear, kDemoFirstMonth, 1).addMonths(kYear);
    const QDate lastTested = firstTested.addMonths(kTestedMonths - 1);
    std::printf(
        "The demo company (%s): each month of %s to %s forecast from the months before it "
        "(ingredients with a year of history)\n\n",
        scaleName, firstTested.toString(QStringLiteral("yyyy-MM")).toStdString().c_str(),
        lastTested.toString(QStringLiteral("yyyy-MM")).toStdString().c_str());

    const std::map<QString, std::vector<BacktestMonth>> first = demoBacktest(1, scale);
    std::vector<BacktestMonth> all;
    std::vector<BacktestMonth> late;
    printHeader("seed 1, ingredient", kNameWidth);
    for (const auto& [name, months] : first) {
        const std::vector<BacktestMonth> kept = comparable(months);
        const std::vector<BacktestMonth> young = shortHistories(months);
        late.insert(late.end(), young.begin(), young.end());
        if (!kept.empty()) {
            printRow(name, kept, kNameWidth);
            all.insert(all.end(), kept.begin(), kept.end());
        }
    }
    printRow(QStringLiteral("all ingredients"), all, kNameWidth);
    std::printf("\n");
    printShortHistories(late);
    printGoals(all);

    std::printf("\n");
    printHeader("demo seed", kNameWidth);
    std::vector<BacktestMonth> allSeeds;
    for (int seed = 1; seed <= seeds; ++seed) {
        std::vector<BacktestMonth> ofSeed;
        for (const auto& [name, months] :
             seed == 1 ? first : demoBacktest(static_cast<std::uint64_t>(seed), scale)) {
            const std::vector<BacktestMonth> kept = comparable(months);
            ofSeed.insert(ofSeed.end(), kept.begin(), kept.end());
        }
        printRow(QString::number(seed), ofSeed, kNameWidth);
        allSeeds.insert(allSeeds.end(), ofSeed.begin(), ofSeed.end());
    }
    printRow(QStringLiteral("all demo seeds"), allSeeds, kNameWidth);
    printGoals(allSeeds);
}

}  // namespace

int main(int argc, char** argv) {
    const int seeds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 8;
    const int demoSeeds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 8;
    syntheticFigures(seeds);
    std::printf("\n\n");
    // The small company is the one the demo shows; on the large one a month's own noise (a fleet's
    // visits fall as they fall) is a small part of what the plain guesses miss.
    demoFigures(demoSeeds, demo::Scale::small, "small");
    std::printf("\n\n");
    demoFigures(demoSeeds, demo::Scale::large, "large");
    return 0;
}
