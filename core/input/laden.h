// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <filesystem>

#include "error.h"
#include "lines/loaded_lines.h"
#include "settings/import_settings.h"
#include "settings/setting_fields.h"

namespace rezizeza {

// Reads `file` into `loaded` with the separator, encoding and column width of `settings`.
// The separator takes effect even when the read fails. A missing or non-regular file leaves
// the lines as they were; a failing read leaves them empty.
Status laden(const std::filesystem::path& file, const ImportSettings& settings,
             LoadedLines& loaded);

// Whether a change of the setting asks for the file to be read again: the encoding, the
// separator and the quote rule shape the lines, and the switch of a file without a header line
// changes what its first line is.
bool rereadAfterChangeOf(Setting setting);

}  // namespace rezizeza
