// The record envelope on three graphs: 2,000 reminders, a design set with 200 photos and the
// shared 2,000-reminder fixture written by the platform serialiser. Write is Serialize then
// Compress and Read is DeCompress then DeSerialize, as every save and load does; the codec,
// the generic graph reader and gzip alone are timed too, to see where the time goes.
// compare-mono runs the platform serialiser on the same graphs beside this.

#include <benchmark/benchmark.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <string>

#include "BenchGraphs.h"
#include "app/storage/DataUtility.h"
#include "nrbf/Reader.h"

namespace {

using app::Bytes;
using app::DataUtility;

Bytes ReadFile(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) throw std::runtime_error("cannot open " + path.string());
    return Bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// One graph in all three forms the benchmarks start from.
template <class Record>
struct Graph {
    std::shared_ptr<Record> root;
    Bytes raw;
    Bytes envelope;
};

template <class Record>
std::shared_ptr<const Graph<Record>> FromRoot(std::shared_ptr<Record> root) {
    auto graph = std::make_shared<Graph<Record>>();
    graph->root = std::move(root);
    graph->raw = DataUtility::Serialize(*graph->root).value();
    graph->envelope = DataUtility::Compress(graph->raw);
    return graph;
}

template <class Record>
std::shared_ptr<const Graph<Record>> FromEnvelope(Bytes envelope) {
    auto graph = std::make_shared<Graph<Record>>();
    graph->envelope = std::move(envelope);
    graph->raw = DataUtility::DeCompress(graph->envelope);
    graph->root = DataUtility::DeSerialize<Record>(graph->raw);
    return graph;
}

template <class Record>
void Sizes(benchmark::State& state, const Graph<Record>& graph) {
    state.counters["raw_bytes"] = static_cast<double>(graph.raw.size());
    state.counters["envelope_bytes"] = static_cast<double>(graph.envelope.size());
}

template <class Record>
void RegisterGraph(const std::string& name, std::shared_ptr<const Graph<Record>> graph) {
    benchmark::RegisterBenchmark(("Write/" + name).c_str(), [graph](benchmark::State& state) {
        for (auto _ : state) benchmark::DoNotOptimize(DataUtility::Compress(DataUtility::Serialize(*graph->root)));
        Sizes(state, *graph);
    });
    benchmark::RegisterBenchmark(("Read/" + name).c_str(), [graph](benchmark::State& state) {
        for (auto _ : state) benchmark::DoNotOptimize(DataUtility::DeSerialize<Record>(DataUtility::DeCompress(graph->envelope)));
        Sizes(state, *graph);
    });
    benchmark::RegisterBenchmark(("Serialize/" + name).c_str(), [graph](benchmark::State& state) {
        for (auto _ : state) benchmark::DoNotOptimize(DataUtility::Serialize(*graph->root));
        Sizes(state, *graph);
    });
    benchmark::RegisterBenchmark(("DeSerialize/" + name).c_str(), [graph](benchmark::State& state) {
        for (auto _ : state) benchmark::DoNotOptimize(DataUtility::DeSerialize<Record>(graph->raw));
        Sizes(state, *graph);
    });
    // The generic graph alone, without typed records: the split of DeSerialize.
    benchmark::RegisterBenchmark(("ReadGraph/" + name).c_str(), [graph](benchmark::State& state) {
        for (auto _ : state) benchmark::DoNotOptimize(nrbf::Reader::Read(graph->raw));
        Sizes(state, *graph);
    });
    benchmark::RegisterBenchmark(("Compress/" + name).c_str(), [graph](benchmark::State& state) {
        for (auto _ : state) benchmark::DoNotOptimize(DataUtility::Compress(graph->raw));
        Sizes(state, *graph);
    });
    benchmark::RegisterBenchmark(("DeCompress/" + name).c_str(), [graph](benchmark::State& state) {
        for (auto _ : state) benchmark::DoNotOptimize(DataUtility::DeCompress(graph->envelope));
        Sizes(state, *graph);
    });
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 2;
    // The names match the files bench_storage_graphs writes, so compare-mono can pair them.
    RegisterGraph(BenchGraphs::RemindersFile("").stem().string(),
                  FromRoot(BenchGraphs::Reminders(BenchGraphs::ReminderCount)));
    RegisterGraph(BenchGraphs::DesignSetFile("").stem().string(),
                  FromRoot(BenchGraphs::DesignSet(BenchGraphs::PhotoCount)));
    RegisterGraph(BenchGraphs::NotionLargeFixture().stem().string(),
                  FromEnvelope<app::NotionDataGroup>(ReadFile(BenchGraphs::NotionLargeFixture())));
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
