// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <cstdint>
#include <functional>
#include <optional>
#include <thread>

#include "lines/loaded_lines.h"
#include "output/save_summary.h"
#include "settings/import_settings.h"

namespace rezizeza::ui {

// Works out what a save would do on a thread of its own, so that typing never waits for a
// million lines. One summary runs at a time; only the newest request's result is delivered.
class SaveSummaryRunner : public QObject {
  public:
    using Ready = std::function<void(const SaveSummary&)>;
    SaveSummaryRunner(const LoadedLines& loaded, Ready ready, QObject* parent = nullptr);
    ~SaveSummaryRunner() override;

    void request(const ImportSettings& settings);
    // Returns once nothing reads the lines any more; results still under way are dropped.
    void stopReading();

  private:
    void start(const ImportSettings& settings);
    void finished(std::uint64_t generation, const SaveSummary& summary);

    const LoadedLines& loaded_;
    Ready ready_;
    std::thread worker_;
    bool running_ = false;  // until its result has come back to this thread
    std::optional<ImportSettings> pending_;
    std::uint64_t generation_ = 0;  // of the newest request
};

}  // namespace rezizeza::ui
