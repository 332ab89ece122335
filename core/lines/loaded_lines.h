// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "files/file_identity.h"
#include "lines/line_store.h"
#include "lines/quotes.h"

namespace rezizeza {

// Pixels of every preview column unless the settings say otherwise.
inline constexpr int kStandardSpaltenbreite = 150;

// The address file last read.
struct LoadedLines {
    std::string trennzeichen;  // Mac OS Roman, as in effect for the last read
    LineStore zeilen;
    std::int64_t anz_spalten = 0;
    // The preview shows the last completed read, even after a later read stopped early and
    // changed `trennzeichen`.
    std::string previewSeparator;
    // The quote rule of the last completed read, by which its lines are cut into fields.
    Quotes quotes = Quotes::Deleted;
    bool quoteOpen = false;  // it ended in an open quote: the rest of the file is one field
    int spaltenbreite = kStandardSpaltenbreite;  // pixels of every preview column
    FileIdentity source;  // the file the lines came from, which saving must not replace
    // The encoding the file seems to have when the one it was read in plainly cannot fit; the
    // status line offers "Erkennen" then.
    std::optional<std::int64_t> seemingEncoding;

    std::int64_t anz_zeilen() const { return static_cast<std::int64_t>(zeilen.size()); }
};

}  // namespace rezizeza
