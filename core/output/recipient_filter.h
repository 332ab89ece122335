// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "output/account_check.h"
#include "output/iban.h"
#include "output/left_out_reason.h"
#include "output/recipient_key.h"

namespace rezizeza {

// A record's values as they would be written, blanks already tidied.
struct RecipientValues {
    std::string_view name;
    std::string_view vorname;
    std::string_view kontonummer;
    std::string_view blz;
    const IbanSplit& iban;  // what the Kontonummer column held
};

// Decides which records of a cleaned recipient list are left out: an IBAN with wrong check
// digits, no name or no account, an account its bank's data reject, and a recipient written
// before (the same name in any case, account without leading zeros and BLZ).
class RecipientFilter {
  public:
    // Why the record is left out; none when it is written, and then it is remembered.
    std::optional<LeftOutReason> reasonToLeaveOut(const RecipientValues& record);
    // The same in two steps, so that work on other records can go on between them while the
    // key's place in the table is fetched: every reason but a recipient written before, and the
    // record's key when there is none; then remember() says whether the key is new and keeps it.
    std::optional<LeftOutReason> reasonBesidesDuplicate(const RecipientValues& record,
                                                        RecipientKey& key);
    bool remember(RecipientKey key) { return written_.insert(key); }
    // Forgets the recipients written so far.
    void clear() { written_.clear(); }

  private:
    std::optional<LeftOutReason> accountFault(const RecipientValues& record);
    RecipientKey keyOf(const RecipientValues& record);

    AccountCheck accounts_;
    RecipientKeys written_;
    std::string key_;  // room for the bytes the key is made of
};

}  // namespace rezizeza
