// SPDX-License-Identifier: GPL-3.0-or-later
#include "messages.h"
#include "output/client_file.h"
#include "session/import_session.h"

namespace rezizeza {

// Checks only that the chosen file exists on disk, not that it was read; buchung_erzeugen works on
// whatever lines are loaded.
void ImportSession::btn_save_Action() {
    if (!chosenFileExists()) {
        toolkit_.showMessage(kZuerstDateiAuswaehlen);
        return;
    }
    // Only a successful write, which returns an empty string, leads to the confirmation window.
    if (buchung_erzeugen() != kFehler) toolkit_.showConfirmation();
}

std::string ImportSession::buchung_erzeugen() {
    const Result<ClientFilePlan> plan = planClientFile(settings_, loaded_);
    if (!plan) {
        toolkit_.showMessage(germanMessage(plan.error()));
        return kFehler;
    }
    // A cancelled dialog or a failed write keeps the address file and the program running.
    const auto target = toolkit_.chooseFileToSave(kClientFileName, "text/plain");
    if (!target) return kFehler;
    const Result<RecordCounts> written = writeClientFile(*target, loaded_, plan.value());
    if (!written) {
        toolkit_.showMessage(germanMessage(written.error()));
        return kFehler;
    }
    // Success shows kFertig and ends directly with status 0, without the settings save that
    // Programmende does.
    toolkit_.showMessage(kFertig);
    toolkit_.endProgram(0);
    return {};
}

}  // namespace rezizeza
