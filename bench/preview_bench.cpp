// SPDX-License-Identifier: GPL-3.0-or-later
// The preview of a large address list in the real main window, on the offscreen platform:
// choosing the file (read and model reset) with the first screenful drawn, a screenful drawn
// in the middle of the list, a digit typed into a column field (the window's own time per
// keystroke, and apart from it how long until the status line shows the new counts), and a
// file of one huge line opened and drawn.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTableView>
#include <QTest>
#include <QThread>
#include <algorithm>
#include <fstream>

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
    void showDetailedMessage(const std::string&, const std::string&) override {}
    std::optional<std::filesystem::path> chooseFileToOpen() override { return file; }
    std::optional<std::filesystem::path> chooseFileToSave(const std::filesystem::path&,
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

    explicit PreviewWindow(std::size_t lines, const std::string& blz = {}) {
        dialogs.file = bench::addressList(lines, blz);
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

// One digit typed into the BLZ field and drawn: what the window's thread does per keystroke.
// The counts come from another thread; "counts_ms" is how long after the keystroke they show.
// With the "Empfänger" view open, its list comes from another thread too: "slowest_event_ms"
// is the longest the window's thread was busy with one event while the results came in (the
// model reset and the drawing of the new list among them).
void BM_TypeDigitIntoColumnField(benchmark::State& state, bool recipientsShown) {
    // Shown, the recipients are those of sound accounts, so that every record is listed.
    PreviewWindow preview(1'000'000, recipientsShown ? "10000000" : "");
    preview.window.session().settings().ed_name.assign(1, '1');
    preview.window.session().settings().bereinigen = recipientsShown;
    preview.chooseFile.click();
    if (recipientsShown) {
        preview.window.findChild<QTabBar*>(QStringLiteral("tab_ansicht"))->setCurrentIndex(1);
    }
    double slowestEventMs = 0;
    auto& field = *preview.window.findChild<QLineEdit*>(QStringLiteral("ed_blz"));
    auto& status = *preview.window.findChild<QLabel*>(QStringLiteral("statusZeile"));
    field.setFocus();
    double countsMs = 0;
    double slowestMs = 0;
    bool blzColumn = false;  // the BLZ column and another, so that every keystroke changes counts
    for (auto _ : state) {
        QElapsedTimer keystroke;
        keystroke.start();
        field.selectAll();
        blzColumn = !blzColumn;
        QTest::keyClick(&field, blzColumn ? '6' : '1');
        preview.draw();
        slowestMs = std::max(slowestMs, static_cast<double>(keystroke.nsecsElapsed()) / 1e6);
        state.PauseTiming();
        const QString before = status.text();
        QElapsedTimer counts;
        counts.start();
        while (status.text() == before && counts.elapsed() < 10'000) {
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        }
        countsMs += static_cast<double>(keystroke.nsecsElapsed()) / 1e6;
        if (recipientsShown) {
            // The recipients' list comes after the counts: the window's thread takes it in,
            // each event timed with the drawing that follows it; the waits between are not.
            QElapsedTimer settle;
            settle.start();
            while (settle.elapsed() < 2000) {
                QElapsedTimer event;
                event.start();
                QCoreApplication::processEvents(QEventLoop::AllEvents);
                preview.draw();
                slowestEventMs =
                    std::max(slowestEventMs, static_cast<double>(event.nsecsElapsed()) / 1e6);
                QThread::msleep(10);
            }
        }
        state.ResumeTiming();
    }
    state.counters["slowest_keystroke_ms"] = slowestMs;
    state.counters["counts_ms"] = countsMs / static_cast<double>(state.iterations());
    state.counters["slowest_event_ms"] = slowestEventMs;
}

// A file whose first line holds 20 MB: opened, drawn and scrolled at once.
void BM_OpenOneHugeLine(benchmark::State& state) {
    PreviewWindow preview(1);
    preview.dialogs.file = std::filesystem::temp_directory_path() / "rezizeza-huge-line.csv";
    {
        std::ofstream out(preview.dialogs.file, std::ios::binary);
        const std::string huge(20'000'000, 'x');
        out << huge;
        out << ";b\nc;d\n";
    }
    for (auto _ : state) {
        preview.chooseFile.click();
        preview.list.scrollToBottom();
        preview.draw();
        preview.list.scrollToTop();
        preview.draw();
    }
    std::filesystem::remove(preview.dialogs.file);
}

BENCHMARK_CAPTURE(BM_TypeDigitIntoColumnField, file, false)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);
BENCHMARK_CAPTURE(BM_TypeDigitIntoColumnField, recipients, true)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);
BENCHMARK(BM_OpenOneHugeLine)->Unit(benchmark::kMillisecond);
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
