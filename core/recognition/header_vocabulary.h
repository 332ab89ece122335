// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace rezizeza {

// What a header cell says its column holds.
enum class HeaderKind : std::uint8_t {
    Name,
    FirstName,
    Account,  // account number or IBAN
    Blz,
    Bic,  // feeds no field: a BIC is never a BLZ
    Street,
    City,
    Comment,
    Purpose,
    Amount,
    Date,    // booking or value date
    Detail,  // a column no field takes (postcode, e-mail, currency, balance): still a heading
    None,    // a filler word ("des", "in EUR")
};

// Whose column a role word makes it: a side of the payment, or the holder's own account.
enum class HeaderRole : std::uint8_t { None, Other, Payee, Payer, Own };

// A word of header lines. A kind word names what a column holds ("IBAN"); a role word names
// whose it is ("Zahlungsbeteiligter") and, standing alone, the kind given here; a filler word
// (kind None, role None) only joins the others.
struct HeaderWord {
    std::string_view word;  // UTF-8 as exports write it; compared folded (see header_cells.h)
    HeaderKind kind;
    HeaderRole role;
    int rank;  // among the words of one kind: 0 the plainest
};

// Every word recognition knows, with where it is used.
std::span<const HeaderWord> headerVocabulary();

}  // namespace rezizeza
