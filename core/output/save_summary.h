// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "error.h"
#include "lines/loaded_lines.h"
#include "output/client_records.h"
#include "output/setting_mistakes.h"
#include "settings/import_settings.h"

namespace rezizeza {

// What saving with these settings would write, worked out by the code that writes.
struct SaveSummary {
    std::size_t lines = 0;
    std::int64_t columns = 0;
    std::size_t headerLine = 0;  // the start line the marker finds
    // The line whose record is left out: the first one after the header's that has a record.
    std::optional<std::size_t> leftOutLine;
    ColumnNumbers columnNumbers{};
    bool splitIbans = false;
    std::optional<Error> rejected;  // the column check's error; no counts then
    std::vector<SettingMistake> mistakes;
    RecordCounts counts;
    // Of the read itself: it ended in an open quote; the encoding the file seems to have.
    bool quoteOpen = false;
    std::optional<std::int64_t> seemingEncoding;
};

SaveSummary summariseSave(const ImportSettings& settings, const LoadedLines& loaded);

// What happens to one line in a save: cheap enough for every line on screen.
enum class RowFate { BeforeHeader, LeftOut, Skipped, Written };

class RowFates {
  public:
    RowFates(const SaveSummary& summary, const LoadedLines& loaded);

    RowFate fate(std::size_t row);

  private:
    std::size_t headerLine_;
    std::optional<std::size_t> leftOutLine_;
    const LoadedLines& loaded_;
    ClientRecordBuilder builder_;
};

}  // namespace rezizeza
