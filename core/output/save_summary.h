// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "error.h"
#include "lines/loaded_lines.h"
#include "output/client_records.h"
#include "output/left_out_reason.h"
#include "output/setting_mistakes.h"
#include "settings/import_settings.h"

namespace rezizeza {

// What saving with these settings would write, worked out by the code that writes.
struct SaveSummary {
    std::size_t lines = 0;
    std::int64_t columns = 0;
    std::size_t headerLine = 0;  // the start line the marker finds
    ColumnNumbers columnNumbers{};
    std::optional<Error> rejected;  // the column check's error; no counts then
    std::vector<SettingMistake> mistakes;
    RecordCounts counts;
    std::string startMarker;       // as typed (UTF-8)
    MarkedLines startMarkerLines;  // the first and the last line holding it
    // Every line from the header line on that gives no record, in line order; shared, since
    // the summary is handed on by copy.
    std::shared_ptr<const std::vector<LeftOutRow>> leftOutRows;
    // Of the read itself: the line of a quote left open to the end of the file; the encoding
    // the file seems to have.
    std::optional<std::size_t> openQuoteLine;
    std::optional<std::int64_t> seemingEncoding;
};

SaveSummary summariseSave(const ImportSettings& settings, const LoadedLines& loaded);

// What happens to one line in a save: cheap enough for every line on screen.
// LeftOut is the first record, Skipped the BLZ "00000000"; the rest are a cleaned list's.
enum class RowFate {
    BeforeHeader,
    LeftOut,
    Skipped,
    Written,
    IbanInvalid,
    WithoutNameOrAccount,
    BlzUnknown,
    AccountInvalid,
    Duplicate
};

RowFate rowFateOf(LeftOutReason reason);

class RowFates {
  public:
    RowFates(const SaveSummary& summary, const LoadedLines& loaded);

    RowFate fate(std::size_t row) const;

  private:
    std::size_t headerLine_;
    std::size_t lines_;
    std::shared_ptr<const std::vector<LeftOutRow>> leftOut_;
};

}  // namespace rezizeza
