// SPDX-License-Identifier: GPL-3.0-or-later
#include "save_summary_runner.h"

#include <utility>

namespace rezizeza::ui {

SaveSummaryRunner::SaveSummaryRunner(const LoadedLines& loaded, Ready ready)
    : loaded_(loaded), job_(std::move(ready)) {}

// The settings are copied into the job, and the stop flag is not consulted. The lines are read by
// reference, so stopReading must come before they change.
void SaveSummaryRunner::request(const ImportSettings& settings) {
    job_.request(
        [this, settings](const std::atomic<bool>&) { return summariseSave(settings, loaded_); });
}

}  // namespace rezizeza::ui
