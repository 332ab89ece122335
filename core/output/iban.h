// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace rezizeza {

enum class IbanKind {
    NotIban,  // an ordinary account number, or anything else: no warning
    German,   // a German IBAN with a correct check: split into BLZ and Kontonummer
    NotSplit  // looks like an IBAN but is foreign or fails the check: kept, counted as a warning
};

// What a Kontonummer value holds; the parts are filled for IbanKind::German only.
struct IbanSplit {
    IbanKind kind = IbanKind::NotIban;
    std::array<char, 8> blzDigits{};
    std::array<char, 10> kontoDigits{};
    std::size_t kontoLength = 0;  // the account number without its leading zeros

    std::string_view blz() const {
        return {blzDigits.data(), kind == IbanKind::German ? blzDigits.size() : 0};
    }
    std::string_view kontonummer() const {
        return {kontoDigits.data() + (kontoDigits.size() - kontoLength), kontoLength};
    }
};

// Reads a Kontonummer value (Mac OS Roman bytes) with its blanks removed and its letters
// upper-cased. Never allocates.
IbanSplit splitIban(std::string_view kontonummer);

}  // namespace rezizeza
