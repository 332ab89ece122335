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

void ImportSession::windowOpened() {
    if (settingsFile_) {
        const Result<RestoredSettings> restored = restoreSettings(*settingsFile_, settings_);
        if (!restored) {
            settings_ = ImportSettings{};
            dialogs_.showMessage(germanMessage(restored.error()));
        } else if (const auto& warning = restored.value().warning) {
            dialogs_.showMessage(germanMessage(*warning));
        }
    }
    view_.settingsChanged();
}

// File selection.

bool ImportSession::chosenFileExists() const {
    std::error_code ignored;
    return f_ && std::filesystem::exists(*f_, ignored);
}

void ImportSession::choose(std::optional<std::filesystem::path> file) {
    f_ = std::move(file);
    if (f_) dateiname_ = f_->filename().string();
    view_.fileChanged();
}

void ImportSession::chooseFile() { choose(dialogs_.chooseFileToOpen()); }

void ImportSession::readChosenOrSay(const char* noFile) {
    if (chosenFileExists()) {
        (void)readChosenFile();  // a failed read showed its message
    } else {
        dialogs_.showMessage(noFile);
    }
}

bool ImportSession::readChosenFile() {
    view_.linesAboutToChange();
    const Status read = laden(*f_, settings_, loaded_);
    if (read) loaded_.seemingEncoding = seemingEncoding(*f_, settings_.pop_Encoding);
    return showRead(read);
}

bool ImportSession::showRead(const Status& read) {
    // A missing or irregular file keeps the lines; any other outcome replaced them.
    if (read || read.error().kind == Error::Kind::ReadFailed) {
        hasRead_ = true;
        view_.linesReplaced();
    }
    view_.fileChanged();
    if (!read) dialogs_.showMessage(germanMessage(read.error()));
    return read.ok();
}

void ImportSession::chooseAndRead() {
    chooseFile();
    readChosenOrSay(kZuerstDateiAuswaehlen);
}

void ImportSession::chooseAndRead(const std::filesystem::path& file) {
    choose(file);
    // A missing or unreadable file gets the read's own message, as from the dialog.
    (void)readChosenFile();
}

void ImportSession::readAgain() {
    if (f_) {
        (void)readChosenFile();
    } else {
        dialogs_.showMessage(kZuerstDateiAuswaehlen);
    }
}

std::optional<FileRead> ImportSession::prepareReadAgain() {
    if (!f_) {
        dialogs_.showMessage(kZuerstDateiAuswaehlen);
        return std::nullopt;
    }
    FileRead read{*f_, settings_, {}, Done{}};
    // What a read leaves alone when it fails, as laden() leaves it in the lines it reads into.
    read.loaded.spaltenbreite = loaded_.spaltenbreite;
    return read;
}

void ImportSession::performRead(FileRead& read) {
    read.status = laden(read.file, read.settings, read.loaded);
    if (read.status) {
        read.loaded.seemingEncoding = seemingEncoding(read.file, read.settings.pop_Encoding);
    }
}

void ImportSession::takeRead(FileRead&& read) {
    view_.linesAboutToChange();
    if (read.status || read.status.error().kind == Error::Kind::ReadFailed) {
        loaded_ = std::move(read.loaded);
    } else {
        // The separator takes effect even when the file was missing, as with laden().
        loaded_.trennzeichen = std::move(read.loaded.trennzeichen);
    }
    (void)showRead(read.status);
}

void ImportSession::choosePreset(std::int64_t index) {
    settings_.pop_preset = index;
    if (!applyPreset(index, settings_)) return;
    view_.settingsChanged();
    // The preset's file is asked for every time, also when one was chosen before.
    chooseFile();
    readChosenOrSay(kKeineDateiAusgewaehlt);
}

void ImportSession::recognise() {
    if (!chosenFileExists()) {
        dialogs_.showMessage(kZuerstDateiAuswaehlen);
        return;
    }
    Result<Recognition> found = recogniseFile(*f_);
    if (!found) {
        dialogs_.showMessage(germanMessage(found.error()));
        return;
    }
    // Nothing to go by: what the user typed stays as it is.
    if (!found.value().namesRecipients() && !found.value().ersteZeileDaten) {
        dialogs_.showMessage(kKeineSpaltenErkannt);
        return;
    }
    applyRecognition(found.value(), settings_);
    view_.settingsChanged();
    // One message box: a failed read says so instead of the report.
    if (!readChosenFile()) return;
    // Every line is here now: a cell that only the header line holds will do for the marker.
    settleStartMarker(found.value(), loaded_.zeilen);
    if (settings_.ed_startpos != found.value().startMarker) {
        settings_.ed_startpos = found.value().startMarker;
        view_.settingsChanged();
    }
    locateHeaderLine(found.value(), findStartLine(loaded_.zeilen, startMarkerOf(settings_)));
    dialogs_.showMessage(recognitionReport(found.value()));
}

// Saving REZIZEZA.TAB.

void ImportSession::save() {
    if (!chosenFileExists()) {
        dialogs_.showMessage(kZuerstDateiAuswaehlen);
        return;
    }
    if (Status saved = saveClientFile(); !saved) {
        // A cancelled dialog or a failed write keeps the address file and the program running.
        if (saved.error().kind != Error::Kind::Cancelled) {
            dialogs_.showMessage(germanMessage(saved.error()));
        }
        return;
    }
    // Writing ended the program after "Fertig": the end wins over the confirmation window.
    if (!ending_) dialogs_.showConfirmation();
}

Status ImportSession::saveClientFile() {
    const Result<ClientFilePlan> plan = planClientFile(settings_, loaded_);
    if (!plan) return plan.error();
    // The save dialog starts in the address file's folder, where the user works.
    const auto target =
        dialogs_.chooseFileToSave(f_->parent_path() / kClientFileName, "text/plain");
    if (!target) return Error{Error::Kind::Cancelled, {}};
    const Result<RecordCounts> written = writeClientFile(*target, loaded_, plan.value());
    if (!written) return written.error();
    dialogs_.showDetailedMessage(kFertig, fertigDetails(written.value(), *target));
    // What the user typed is kept as "Ende" keeps it.
    quit();
    return Done{};
}

// Ending: save the settings, end with status 0.

void ImportSession::endProgram() {
    ending_ = true;
    dialogs_.endProgram(0);
}

void ImportSession::quit() {
    if (settingsFile_) {
        if (Status saved = saveSettings(*settingsFile_, settings_); !saved) {
            dialogs_.showMessage(germanMessage(saved.error()));
        }
    }
    endProgram();
}

}  // namespace rezizeza
