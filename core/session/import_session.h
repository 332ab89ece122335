// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "lines/loaded_lines.h"
#include "session/dialogs.h"
#include "session/session_view.h"
#include "settings/import_settings.h"

namespace rezizeza {

// The main window's working state and the handlers of its buttons, popup and menu items,
// free of any toolkit: the window forwards its events here.
class ImportSession {
  public:
    // `settingsFile` is where settings are restored from and saved to; none disables both.
    ImportSession(Dialogs& dialogs, SessionView& view,
                  std::optional<std::filesystem::path> settingsFile);

    ImportSettings& settings() { return settings_; }
    const LoadedLines& loaded() const { return loaded_; }
    // The file chosen for the next read.
    const std::optional<std::filesystem::path>& chosenFile() const { return f_; }
    // Name of the chosen file as the label beside the file button shows it (UTF-8).
    const std::string& dateiname() const { return dateiname_; }
    // Whether a read has happened.
    bool hasRead() const { return hasRead_; }

    // Window opened: restores the settings file.
    void Event_Open();

    // File selection.
    void Dateiauswahl();
    // Reads the chosen file; false when the read failed (the message was shown).
    bool Laden();
    void btn_datei_Action();
    void PushButton1_Action();
    bool AblageOeffnen_Action();

    void pop_preset_Change(std::int64_t index);

    // Fills the settings from the chosen file's layout, reads it again and says what was found.
    void Erkennen();

    // Saving REZIZEZA.TAB. buchung_erzeugen returns "Fehler" when nothing was written.
    void btn_save_Action();
    std::string buchung_erzeugen();

    // Ending: save the settings, end with status 0.
    void Programmende();
    void btn_quit_Action();
    bool FileQuit_Action();

  private:
    bool chosenFileExists() const;
    // Asks for a file, then reads it, or says `noFile` when none was chosen.
    void chooseThenRead(const char* noFile);
    void endProgram();

    Dialogs& dialogs_;
    SessionView& view_;
    std::optional<std::filesystem::path> settingsFile_;
    ImportSettings settings_;
    std::optional<std::filesystem::path> f_;
    LoadedLines loaded_;
    std::string dateiname_;
    bool hasRead_ = false;
    bool ending_ = false;  // the end was asked for
};

inline constexpr const char* kFehler = "Fehler";

}  // namespace rezizeza
