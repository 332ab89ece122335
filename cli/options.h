// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "settings/setting_fields.h"

namespace rezizeza::cli {

// What the command line asks for; settings are applied in the order they were given.
struct Options {
    std::filesystem::path addressFile;
    std::filesystem::path outputFile = "REZIZEZA.TAB";
    std::optional<std::filesystem::path> settingsFile;  // instead of the user's settings file
    std::optional<std::string> preset;
    // Each setting as given, in order: a value as typed; "1" or "0" for a switch.
    std::vector<std::pair<Setting, std::string>> fields;
    bool recognise = false;  // --auto: settings from the address file's layout first
    bool dryRun = false;     // records to standard output, nothing saved
    bool help = false;
};

// A usage error carries its German message.
struct UsageError {
    std::string message;
};

std::variant<Options, UsageError> parseOptions(const std::vector<std::string>& arguments);

std::string helpText();

}  // namespace rezizeza::cli
