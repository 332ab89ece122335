// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

#include "error.h"

namespace rezizeza {

// The program's fixed German texts, used exactly as they stand.
inline constexpr const char* kZuerstDateiAuswaehlen = "Zuerst Datei auswählen";
inline constexpr const char* kKeineDateiAusgewaehlt = "Keine Datei ausgewählt";
inline constexpr const char* kFertig = "Fertig";

// The one place where failures become the German text the user reads.
std::string germanMessage(const Error& error);

// A short German description of an errno value.
std::string germanReason(int errnoValue);

}  // namespace rezizeza
