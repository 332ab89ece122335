// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include "session/dialogs.h"

namespace rezizeza::ui {

// A file name from the toolkit as the file system's own bytes, so that names in any encoding
// survive.
std::filesystem::path filePathOf(const QString& fileName);

// Message boxes, file dialogs and the confirmation window of Qt, in front of the active window.
class QtDialogs final : public Dialogs {
  public:
    void showMessage(const std::string& text) override;
    void showDetailedMessage(const std::string& text, const std::string& details) override;
    std::optional<std::filesystem::path> chooseFileToOpen() override;
    std::optional<std::filesystem::path> chooseFileToSave(const std::filesystem::path& proposed,
                                                          const std::string& mimeType) override;
    void showConfirmation() override;
    void endProgram(int status) override;
};

}  // namespace rezizeza::ui
