// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace rezizeza {

// The windows the session opens, and the end of the program. The program shows real dialogs;
// tests answer them from a script.
class Dialogs {
  public:
    virtual ~Dialogs() = default;

    // A modal message box with one text and an OK button.
    virtual void showMessage(const std::string& text) = 0;
    // The same box with details under the text.
    virtual void showDetailedMessage(const std::string& text, const std::string& details) = 0;
    // The open dialog, admitting every file; nothing when cancelled.
    virtual std::optional<std::filesystem::path> chooseFileToOpen() = 0;
    // The save dialog proposing a file name in a folder; nothing when cancelled.
    virtual std::optional<std::filesystem::path> chooseFileToSave(
        const std::filesystem::path& proposed, const std::string& mimeType) = 0;
    // The confirmation window, modal.
    virtual void showConfirmation() = 0;
    // Asks the application to end with this exit status once the current handler returns.
    virtual void endProgram(int status) = 0;
};

}  // namespace rezizeza
