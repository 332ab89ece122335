// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "output/client_records.h"

namespace rezizeza {

// The settings that a file's first bytes suggest, in the form the settings hold them.
struct Recognition {
    std::int64_t encoding = 0;  // popup index
    std::string separator;      // as typed: the two characters \t stand for Tab
    // Index of the header among the lines read with these settings; none found: nothing.
    std::optional<std::size_t> headerLine;
    std::string startMarker;  // UTF-8; empty when the header is the first line or not found
    ColumnNumbers columns{};  // 0: no column names the field
    bool ibanZerlegen = false;
    bool csv = false;  // "Anführungszeichen beachten"
};

// Recognises encoding, separator, header line, start marker and columns from the first bytes
// of a file; `complete`: they are the whole file, else a last line cut off is ignored.
// Explained field by field beside each step.
Recognition recogniseLayout(std::string_view firstBytes, bool complete);

}  // namespace rezizeza
