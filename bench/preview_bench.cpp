// SPDX-License-Identifier: GPL-3.0-or-later
// The preview of a large address list in the real main window, on the offscreen platform:
// choosing the file (read and model reset) with the first screenful drawn, and a screenful
// drawn in the middle of the list.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <QApplication>
#include <QPushButton>
#include <QTableView>

#include "fenster1.h"
#include "menue.h"
#include "session/dialogs.h"
#include "workload.h"

namespace rezizeza {
namespace {

// Answers the open dialog with the workload; a benchmark never sees another window.
struct WorkloadDialogs final : Dialogs {
    std::filesystem::path file;
    void showMessage(const std::string&) override {}
    std::optional<std::filesystem::path> chooseFileToOpen() override { return file; }
    std::optional<std::filesystem::path> chooseFileToSave(const std::string&,
                                                          const std::string&) override {
        return std::nullopt;
    }
    void showConfirmation() override {}
    void endProgram(int) override {}
};

struct PreviewWindow {
    WorkloadDialogs dialogs;
    ui::Fenster1 window{dialogs, new ui::Menue, std::nullopt};
    QTableView& list = *window.findChild<QTableView*>(QStringLiteral("Listbox1"));
    QPushButton& chooseFile = *window.findChild<QPushButton*>(QStringLiteral("btn_datei"));

    explicit PreviewWindow(std::size_t lines) {
        dialogs.file = bench::addressList(lines);
        window.session().settings().pop_Encoding = 5;  // WindowsANSI
        window.show();
    }
    // Paints the visible rows now, as the next frame would.
    void draw() { benchmark::DoNotOptimize(list.viewport()->grab()); }
};

double peakMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

void BM_OpenIntoPreview(benchmark::State& state) {
    PreviewWindow preview(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        preview.chooseFile.click();
        preview.list.scrollToTop();
        preview.draw();
    }
    state.counters["rows"] = preview.list.model()->rowCount();
    state.counters["peak_MB"] = peakMegabytes();
    state.counters["file_MB"] =
        static_cast<double>(std::filesystem::file_size(preview.dialogs.file)) / 1e6;
}

void BM_DrawScreenful(benchmark::State& state, bool middle) {
    PreviewWindow preview(1'000'000);
    preview.chooseFile.click();
    QAbstractItemModel& model = *preview.list.model();
    const QModelIndex target = model.index(middle ? model.rowCount() / 2 : 0, 0);
    for (auto _ : state) {
        preview.list.scrollTo(target, QAbstractItemView::PositionAtTop);
        preview.draw();
    }
}

BENCHMARK(BM_OpenIntoPreview)
    ->Arg(10'000)
    ->Arg(1'000'000)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime();
BENCHMARK_CAPTURE(BM_DrawScreenful, first, false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_DrawScreenful, middle, true)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace rezizeza

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
