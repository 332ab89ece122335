// SPDX-License-Identifier: GPL-3.0-or-later
#include "messages.h"
#include "session/import_session.h"
#include "settings/presets.h"

namespace rezizeza {

void ImportSession::pop_preset_Change(std::int64_t index) {
    settings_.pop_preset = index;
    if (!applyPreset(index, settings_)) return;
    toolkit_.settingsChanged();
    // The preset's file is asked for every time, also when one was chosen before.
    Dateiauswahl();
    if (chosenFileExists()) {
        Laden();
    } else {
        toolkit_.showMessage(kKeineDateiAusgewaehlt);
    }
}

}  // namespace rezizeza
