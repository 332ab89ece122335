// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <span>
#include <string_view>

#include "settings/setting_fields.h"

namespace rezizeza::cli {

// The converter's option for a setting. A switch takes no value and has an off form,
// "--no-" and its name, so that an option can undo what --auto switched on.
struct SettingOption {
    Setting setting;
    const char* option;
    const char* value = nullptr;  // what the option takes, as the help names it; null: a switch
    const char* help = nullptr;   // null for a client field: one help line serves them all
};

std::span<const SettingOption> settingOptions();

// The option of a setting and whether it was given in its off form; nothing for a name that
// is no setting's option.
struct NamedSetting {
    const SettingOption& option;
    bool off = false;
};
std::optional<NamedSetting> settingOfOption(std::string_view name);

}  // namespace rezizeza::cli
