// SPDX-License-Identifier: GPL-3.0-or-later
#include "input/laden.h"
#include "messages.h"
#include "session/import_session.h"

namespace rezizeza {

// True only when a file was chosen and still exists; an error while checking is swallowed and
// counts as a missing file rather than throwing.
bool ImportSession::chosenFileExists() const {
    std::error_code ignored;
    return loaded_.f && std::filesystem::exists(*loaded_.f, ignored);
}

// A cancelled dialog clears the chosen file but leaves dateiname_ at the earlier name.
void ImportSession::Dateiauswahl() {
    loaded_.f = toolkit_.chooseFileToOpen();
    if (loaded_.f) dateiname_ = loaded_.f->filename().string();
    toolkit_.fileChanged();
}

// fileChanged is signalled whether or not the read worked, and before any error box appears.
void ImportSession::Laden() {
    const Status read = laden(loaded_, settings_);
    toolkit_.fileChanged();
    if (!read) toolkit_.showMessage(germanMessage(read.error()));
}

void ImportSession::btn_datei_Action() {
    Dateiauswahl();
    if (chosenFileExists()) {
        Laden();
    } else {
        toolkit_.showMessage(kZuerstDateiAuswaehlen);
    }
}

// Rereads the file chosen before without asking again and without checking that it still exists;
// only a missing choice is reported.
void ImportSession::PushButton1_Action() {
    if (loaded_.f) {
        Laden();
    } else {
        toolkit_.showMessage(kZuerstDateiAuswaehlen);
    }
}

// Always returns true, whatever the read gave.
bool ImportSession::AblageOeffnen_Action() {
    PushButton1_Action();
    return true;
}

}  // namespace rezizeza
