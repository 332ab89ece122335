// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <span>

#include "settings/setting_fields.h"

namespace rezizeza::ui {

// The window's control for a setting, and what a screen reader says of it.
struct SettingControl {
    Setting setting;
    const char* control;
    const char* accessibleName;
    const char* accessibleDescription;
    // A column setting's name in the menu of a preview column's heading.
    const char* columnTitle = nullptr;
};

// One row per setting, in the order of the settings (the window's tab order).
std::span<const SettingControl> settingControls();

// None for a setting that the window keeps without a control.
const char* controlOf(Setting setting);
const char* accessibleNameOf(Setting setting);

}  // namespace rezizeza::ui
