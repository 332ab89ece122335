// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/presets.h"

namespace rezizeza {

bool applyPreset(std::int64_t index, ImportSettings& s) {
    if (index != kProfiCash) return false;
    // The column layout of the Profi-Cash address export; width and encoding stay as chosen.
    s.ed_separator = ",";
    s.ed_startpos.clear();
    s.ed_name = "1";
    s.ed_vorname = "2";
    s.ed_strasse = "4";
    s.ed_ort = "5";
    s.ed_kommentar = "3";
    s.ed_kontonummer = "21";
    s.ed_blz = "20";
    s.ed_verwendungszweck.clear();
    s.ed_ignore.clear();
    return true;
}

}  // namespace rezizeza
