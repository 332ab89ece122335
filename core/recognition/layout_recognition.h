// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "output/client_records.h"

namespace rezizeza {

// The settings that a file's first bytes suggest, in the form the settings hold them.
struct Recognition {
    std::int64_t encoding = 0;  // popup index
    std::string separator;      // as typed: the two characters \t stand for Tab
    // Index of the header among the lines read with these settings; none found: nothing.
    std::optional<std::size_t> headerLine;
    std::string startMarker;  // UTF-8; empty when the header is the first line or not found
    // Texts of the header line that no other line of the sample holds, best first, the whole
    // header line last (Mac OS Roman, as the lines are stored): the start marker is the first
    // of them that no other line of the whole file holds either.
    std::vector<std::string> markerChoices;
    std::vector<std::string> headerCells;  // UTF-8, trimmed: what each found column matched
    ColumnNumbers columns{};               // 0: no column names the field
    std::int64_t zahlername = 0;           // the payer's name where payer and payee are apart
    std::int64_t betrag = 0;               // the amount, beside zahlername
    bool bereinigen = false;               // a transaction export: clean the list
    // No line looks like a header and the lines have a steady field count: the file holds
    // only data, so its first line is a record too and the columns must be typed.
    bool ersteZeileDaten = false;
    bool ibanZerlegen = false;
    bool csv = false;  // "Anführungszeichen beachten"

    // A column for the recipient's name or account was found.
    bool namesRecipients() const;
};

// Recognises encoding, separator, header line, start marker and columns from the first bytes
// of a file; `complete`: they are the whole file, else a last line cut off is ignored.
// Explained field by field beside each step.
Recognition recogniseLayout(std::string_view firstBytes, bool complete);

}  // namespace rezizeza
