// The unusual-refill rule alone, on a month's figures already read: with no history (the back
// office's first months, a history that answers 404, new operators), where every pair is compared
// with the other operators of its ingredient, and with a full history, where it is compared with its
// own six months. Run by hand: unusual_rule_bench.

#include "features/consumption/unusual/unusual_refills.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <vector>

namespace {

// `operators` × `ingredients` pairs of ten visits each, their figures scattered around 18 g a visit.
MonthFigures monthOf(int operators, int ingredients, std::uint32_t seed) {
    std::vector<PairFigures> pairs;
    pairs.reserve(static_cast<std::size_t>(operators) * static_cast<std::size_t>(ingredients));
    for (int item = 0; item < ingredients; ++item) {
        for (int op = 0; op < operators; ++op) {
            seed = seed * 1664525u + 1013904223u;
            const double perVisit = 15.0 + static_cast<double>(seed >> 24) / 40.0;
            pairs.push_back({QStringLiteral("OP-%1").arg(op), QStringLiteral("Operator %1").arg(op),
                             QStringLiteral("Ingredient %1").arg(item), QStringLiteral("g"), perVisit * 10,
                             10});
        }
    }
    return MonthFigures(std::move(pairs));
}

void noHistory(benchmark::State& state) {
    const MonthFigures month = monthOf(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), 1);
    const std::array<const MonthFigures*, unusual_refills::kHistoryMonths> history{};
    for (auto _ : state) {
        benchmark::DoNotOptimize(unusual_refills::find(month, history));
    }
}

void fullHistory(benchmark::State& state) {
    const int operators = static_cast<int>(state.range(0));
    const int ingredients = static_cast<int>(state.range(1));
    const MonthFigures month = monthOf(operators, ingredients, 1);
    std::vector<MonthFigures> past;
    for (std::uint32_t m = 0; m < unusual_refills::kHistoryMonths; ++m) {
        past.push_back(monthOf(operators, ingredients, 2 + m));
    }
    std::array<const MonthFigures*, unusual_refills::kHistoryMonths> history{};
    for (std::size_t m = 0; m < history.size(); ++m) {
        history[m] = &past[m];
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(unusual_refills::find(month, history));
    }
}

}  // namespace

// The large and the huge company: 200 and 800 operators, 22 ingredients.
BENCHMARK(noHistory)->Args({200, 22})->Args({800, 22})->Unit(benchmark::kMillisecond);
BENCHMARK(fullHistory)->Args({200, 22})->Args({800, 22})->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
