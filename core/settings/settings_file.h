// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "error.h"
#include "files/file_io.h"
#include "settings/import_settings.h"

namespace rezizeza {

inline constexpr const char* kSettingsFileName = "rezizeza-import.plist";

// rezizeza-import.plist in the user's preferences folder: $XDG_CONFIG_HOME when it is an
// absolute path, else ~/.config (~/Library/Preferences on macOS). None without a home folder.
std::optional<std::filesystem::path> userSettingsFile();

// The thirteen lines "Key:value" in their fixed order, then IBAN: and CSV: (0 or 1), each
// ended by LF. A file written before these two existed reads them as off.
std::string settingsText(const ImportSettings& settings);

// Overwrites the fields named in the text: lines in any order and with any line end, unknown
// lines skipped, the last of repeated keys wins; an empty separator becomes ";".
void applySettingsText(std::string_view text, ImportSettings& settings);

// Restores from the file if it exists; a missing file changes nothing and is no failure.
Status restoreSettings(const std::filesystem::path& file, ImportSettings& settings);

// Writes all lines, creating the folder when needed and replacing the file whole.
Status saveSettings(const std::filesystem::path& file, const ImportSettings& settings,
                    FileIo& io = systemIo());

}  // namespace rezizeza
