// How long the demo server takes to produce a month of the large company (about 5,000 machines and
// 200 operators): the refills alone, then each document written from them. The figure to watch is
// BM_GenerateLargeMonth, which should stay well under a second.
#include <benchmark/benchmark.h>

#include "company.h"
#include "documents.h"
#include "month_data.h"

namespace {

constexpr int kYear = 2026;
constexpr int kMonth = 3;  // 31 days, five ISO weeks

const demo::Company& largeCompany() {
    static const demo::Company company = demo::generateCompany(1, demo::Scale::large);
    return company;
}

void BM_GenerateLargeCompany(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(demo::generateCompany(1, demo::Scale::large));
    }
}
BENCHMARK(BM_GenerateLargeCompany)->Unit(benchmark::kMillisecond);

void BM_GenerateLargeMonth(benchmark::State& state) {
    size_t refills = 0;
    for (auto _ : state) {
        const demo::MonthData data = demo::generateMonth(largeCompany(), kYear, kMonth, 31);
        refills = data.refills.size();
        benchmark::DoNotOptimize(data.refills.data());
    }
    state.counters["refills"] = static_cast<double>(refills);
}
BENCHMARK(BM_GenerateLargeMonth)->Unit(benchmark::kMillisecond);

template <std::string (*Write)(const demo::Company&, const demo::MonthData&)>
void BM_WriteLargeDocument(benchmark::State& state) {
    const demo::MonthData data = demo::generateMonth(largeCompany(), kYear, kMonth, 31);
    size_t bytes = 0;
    for (auto _ : state) {
        const std::string doc = Write(largeCompany(), data);
        bytes = doc.size();
        benchmark::DoNotOptimize(doc.data());
    }
    state.counters["MB"] = static_cast<double>(bytes) / 1e6;
    state.SetBytesProcessed(static_cast<int64_t>(bytes) * state.iterations());
}
BENCHMARK_TEMPLATE(BM_WriteLargeDocument, demo::consumptionDocument)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_WriteLargeDocument, demo::machineTypeDocument)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_WriteLargeDocument, demo::operatorDocument)->Unit(benchmark::kMillisecond);

// What the first request for a month costs the server: the refills and one analysis document.
void BM_FirstOperatorRequestLargeMonth(benchmark::State& state) {
    for (auto _ : state) {
        const demo::MonthData data = demo::generateMonth(largeCompany(), kYear, kMonth, 31);
        benchmark::DoNotOptimize(demo::operatorDocument(largeCompany(), data).data());
    }
}
BENCHMARK(BM_FirstOperatorRequestLargeMonth)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
