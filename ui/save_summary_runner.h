// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>

#include "latest_job.h"
#include "lines/loaded_lines.h"
#include "output/save_summary.h"
#include "settings/import_settings.h"

namespace rezizeza::ui {

// Works out what a save would do off the window's thread, so that typing never waits for a
// million lines; only the newest request's result is delivered.
class SaveSummaryRunner {
  public:
    using Ready = std::function<void(const SaveSummary&)>;
    SaveSummaryRunner(const LoadedLines& loaded, Ready ready);

    void request(const ImportSettings& settings);
    // Returns once nothing reads the lines any more; results still under way are dropped.
    void stopReading() { job_.stop(); }

  private:
    const LoadedLines& loaded_;
    LatestJob<SaveSummary> job_;
};

}  // namespace rezizeza::ui
