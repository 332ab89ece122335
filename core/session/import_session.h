// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "error.h"
#include "lines/loaded_lines.h"
#include "session/dialogs.h"
#include "session/session_view.h"
#include "settings/import_settings.h"

namespace rezizeza {

// A read of the chosen file apart from the session, so that it can run on another thread while
// the window goes on showing the lines read before.
struct FileRead {
    std::filesystem::path file;
    ImportSettings settings;  // as they were when the read was asked for
    LoadedLines loaded;       // the new lines
    Status status = Done{};
};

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

    // Window opened (Event_Open): restores the settings file.
    void windowOpened();

    // "Adress-Datei auswählen" (btn_datei_Action): asks for a file, then reads it.
    void chooseAndRead();
    // A file from outside the dialog (dropped on the window, named at the start): chosen and
    // read as if the dialog had given it.
    void chooseAndRead(const std::filesystem::path& file);
    // "Datei erneut einlesen" and "Öffnen" (PushButton1_Action): reads the chosen file again.
    void readAgain();
    // The same in three steps: the read of the chosen file with the settings of now (none, and
    // "Zuerst Datei auswählen" said, without a chosen file); the read itself, which touches
    // nothing of the session and may run on any thread; and its lines taken in place of the
    // loaded ones, with what a read on this thread would have shown.
    std::optional<FileRead> prepareReadAgain();
    static void performRead(FileRead& read);
    void takeRead(FileRead&& read);
    // The preset popup (pop_preset_Change): fills the settings, asks for a file and reads it.
    void choosePreset(std::int64_t index);
    // "Erkennen": fills the settings from the chosen file's layout, reads it again and says
    // what was found.
    void recognise();
    // "REZIZEZA.TAB speichern" (btn_save_Action): writes the client file, then ends.
    void save();
    // "Ende" and "Beenden" (Programmende): saves the settings and ends with status 0.
    void quit();

  private:
    bool chosenFileExists() const;
    // Dateiauswahl: the open dialog; nothing chosen leaves no file.
    void chooseFile();
    // After a choice: reads the file, or says that none was chosen.
    void readChosenOrSay(const char* noFile);
    // Chooses `file`, or none.
    void choose(std::optional<std::filesystem::path> file);
    // Laden: false when the read failed (the message was shown).
    bool readChosenFile();
    // What follows a read that gave `read`: the view shows the new lines, or the message.
    bool showRead(const Status& read);
    // buchung_erzeugen: the client file written, or why not (shown already, or cancelled).
    Status saveClientFile();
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

}  // namespace rezizeza
