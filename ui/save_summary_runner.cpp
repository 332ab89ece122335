// SPDX-License-Identifier: GPL-3.0-or-later
#include "save_summary_runner.h"

#include <utility>

namespace rezizeza::ui {

SaveSummaryRunner::SaveSummaryRunner(const LoadedLines& loaded, Ready ready, QObject* parent)
    : QObject(parent), loaded_(loaded), ready_(std::move(ready)) {}

SaveSummaryRunner::~SaveSummaryRunner() {
    if (worker_.joinable()) worker_.join();
}

void SaveSummaryRunner::request(const ImportSettings& settings) {
    ++generation_;
    if (running_) {
        pending_ = settings;
        return;
    }
    start(settings);
}

void SaveSummaryRunner::stopReading() {
    if (worker_.joinable()) worker_.join();
    ++generation_;
    pending_.reset();
}

void SaveSummaryRunner::start(const ImportSettings& settings) {
    if (worker_.joinable()) worker_.join();  // done already: its result has come back
    running_ = true;
    worker_ = std::thread([this, settings, generation = generation_] {
        SaveSummary summary = summariseSave(settings, loaded_);
        // Delivered on this object's thread; dropped when the object is gone by then.
        QMetaObject::invokeMethod(
            this,
            [this, generation, summary = std::move(summary)] { finished(generation, summary); },
            Qt::QueuedConnection);
    });
}

void SaveSummaryRunner::finished(std::uint64_t generation, const SaveSummary& summary) {
    running_ = false;
    if (pending_) {
        const ImportSettings next = std::move(*pending_);
        pending_.reset();
        start(next);
        return;
    }
    if (generation == generation_) ready_(summary);
}

}  // namespace rezizeza::ui
