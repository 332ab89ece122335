// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "settings/import_settings.h"

namespace rezizeza {

inline constexpr std::array<std::string_view, 2> kPresetItems = {"Selbstdefiniert", "Profi-Cash"};
inline constexpr std::int64_t kProfiCash = 1;

// Fills the fields of the chosen preset; "Selbstdefiniert" changes nothing.
// Returns whether a preset was applied.
bool applyPreset(std::int64_t index, ImportSettings& settings);

}  // namespace rezizeza
