// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string_view>

#include "recognition/header_vocabulary.h"

namespace rezizeza {

// Whose column a header cell names, from its role words.
enum class HeaderSide {
    Other,       // the other side of every payment
    PayeeFirst,  // payee and payer in one column, the payee first ("Empfänger/Zahlungspflichtiger")
    Payee,
    PayerFirst,  // payer and payee in one column, the payer first ("Auftraggeber / Begünstigter")
    Unnamed,     // no role word: an address list's column, or the export's only one of its kind
    Payer,
    Own,  // the account holder's own account
};

struct HeaderCell {
    HeaderKind kind;
    HeaderSide side;
    int rank;  // of the kind word among its kind's words
};

// What a header cell (Mac OS Roman) names, by the vocabulary's words: case, ß/ss, umlauts
// spelt ae/oe/ue or garbled by a wrong encoding, blanks, punctuation, bracketed units and
// gender endings ("*in", ":in", "/r") do not matter. The cell may join a role word and a kind
// word in either order, fillers between; alternatives separated by "/" are read one by one,
// the first that names a kind giving it. Nothing when the cell names neither a kind nor a role.
std::optional<HeaderCell> readHeaderCell(std::string_view cell);

// A preamble's label ("Kontonummer:", "BLZ:") rather than a column's heading.
bool isLabel(std::string_view cell);

}  // namespace rezizeza
