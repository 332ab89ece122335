// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QMainWindow>
#include <QTimer>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "reread_runner.h"
#include "save_summary_runner.h"
#include "session/dialogs.h"
#include "session/import_session.h"
#include "session/session_view.h"
#include "settings/import_settings.h"
#include "settings/setting_fields.h"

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
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    void Layout(Menue* menue);
    void CreateControls();
    void AddMenuHandlers(Menue& menue);
    void bindSettingsControls();
    void setTabOrder();
    void bindHeadingMenu();

    // After the user changed a setting: the status line follows, and the file is read again
    // when the setting shapes the read.
    void settingEdited(Setting setting);
    // Sets a text setting and its field, as if typed.
    void setSettingText(Setting setting, const QString& text);
    // The menu of the preview column `section` (from 0), shown at `where` on the screen.
    void showHeadingMenu(int section, QPoint where);
    void showCurrentColumnMenu();
    // Reads the chosen file again on another thread; the old lines stay on show meanwhile.
    void readAgain();
    // A file dropped on the window or on one of its fields; false for anything else.
    bool takeDrop(QDropEvent& event);
    // The size and place kept in the settings, once, when the settings are first restored.
    void restorePlace();
    void keepPlace();

    void settingsChanged() override;
    void fileChanged() override;
    void linesAboutToChange() override;
    void linesReplaced() override;

    // Asks for what a save would do now; the status line and the preview show it when it comes.
    void refreshSummary();
    void showSummary(const SaveSummary& summary);
    void fitStatusLine();

    template <typename Control>
    Control* control(const char* name) const;

    ImportSession session_;
    // After the session, so that it stops reading the session's lines before they go.
    SaveSummaryRunner summaries_;
    RereadRunner rereads_{session_};
    // The separator is read with after the typing pauses, not at every keystroke.
    QTimer separatorPause_;
    std::optional<Setting> cutField_;  // the field last typed or pasted into beyond the limit
    bool placed_ = false;              // the kept size and place were applied
    std::unique_ptr<RecipientView> recipients_;
    AnchoredCanvas* canvas_ = nullptr;
    PreviewModel* preview_ = nullptr;
    QLabel* status_ = nullptr;
};

}  // namespace rezizeza::ui
