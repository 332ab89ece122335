// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "error.h"
#include "files/file_io.h"
#include "settings/import_settings.h"

namespace rezizeza {

inline constexpr const char* kSettingsFileName = "rezizeza-import.plist";

// The most bytes of UTF-8 text a setting's value holds. Far more than a column number, a
// separator or a marker needs, a whole header line of a wide bank export included; small
// enough that the whole file stays a few dozen KiB, read in full at every start. The window
// cuts what is typed or pasted to it, the writer cuts what still is longer, and the reader cuts
// a longer value of an older file and keeps the rest.
inline constexpr std::size_t kMaxSettingValueBytes = 4096;

// The longest start of `value` that holds at most kMaxSettingValueBytes and ends between two
// characters.
std::string_view withinSettingLimit(std::string_view value);

// rezizeza-import.plist in the user's preferences folder: $XDG_CONFIG_HOME when it is an
// absolute path, else ~/.config (~/Library/Preferences on macOS). None without a home folder.
std::optional<std::filesystem::path> userSettingsFile();

// The thirteen lines "Key:value" in their fixed order, then IBAN: and CSV: (0 or 1), each
// ended by LF. A file written before these two existed reads them as off.
std::string settingsText(const ImportSettings& settings);

// Overwrites the fields named in the text: lines in any order and with any line end, unknown
// lines skipped, the last of repeated keys wins; an empty separator becomes ";"; a value longer
// than the limit is cut to it. Whether a value was cut.
bool applySettingsText(std::string_view text, ImportSettings& settings);

// A restore that worked, with what the user is to be told of it.
struct RestoredSettings {
    std::optional<Error> warning;  // SettingValueCut: a value was too long, the rest was read
};

// Restores from the file if it exists; a missing file changes nothing and is no failure. A file
// with a value too long (an older version wrote any length) is read all the same.
Result<RestoredSettings> restoreSettings(const std::filesystem::path& file,
                                         ImportSettings& settings);

// Writes all lines, creating the folder when needed and replacing the file whole.
Status saveSettings(const std::filesystem::path& file, const ImportSettings& settings,
                    FileIo& io = systemIo());

}  // namespace rezizeza
