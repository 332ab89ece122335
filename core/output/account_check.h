// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace rezizeza {

// What the German banks' data say of an account beside its bank code.
enum class AccountVerdict {
    Sound,            // passes the bank's check-digit method, or the method is not implemented
    BankUnknown,      // not eight digits, or no bank has this code
    WrongCheckDigit,  // fails the bank's check-digit method
};

// Checks German accounts against the bank data the system installs, which are loaded once for
// the whole program. One checker per thread: it remembers the banks it has looked up.
class AccountCheck {
  public:
    // `account` must be digits.
    AccountVerdict check(std::string_view blz, std::string_view account);

  private:
    struct Method {
        std::string code;  // empty for a bank code no bank has
        bool implemented = false;
    };
    // A bank's check-digit method by its code, which blzText_ holds as text.
    const Method& methodOf(std::uint32_t blz);

    std::unordered_map<std::uint32_t, Method> methods_;
    // Records of one bank often follow each other: its method is kept at hand.
    std::uint32_t lastBlz_ = 0;
    const Method* lastMethod_ = nullptr;
    std::string blzText_;  // the call's arguments, kept to reuse their room
    std::string accountText_;
    Method unremembered_;  // the method of a bank looked up but not remembered
};

// The bank's name as the bank data spell it (UTF-8), where they know the code.
std::optional<std::string> bankNameOf(std::string_view blz);

// The day from which the installed bank data are valid ("20.04.2020"); empty when unknown.
std::string bankDataValidFrom();

}  // namespace rezizeza
