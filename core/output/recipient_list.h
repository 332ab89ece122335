// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <atomic>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "error.h"
#include "lines/loaded_lines.h"
#include "output/client_records.h"
#include "output/left_out_reason.h"
#include "settings/import_settings.h"

namespace rezizeza {

// The recipients a save would write, record for record, and every line from the header line on
// that it would leave out, with the reason.
struct RecipientList {
    std::string records;              // Mac OS Roman, byte for byte what the save writes
    std::vector<std::size_t> starts;  // where each record begins in `records`
    std::vector<LeftOutRow> leftOut;  // in line order
    RecordCounts counts;
    std::size_t headerLine = 0;
    std::optional<Error> rejected;  // the column check's error: the save would write nothing
    bool stopped = false;           // `stop` was set before the end: the list is incomplete

    std::size_t size() const { return starts.size(); }
    // Record `i` as written, without its line end.
    std::string_view record(std::size_t i) const;
};

// Works through the loaded lines as the save does; returns early once `stop` is set.
RecipientList listRecipients(const ImportSettings& settings, const LoadedLines& loaded,
                             const std::atomic<bool>& stop);

}  // namespace rezizeza
