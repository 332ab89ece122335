// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <Qt>

namespace rezizeza::ui {

// Title bar with close and minimise buttons only: no maximise or full-screen button.
inline constexpr Qt::WindowFlags kCloseAndMinimise =
    Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
    Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint;

}  // namespace rezizeza::ui
