// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QMainWindow>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "session/import_session.h"
#include "session/toolkit.h"
#include "settings/import_settings.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QTableView;

namespace rezizeza::ui {

class AnchoredCanvas;
class Menue;
class PreviewModel;

// The main window: the settings controls, the preview and the buttons. Its events go to the
// session; the session's requests for dialogs go to `dialogs`, while the window itself shows
// the settings and the file the session changed.
class Fenster1 : public QMainWindow, private Toolkit {
    Q_OBJECT

  public:
    // Takes ownership of the menu bar.
    Fenster1(Dialogs& dialogs, Menue* menue, std::optional<std::filesystem::path> settingsFile);

    ImportSession& session() { return session_; }

  signals:
    // The user closed the window with its close button.
    void closed();

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    struct SettingsField {
        QLineEdit* control;
        std::string ImportSettings::*field;
    };

    void Layout(Menue* menue);
    void CreateControls();
    void AddMenuHandlers(Menue& menue);
    void bindSettingsControls();
    void setTabOrder();

    void showMessage(const std::string& text) override;
    std::optional<std::filesystem::path> chooseFileToOpen() override;
    std::optional<std::filesystem::path> chooseFileToSave(const std::string& proposedName,
                                                          const std::string& mimeType) override;
    void showConfirmation() override;
    void endProgram(int status) override;
    void settingsChanged() override;
    void fileChanged() override;

    template <typename Control>
    Control* control(const char* name) const;

    Dialogs& dialogs_;
    ImportSession session_;
    AnchoredCanvas* canvas_ = nullptr;
    PreviewModel* preview_ = nullptr;
    std::vector<SettingsField> settingsFields_;
};

}  // namespace rezizeza::ui
