// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <filesystem>
#include <optional>

class QApplication;

namespace rezizeza::ui {

class Menue;

// Binds the commands the application handles itself, whichever window is in front.
void bindApplicationCommands(Menue& menue);

// Starts the program on `app`: menu bar, main window with the settings restored from
// `settingsFile`, event loop. Returns the exit status.
int runProgram(QApplication& app, std::optional<std::filesystem::path> settingsFile);

}  // namespace rezizeza::ui
