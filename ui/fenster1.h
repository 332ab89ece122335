// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QMainWindow>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "save_summary_runner.h"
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
class RecipientView;

// The main window: the settings controls, the preview and the buttons. Its events go to the
// session, which opens its dialogs through `dialogs`; the window shows the settings and the
// file the session changed.
class Fenster1 : public QMainWindow, private SessionView {
    Q_OBJECT

  public:
    // Takes ownership of the menu bar.
    Fenster1(Dialogs& dialogs, Menue* menue, std::optional<std::filesystem::path> settingsFile);
    ~Fenster1() override;

    ImportSession& session() { return session_; }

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
    void linesAboutToChange() override;
    void linesReplaced() override;

    // Asks for what a save would do now; the status line and the preview show it when it comes.
    void refreshSummary();
    void showSummary(const SaveSummary& summary);

    template <typename Control>
    Control* control(const char* name) const;

    ImportSession session_;
    // After the session, so that it stops reading the session's lines before they go.
    SaveSummaryRunner summaries_;
    std::unique_ptr<RecipientView> recipients_;
    AnchoredCanvas* canvas_ = nullptr;
    PreviewModel* preview_ = nullptr;
    QLabel* status_ = nullptr;
};

}  // namespace rezizeza::ui
