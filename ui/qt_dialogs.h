// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "session/dialogs.h"

namespace rezizeza::ui {

// Message boxes, file dialogs and the confirmation window of Qt, in front of the active window.
class QtDialogs final : public Dialogs {
  public:
    void showMessage(const std::string& text) override;
    std::optional<std::filesystem::path> chooseFileToOpen() override;
    std::optional<std::filesystem::path> chooseFileToSave(const std::string& proposedName,
                                                          const std::string& mimeType) override;
    void showConfirmation() override;
    void endProgram(int status) override;
};

}  // namespace rezizeza::ui
