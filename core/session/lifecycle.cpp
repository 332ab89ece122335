// SPDX-License-Identifier: GPL-3.0-or-later
#include "messages.h"
#include "session/import_session.h"
#include "settings/settings_file.h"

namespace rezizeza {

ImportSession::ImportSession(Toolkit& toolkit, std::optional<std::filesystem::path> settingsFile)
    : toolkit_(toolkit), settingsFile_(std::move(settingsFile)) {}

// A settings file that fails to restore resets every setting to its defaults, so no partly
// restored record is kept. settingsChanged follows in either case.
void ImportSession::Event_Open() {
    if (settingsFile_) {
        if (Status restored = restoreSettings(*settingsFile_, settings_); !restored) {
            settings_ = ImportSettings{};
            toolkit_.showMessage(germanMessage(restored.error()));
        }
    }
    toolkit_.settingsChanged();
}

// A failed save is only reported; the program still ends with status 0.
void ImportSession::Programmende() {
    if (settingsFile_) {
        if (Status saved = saveSettings(*settingsFile_, settings_); !saved) {
            toolkit_.showMessage(germanMessage(saved.error()));
        }
    }
    toolkit_.endProgram(0);
}

void ImportSession::btn_quit_Action() { Programmende(); }

// Always returns true once the end has been asked for.
bool ImportSession::FileQuit_Action() {
    Programmende();
    return true;
}

}  // namespace rezizeza
