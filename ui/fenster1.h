// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QMainWindow>
#include <filesystem>
#include <optional>
#include <string>

#include "session/dialogs.h"
#include "session/import_session.h"
#include "session/session_view.h"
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
// session, which opens its dialogs through `dialogs`; the window shows the settings and the
// file the session changed.
class Fenster1 : public QMainWindow, private SessionView {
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
    void Layout(Menue* menue);
    void CreateControls();
    void AddMenuHandlers(Menue& menue);
    void bindSettingsControls();
    void setTabOrder();

    void settingsChanged() override;
    void fileChanged() override;

    template <typename Control>
    Control* control(const char* name) const;

    ImportSession session_;
    AnchoredCanvas* canvas_ = nullptr;
    PreviewModel* preview_ = nullptr;
};

}  // namespace rezizeza::ui
