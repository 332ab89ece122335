// SPDX-License-Identifier: GPL-3.0-or-later
// Restores settings from any text. The result must be a record the window can show (an
// encoding item that exists, a separator that is not empty), and saving it and restoring the
// saved text must give the same record back.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "settings/settings_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace rezizeza;
    ImportSettings restored;
    applySettingsText(std::string_view(reinterpret_cast<const char*>(data), size), restored);
    if (restored.pop_Encoding < 0 || restored.pop_Encoding > 5) std::abort();
    if (restored.ed_separator.empty()) std::abort();

    ImportSettings again;
    applySettingsText(settingsText(restored), again);
    if (!(again == restored)) std::abort();
    return 0;
}
