// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>

namespace rezizeza {

// Why a line from the start line on gives no record in the client file.
enum class LeftOutReason : std::uint8_t {
    FirstRecord,  // the first record, from the header line in the usual file
    ZeroBlz,      // the BLZ "00000000"
    // With the recipient list cleaned:
    IbanInvalid,      // an IBAN whose check digits are wrong
    NoNameOrAccount,  // an empty name or Kontonummer
    BlzUnknown,       // a BLZ that is not eight digits or that no bank has
    AccountInvalid,   // fails its bank's check-digit method, or is neither digits nor an IBAN
    Duplicate,        // the same recipient as an earlier record
};

// A line that gives no record, and why.
struct LeftOutRow {
    std::size_t line = 0;
    LeftOutReason reason = LeftOutReason::FirstRecord;
};

}  // namespace rezizeza
