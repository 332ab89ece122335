// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QStringList>
#include <filesystem>
#include <optional>

class QApplication;

namespace rezizeza::ui {

class Menue;

// Binds the commands the application handles itself, whichever window is in front.
void bindApplicationCommands(Menue& menue);

// Starts the program on `app`: menu bar, main window with the settings restored from
// `settingsFile`, `addressFile` read when given, event loop. Returns the exit status.
int runProgram(QApplication& app, std::optional<std::filesystem::path> settingsFile,
               std::optional<std::filesystem::path> addressFile = std::nullopt);

// The address file named on the command line ("rezizeza-import DATEI"), if any.
std::optional<std::filesystem::path> addressFileArgument(const QStringList& arguments);

}  // namespace rezizeza::ui
