// The forecast against the two plain guesses on synthetic trade histories: each of the last 12 months
// of every ingredient forecast from the months before it, over several seeds. Prints the mean absolute
// percentage errors of the method, of the same month last year and of the mean of the last three
// months, and how often the 80 % interval held the outcome. Run by hand: forecast_backtest [seeds].

#include "features/consumption/forecast/backtest.h"
#include "features/consumption/forecast/track_record.h"
#include "support/synthetic_trade_history.h"

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

namespace {

constexpr int kTestedMonths = 12;
constexpr int kYear = 12;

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

std::string percent(const std::optional<double>& value) {
    if (!value) {
        return "   -  ";
    }
    char text[32];
    std::snprintf(text, sizeof text, "%6.2f", *value);
    return text;
}

void printRow(const char* label, const std::vector<BacktestMonth>& months) {
    const std::optional<double> method = meanAbsolutePercentError(months, Guess::method);
    const std::optional<double> lastYear = meanAbsolutePercentError(months, Guess::sameMonthLastYear);
    const std::optional<double> lastThree = meanAbsolutePercentError(months, Guess::lastThreeAverage);
    const std::optional<double> coverage = intervalCoverage(months);
    std::printf("%-14s %4zu  %s %%  %s %%  %s %%  %s %%", label, months.size(), percent(method).c_str(),
                percent(lastYear).c_str(), percent(lastThree).c_str(),
                percent(coverage ? std::optional<double>(*coverage * 100) : std::nullopt).c_str());
    if (method && lastYear && lastThree) {
        std::printf("   %.2f× / %.2f×", *method / *lastYear, *method / *lastThree);
    }
    std::printf("\n");
}

void printHeader(const char* first) {
    std::printf("%-14s %4s  %8s  %8s  %8s  %8s   %s\n", first, "n", "method", "last yr", "last 3", "in 80%",
                "method / last yr, / last 3");
}

}  // namespace

int main(int argc, char** argv) {
    const int seeds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 8;
    std::vector<BacktestMonth> all;
    std::vector<BacktestMonth> late;
    std::map<QString, std::vector<BacktestMonth>> byIngredient;
    std::printf(
        "Each of the last %d months forecast from the months before it (ingredients with a year of "
        "history)\n\n",
        kTestedMonths);
    printHeader("seed");
    for (int seed = 1; seed <= seeds; ++seed) {
        std::vector<BacktestMonth> ofSeed;
        for (const SyntheticIngredient& ingredient :
             syntheticTradeHistory({static_cast<std::uint32_t>(seed), 30, 2023, 1})) {
            const std::vector<BacktestMonth> months = backtest(ingredient.series, kTestedMonths);
            const std::vector<BacktestMonth> kept = comparable(months);
            ofSeed.insert(ofSeed.end(), kept.begin(), kept.end());
            byIngredient[ingredient.name].insert(byIngredient[ingredient.name].end(), kept.begin(),
                                                 kept.end());
            for (const BacktestMonth& month : months) {
                if (month.forecast && month.forecast->historyMonths < kYear) {
                    late.push_back(month);
                }
            }
        }
        printRow(std::to_string(seed).c_str(), ofSeed);
        all.insert(all.end(), ofSeed.begin(), ofSeed.end());
    }
    printRow("all seeds", all);

    std::printf("\n");
    printHeader("ingredient");
    for (const auto& [name, months] : byIngredient) {
        printRow(name.toStdString().c_str(), months);
    }
    std::printf(
        "\nShort histories (under a year, the late ingredient): method %s %%, in 80 %%: %s %% of %zu\n",
        percent(meanAbsolutePercentError(late, Guess::method)).c_str(),
        percent(intervalCoverage(late) ? std::optional<double>(*intervalCoverage(late) * 100) : std::nullopt)
            .c_str(),
        late.size());

    std::printf("\nTrack record, seed 1:\n");
    for (const SyntheticIngredient& ingredient : syntheticTradeHistory({1, 30, 2023, 1})) {
        const std::optional<TrackRecord> record = trackRecord(ingredient.series);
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
    return 0;
}
