// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "error.h"
#include "input/loaded_lines.h"
#include "settings/import_settings.h"

namespace rezizeza {

// Reads the chosen file `loaded.f` (which must be set) with the separator, encoding and column
// width of `settings`. The separator takes effect even when the read fails. A missing or
// non-regular file leaves the lines as they were; a failing read leaves them empty.
Status laden(LoadedLines& loaded, const ImportSettings& settings);

}  // namespace rezizeza
