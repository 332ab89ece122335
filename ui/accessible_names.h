// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QWidget;

namespace rezizeza::ui {

// Gives the fields, popups and the preview of the main window names that say what they are for,
// so a screen reader announces more than "edit". `controls` holds them as direct children.
void nameControlsForScreenReaders(QWidget& controls);

}  // namespace rezizeza::ui
