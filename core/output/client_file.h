// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <filesystem>

#include "error.h"
#include "files/file_io.h"
#include "lines/loaded_lines.h"
#include "output/client_records.h"
#include "settings/import_settings.h"

namespace rezizeza {

inline constexpr const char* kClientFileName = "REZIZEZA.TAB";

// What is settled before the user is asked where to save.
struct ClientFilePlan {
    RecordRules rules;
    std::size_t startLine = 0;
    MarkedLines startMarkerLines;  // the first and the last line holding the start marker
};

// Finds the start line and checks the column numbers against the file's column count.
Result<ClientFilePlan> planClientFile(const ImportSettings& settings, const LoadedLines& loaded);

// Writes the client records to `target`, replacing a file there only once complete; refuses a
// target that is the address file the lines came from, and writes nothing when there is no
// record to write.
Result<RecordCounts> writeClientFile(const std::filesystem::path& target, const LoadedLines& loaded,
                                     const ClientFilePlan& plan, FileIo& io = systemIo());

}  // namespace rezizeza
