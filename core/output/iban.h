// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace rezizeza {

enum class IbanKind {
    NotIban,  // an ordinary account number, or anything else: no warning
    German,   // a German IBAN with a correct check: split into bank code and account number
    NotSplit  // looks like an IBAN but is foreign or fails the check: kept, counted as a warning
};

// What an account number field holds; the parts are filled for IbanKind::German only.
struct IbanSplit {
    IbanKind kind = IbanKind::NotIban;
    // Its check digits are right and, for a German one, its shape too: a sound IBAN not split is
    // a foreign one.
    bool sound = false;
    std::array<char, 8> blzDigits{};
    std::array<char, 10> accountDigits{};
    std::size_t accountLength = 0;  // the account number without its leading zeros

    std::string_view blz() const {
        return {blzDigits.data(), kind == IbanKind::German ? blzDigits.size() : 0};
    }
    std::string_view accountNumber() const {
        return {accountDigits.data() + (accountDigits.size() - accountLength), accountLength};
    }
};

// Reads an account number field (Mac OS Roman bytes) with its blanks removed and its letters
// upper-cased. Never allocates.
IbanSplit splitIban(std::string_view value);

}  // namespace rezizeza
