// SPDX-License-Identifier: GPL-3.0-or-later
#include "session/import_session.h"

#include "input/laden.h"
#include "messages.h"
#include "output/client_file.h"
#include "output/client_records.h"
#include "recognition/file_recognition.h"
#include "settings/presets.h"
#include "settings/settings_file.h"

namespace rezizeza {

ImportSession::ImportSession(Dialogs& dialogs, SessionView& view,
                             std::optional<std::filesystem::path> settingsFile)
    : dialogs_(dialogs), view_(view), settingsFile_(std::move(settingsFile)) {}

void ImportSession::Event_Open() {
    if (settingsFile_) {
        if (Status restored = restoreSettings(*settingsFile_, settings_); !restored) {
            settings_ = ImportSettings{};
            dialogs_.showMessage(germanMessage(restored.error()));
        }
    }
    view_.settingsChanged();
}

// File selection.

bool ImportSession::chosenFileExists() const {
    std::error_code ignored;
    return f_ && std::filesystem::exists(*f_, ignored);
}

void ImportSession::Dateiauswahl() {
    f_ = dialogs_.chooseFileToOpen();
    if (f_) dateiname_ = f_->filename().string();
    view_.fileChanged();
}

bool ImportSession::Laden() {
    view_.linesAboutToChange();
    const Status read = laden(*f_, settings_, loaded_);
    // A missing or irregular file keeps the lines; any other outcome replaced them.
    if (read || read.error().kind == Error::Kind::ReadFailed) {
        hasRead_ = true;
        view_.linesReplaced();
    }
    view_.fileChanged();
    if (!read) dialogs_.showMessage(germanMessage(read.error()));
    return read.ok();
}

void ImportSession::chooseThenRead(const char* noFile) {
    Dateiauswahl();
    if (chosenFileExists()) {
        Laden();
    } else {
        dialogs_.showMessage(noFile);
    }
}

void ImportSession::btn_datei_Action() { chooseThenRead(kZuerstDateiAuswaehlen); }

void ImportSession::PushButton1_Action() {
    if (f_) {
        Laden();
    } else {
        dialogs_.showMessage(kZuerstDateiAuswaehlen);
    }
}

bool ImportSession::AblageOeffnen_Action() {
    PushButton1_Action();
    return true;
}

void ImportSession::pop_preset_Change(std::int64_t index) {
    settings_.pop_preset = index;
    if (!applyPreset(index, settings_)) return;
    view_.settingsChanged();
    // The preset's file is asked for every time, also when one was chosen before.
    chooseThenRead(kKeineDateiAusgewaehlt);
}

void ImportSession::Erkennen() {
    if (!chosenFileExists()) {
        dialogs_.showMessage(kZuerstDateiAuswaehlen);
        return;
    }
    Result<Recognition> found = recogniseFile(*f_);
    if (!found) {
        dialogs_.showMessage(germanMessage(found.error()));
        return;
    }
    applyRecognition(found.value(), settings_);
    view_.settingsChanged();
    // One message box: a failed read says so instead of the report.
    if (!Laden()) return;
    locateHeaderLine(found.value(), findStartLine(loaded_.zeilen, startMarkerOf(settings_)));
    dialogs_.showMessage(recognitionReport(found.value()));
}

// Saving REZIZEZA.TAB.

void ImportSession::btn_save_Action() {
    if (!chosenFileExists()) {
        dialogs_.showMessage(kZuerstDateiAuswaehlen);
        return;
    }
    if (buchung_erzeugen() == kFehler) return;
    // Writing ended the program after "Fertig": the end wins over the confirmation window.
    if (!ending_) dialogs_.showConfirmation();
}

std::string ImportSession::buchung_erzeugen() {
    const Result<ClientFilePlan> plan = planClientFile(settings_, loaded_);
    if (!plan) {
        dialogs_.showMessage(germanMessage(plan.error()));
        return kFehler;
    }
    // A cancelled dialog or a failed write keeps the address file and the program running.
    // The save dialog starts in the address file's folder, where the user works.
    const auto target =
        dialogs_.chooseFileToSave(f_->parent_path() / kClientFileName, "text/plain");
    if (!target) return kFehler;
    const Result<RecordCounts> written = writeClientFile(*target, loaded_, plan.value());
    if (!written) {
        dialogs_.showMessage(germanMessage(written.error()));
        return kFehler;
    }
    dialogs_.showDetailedMessage(kFertig, fertigDetails(written.value(), *target));
    // What the user typed is kept as "Ende" keeps it.
    Programmende();
    return {};
}

// Ending: save the settings, end with status 0.

void ImportSession::endProgram() {
    ending_ = true;
    dialogs_.endProgram(0);
}

void ImportSession::Programmende() {
    if (settingsFile_) {
        if (Status saved = saveSettings(*settingsFile_, settings_); !saved) {
            dialogs_.showMessage(germanMessage(saved.error()));
        }
    }
    endProgram();
}

void ImportSession::btn_quit_Action() { Programmende(); }

bool ImportSession::FileQuit_Action() {
    Programmende();
    return true;
}

}  // namespace rezizeza
