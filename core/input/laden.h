// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <filesystem>

#include "error.h"
#include "lines/loaded_lines.h"
#include "settings/import_settings.h"

namespace rezizeza {

// Reads `file` into `loaded` with the separator, encoding and column width of `settings`.
// The separator takes effect even when the read fails. A missing or non-regular file leaves
// the lines as they were; a failing read leaves them empty.
Status laden(const std::filesystem::path& file, const ImportSettings& settings,
             LoadedLines& loaded);

}  // namespace rezizeza
