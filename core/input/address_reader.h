// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <filesystem>
#include <string_view>

#include "error.h"
#include "files/file_io.h"
#include "files/regular_file.h"
#include "lines/line_store.h"

namespace rezizeza {

struct ReadLines {
    LineStore zeilen;
    std::int64_t anz_spalten = 0;
};

// Reads the whole file in the popup's encoding (`encodingIndex`) into Mac OS Roman lines,
// counting columns by `trennzeichen` (Mac OS Roman). Fails with ReadFailed.
Result<ReadLines> readAddressLines(RegularFile& file, std::int64_t encodingIndex,
                                   std::string_view trennzeichen, FileIo& io = systemIo());

}  // namespace rezizeza
