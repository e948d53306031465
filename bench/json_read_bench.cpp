// Reading a large operator breakdown: the strict typed read into records, against simdjson's bare DOM
// parse of the same bytes (what any reading costs at least) and Qt's QJsonDocument (what a Qt client
// usually does). Prints both ratios after the run. Beside it, the strict read of a small document (where
// reusing the reader's buffers matters most), of a very large one, and of the very large one as it
// arrives, one ingredient at a time.
#include <benchmark/benchmark.h>
#include <simdjson.h>

#include <QByteArray>
#include <QJsonDocument>
#include <cstdio>
#include <map>
#include <string>

#include "operator_document_generator.h"
#include "services/documents/operator_breakdown.h"
#include "services/documents/operator_month_stream.h"

namespace {

const std::string& document() {
    static const std::string text = generateOperatorDocument(5 * 1024 * 1024);
    return text;
}

const std::string& smallDocument() {
    static const std::string text = generateOperatorDocument(64 * 1024);
    return text;
}

const std::string& hugeDocument() {
    static const std::string text = generateOperatorDocument(48 * 1024 * 1024);
    return text;
}

std::map<std::string, double>& bytesPerSecond() {
    static std::map<std::string, double> rates;
    return rates;
}

void record(benchmark::State& state, const std::string& text = document()) {
    const auto bytes = static_cast<std::int64_t>(text.size());
    state.SetBytesProcessed(state.iterations() * bytes);
    state.counters["MB/s"] =
        benchmark::Counter(static_cast<double>(bytes) / 1e6, benchmark::Counter::kIsIterationInvariantRate);
}

// Reads `text` into records once per iteration. Freeing the records is not part of reading them
// (BM_StrictOperatorReadAndFree counts it).
template <typename Text>
void timedRead(benchmark::State& state, const Text& text) {
    for (auto _ : state) {
        MonthlyOperatorBreakdown breakdown = MonthlyOperatorBreakdown::fromJson(text);
        benchmark::DoNotOptimize(breakdown.items().data());
        state.PauseTiming();
        breakdown = MonthlyOperatorBreakdown();
        state.ResumeTiming();
    }
}

void strictRead(benchmark::State& state, const std::string& text) {
    timedRead(state, text);
    record(state, text);
}

void BM_StrictOperatorRead(benchmark::State& state) {
    strictRead(state, document());
}

// The same, with the previous month's records freed inside the timed loop.
void BM_StrictOperatorReadAndFree(benchmark::State& state) {
    const std::string& text = document();
    for (auto _ : state) {
        MonthlyOperatorBreakdown breakdown = MonthlyOperatorBreakdown::fromJson(text);
        benchmark::DoNotOptimize(breakdown.items().data());
    }
    record(state);
}

// The same read of the text where it lies, as for a reply's body, which has room for the parser's
// padding after it: no padded copy.
void BM_StrictOperatorReadInPlace(benchmark::State& state) {
    const std::string& text = document();
    QByteArray bytes;
    bytes.reserve(static_cast<qsizetype>(text.size() + simdjson::SIMDJSON_PADDING));
    bytes.append(text.data(), static_cast<qsizetype>(text.size()));
    timedRead(state, bytes);
    record(state, text);
}

// The same read of a small document and of one far larger than the 5 MB one.
void BM_StrictSmallOperatorRead(benchmark::State& state) {
    strictRead(state, smallDocument());
}

void BM_StrictHugeOperatorRead(benchmark::State& state) {
    strictRead(state, hugeDocument());
}

// The 48 MB document read as it arrives over the network, in 64 KB pieces, one ingredient at a time,
// with or without the operators' machines: no whole text, no whole month of records.
void streamedRead(benchmark::State& state, OperatorMonthStream::Machines machines) {
    const std::string& text = hugeDocument();
    constexpr std::size_t kPiece = 64 * 1024;
    for (auto _ : state) {
        std::size_t items = 0;
        OperatorMonthStream stream({{}, [&items](const ItemOperatorBreakdown&) { ++items; }}, machines);
        for (std::size_t from = 0; from < text.size(); from += kPiece) {
            stream.append(std::string_view(text).substr(from, kPiece));
        }
        stream.finish();
        benchmark::DoNotOptimize(items);
    }
    record(state, text);
}

void BM_StreamedHugeOperatorRead(benchmark::State& state) {
    streamedRead(state, OperatorMonthStream::Machines::Kept);
}

void BM_StreamedHugeOperatorFigures(benchmark::State& state) {
    streamedRead(state, OperatorMonthStream::Machines::Dropped);
}

void BM_SimdjsonDomParse(benchmark::State& state) {
    const simdjson::padded_string padded(document());
    simdjson::dom::parser parser;
    for (auto _ : state) {
        simdjson::dom::element root;
        if (parser.parse(padded).get(root) != simdjson::SUCCESS) {
            state.SkipWithError("simdjson rejected the document");
            break;
        }
        benchmark::DoNotOptimize(root);
    }
    record(state);
}

void BM_QJsonDocumentParse(benchmark::State& state) {
    const QByteArray bytes = QByteArray::fromStdString(document());
    for (auto _ : state) {
        QJsonDocument parsed = QJsonDocument::fromJson(bytes);
        benchmark::DoNotOptimize(parsed.isObject());
    }
    record(state);
}

BENCHMARK(BM_StrictOperatorRead)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_StrictOperatorReadAndFree)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_StrictOperatorReadInPlace)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_StrictSmallOperatorRead)->Unit(benchmark::kMicrosecond)->MinTime(2.0);
BENCHMARK(BM_StrictHugeOperatorRead)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_StreamedHugeOperatorRead)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_StreamedHugeOperatorFigures)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_SimdjsonDomParse)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_QJsonDocumentParse)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// Collects the rate of each benchmark to print the ratios once all have run.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            const auto counter = run.counters.find("MB/s");
            if (counter != run.counters.end() && run.run_type == Run::RT_Iteration) {
                bytesPerSecond()[run.benchmark_name()] = counter->second.value;
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    std::printf("operator document: %.2f MB (simdjson kernel for DOM: %s)\n",
                static_cast<double>(document().size()) / 1e6,
                simdjson::get_active_implementation()->name().c_str());
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    auto rate = [](const char* prefix) {
        for (const auto& [name, value] : bytesPerSecond()) {
            if (name.rfind(prefix, 0) == 0) {
                return value;
            }
        }
        return 0.0;
    };
    const double strict = rate("BM_StrictOperatorRead/");
    const double strictAndFree = rate("BM_StrictOperatorReadAndFree");
    const double dom = rate("BM_SimdjsonDomParse");
    const double qt = rate("BM_QJsonDocumentParse");
    if (strict > 0 && dom > 0 && qt > 0) {
        std::printf("\nstrict read %.0f MB/s, simdjson DOM parse %.0f MB/s, QJsonDocument %.0f MB/s\n",
                    strict, dom, qt);
        std::printf("strict / simdjson DOM parse = %.2f (goal >= 0.25)\n", strict / dom);
        std::printf("strict with freeing the previous records / simdjson DOM parse = %.2f\n",
                    strictAndFree / dom);
        std::printf("strict / QJsonDocument      = %.2f (goal >= 3)\n", strict / qt);
    }
    return 0;
}
