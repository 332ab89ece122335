// SPDX-License-Identifier: GPL-3.0-or-later
// The two halves of a conversion, on the generated workload: reading the address file into
// lines, and building and writing REZIZEZA.TAB from them.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <stdexcept>
#include <string>

#include "input/laden.h"
#include "output/client_file.h"
#include "workload.h"

namespace rezizeza {
namespace {

// The columns and marker of the generated workload (as the converter's options give them).
ImportSettings workloadSettings() {
    ImportSettings s;
    s.ed_name = "1";
    s.ed_vorname = "2";
    s.ed_strasse = "3";
    s.ed_ort = "4";
    s.ed_kontonummer = "5";
    s.ed_blz = "6";
    s.ed_kommentar = "7";
    s.ed_verwendungszweck = "8";
    s.ed_separator = ";";
    s.ed_startpos = "Kontonummer";
    s.pop_Encoding = 5;  // WindowsANSI
    return s;
}

LoadedLines loadedWorkload(std::size_t lines, const ImportSettings& settings) {
    LoadedLines loaded;
    if (!laden(bench::addressList(lines), settings, loaded))
        throw std::runtime_error("reading the workload failed");
    return loaded;
}

void BM_Laden(benchmark::State& state) {
    const ImportSettings settings = workloadSettings();
    LoadedLines loaded;
    const std::filesystem::path file = bench::addressList(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        if (!laden(file, settings, loaded)) state.SkipWithError("laden failed");
        benchmark::DoNotOptimize(loaded.anz_spalten);
    }
    state.SetBytesProcessed(state.iterations() *
                            static_cast<std::int64_t>(std::filesystem::file_size(file)));
}

void BM_WriteClientFile(benchmark::State& state) {
    const ImportSettings settings = workloadSettings();
    const LoadedLines loaded = loadedWorkload(static_cast<std::size_t>(state.range(0)), settings);
    const std::filesystem::path target = bench::scratchFolder() / kClientFileName;
    std::int64_t bytes = 0;
    for (auto _ : state) {
        const Result<ClientFilePlan> plan = planClientFile(settings, loaded);
        if (!plan) state.SkipWithError("planning failed");
        if (!writeClientFile(target, loaded, plan.value())) state.SkipWithError("writing failed");
        state.PauseTiming();
        // A fresh target each time: replacing a large file costs the file system its removal.
        bytes += static_cast<std::int64_t>(std::filesystem::file_size(target));
        std::filesystem::remove(target);
        state.ResumeTiming();
    }
    state.SetBytesProcessed(bytes);
}

// Splitting the lines and composing their records, without the file: the work of the
// converter's busiest thread. The records go to a buffer that is reused.
void BM_BuildRecords(benchmark::State& state) {
    const ImportSettings settings = workloadSettings();
    const LoadedLines loaded = loadedWorkload(static_cast<std::size_t>(state.range(0)), settings);
    const Result<ClientFilePlan> plan = planClientFile(settings, loaded);
    struct Buffer {
        std::string bytes = std::string(std::size_t{1} << 20, '\0');
        std::size_t used = 0;
        char* extend(std::size_t size) {
            if (used + size > bytes.size()) used = 0;
            if (size > bytes.size()) bytes.resize(size);
            char* room = bytes.data() + used;
            used += size;
            return room;
        }
    } out;
    for (auto _ : state) {
        const RecordCounts counts =
            appendClientRecords(loaded.zeilen, loaded.trennzeichen, loaded.quotes,
                                plan.value().rules, plan.value().startLine, out);
        benchmark::DoNotOptimize(counts.written);
    }
    state.SetBytesProcessed(state.iterations() *
                            static_cast<std::int64_t>(loaded.zeilen.allText().size()));
}
BENCHMARK(BM_BuildRecords)->Arg(1'000'000)->Unit(benchmark::kMillisecond);

// The start-marker search against its worst case: one 20 MB line that almost matches the marker
// everywhere. The time per byte must stay flat as the marker grows.
void BM_FindStartLineLongMarker(benchmark::State& state) {
    const auto markerLength = static_cast<std::size_t>(state.range(0));
    constexpr std::size_t kBytes = 20 << 20;
    LineStore lines;
    lines.append(std::string(kBytes, 'a'));
    const MarkerSearch marker(std::string(markerLength - 1, 'a') + "b");
    for (auto _ : state) benchmark::DoNotOptimize(findStartLine(lines, marker));
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(kBytes));
}
BENCHMARK(BM_FindStartLineLongMarker)
    ->Arg(10)
    ->Arg(1'000)
    ->Arg(100'001)
    ->Arg(10'000'001)
    ->Unit(benchmark::kMillisecond);

BENCHMARK(BM_Laden)->Arg(10'000)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteClientFile)
    ->Arg(10'000)
    ->Arg(100'000)
    ->Arg(1'000'000)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace rezizeza
