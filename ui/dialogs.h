#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace rezizeza::ui {

// The windows the main window opens on the session's behalf, and the end of the program.
// The program shows real dialogs; tests answer them from a script.
class Dialogs {
  public:
    virtual ~Dialogs() = default;

    virtual void showMessage(const std::string& text) = 0;
    virtual std::optional<std::filesystem::path> chooseFileToOpen() = 0;
    virtual std::optional<std::filesystem::path> chooseFileToSave(const std::string& proposedName,
                                                                  const std::string& mimeType) = 0;
    virtual void showConfirmation() = 0;
    virtual void endProgram(int status) = 0;
};

}  // namespace rezizeza::ui
