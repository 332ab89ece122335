// SPDX-License-Identifier: GPL-3.0-or-later
#include "output/iban.h"

#include <algorithm>

namespace rezizeza {
namespace {

constexpr std::size_t kLongestIban = 34;  // two letters, two check digits, up to 30 more
constexpr std::size_t kShortestIban = 15;
constexpr std::size_t kGermanIban = 22;

bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isUpper(char c) { return c >= 'A' && c <= 'Z'; }

// ISO 7064 MOD 97-10: the first four characters moved to the end, letters as 10 to 35,
// the whole read as one number, which must leave 1 when divided by 97.
bool checkDigitsCorrect(std::string_view iban) {
    unsigned remainder = 0;
    const auto take = [&](char c) {
        if (isDigit(c)) {
            remainder = (remainder * 10 + static_cast<unsigned>(c - '0')) % 97;
        } else {
            remainder = (remainder * 100 + static_cast<unsigned>(c - 'A' + 10)) % 97;
        }
    };
    for (const char c : iban.substr(4)) take(c);
    for (const char c : iban.substr(0, 4)) take(c);
    return remainder == 1;
}

}  // namespace

IbanSplit splitIban(std::string_view value) {
    IbanSplit result;
    // Most values are plain account numbers: an IBAN starts with a letter.
    const std::size_t first = value.find_first_not_of(' ');
    if (first == std::string_view::npos || !isUpper(static_cast<char>(value[first] & ~0x20))) {
        return result;
    }
    std::array<char, kLongestIban> compact{};
    std::size_t length = 0;
    for (char c : value) {
        if (c == ' ') continue;
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        if (length == compact.size() || !(isDigit(c) || isUpper(c))) return result;
        compact[length++] = c;
    }
    const std::string_view iban(compact.data(), length);
    if (length < kShortestIban || !isUpper(iban[0]) || !isUpper(iban[1]) || !isDigit(iban[2]) ||
        !isDigit(iban[3])) {
        return result;
    }
    const bool checked = checkDigitsCorrect(iban);
    if (!iban.starts_with("DE")) {
        result.kind = IbanKind::NotSplit;
        result.sound = checked;
        return result;
    }
    const bool german =
        checked && length == kGermanIban && std::all_of(iban.begin() + 2, iban.end(), isDigit);
    if (!german) {
        result.kind = IbanKind::NotSplit;
        return result;
    }
    result.kind = IbanKind::German;
    result.sound = true;
    const std::string_view account = iban.substr(12);
    std::copy_n(iban.begin() + 4, result.blzDigits.size(), result.blzDigits.begin());
    std::copy(account.begin(), account.end(), result.accountDigits.begin());
    result.accountLength =
        account.size() - std::min(account.find_first_not_of('0'), account.size());
    return result;
}

}  // namespace rezizeza
