// SPDX-License-Identifier: GPL-3.0-or-later
#include "output/recipient_filter.h"

#include <algorithm>
#include <array>

namespace rezizeza {
namespace {

// True for empty text too, but accountFault is only reached after reasonBesidesDuplicate has
// turned away an empty Kontonummer.
bool isDigits(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Mac OS Roman letters to lower case: ASCII and the accented capitals the encoding has.
constexpr std::array<unsigned char, 256> kLowerCase = [] {
    std::array<unsigned char, 256> lower{};
    // Starts as the identity, so any byte that is not one of the capitals below maps to itself.
    for (std::size_t i = 0; i < lower.size(); ++i) lower[i] = static_cast<unsigned char>(i);
    for (unsigned char c = 'A'; c <= 'Z'; ++c) lower[c] = static_cast<unsigned char>(c - 'A' + 'a');
    constexpr std::array<std::array<unsigned char, 2>, 29> kAccented{{
        {0x80, 0x8A}, {0x81, 0x8C}, {0x82, 0x8D}, {0x83, 0x8E}, {0x84, 0x96}, {0x85, 0x9A},
        {0x86, 0x9F}, {0xAE, 0xBE}, {0xAF, 0xBF}, {0xCB, 0x88}, {0xCC, 0x8B}, {0xCD, 0x9B},
        {0xCE, 0xCF}, {0xD9, 0xD8}, {0xE5, 0x89}, {0xE6, 0x90}, {0xE7, 0x87}, {0xE8, 0x91},
        {0xE9, 0x8F}, {0xEA, 0x92}, {0xEB, 0x94}, {0xEC, 0x95}, {0xED, 0x93}, {0xEE, 0x97},
        {0xEF, 0x99}, {0xF1, 0x98}, {0xF2, 0x9C}, {0xF3, 0x9E}, {0xF4, 0x9D},
    }};
    // Each pair overwrites the capital's entry with its lower-case byte; the 29 pairs are taken as
    // given.
    for (const auto& [upper, lowerCase] : kAccented) lower[upper] = lowerCase;
    return lower;
}();

// Writes exactly text.size() bytes and returns the end, so the caller must already have room;
// keyOf sizes key_ for this.
char* copyLowerCase(char* to, std::string_view text) {
    for (const char c : text) *to++ = static_cast<char>(kLowerCase[static_cast<unsigned char>(c)]);
    return to;
}

}  // namespace

// A record is remembered only when no other reason applies, so a rejected record never makes a
// later good one with the same recipient a Duplicate.
std::optional<LeftOutReason> RecipientFilter::reasonToLeaveOut(const RecipientValues& record) {
    RecipientKey key;
    if (const auto reason = reasonBesidesDuplicate(record, key)) return reason;
    if (!remember(key)) return LeftOutReason::Duplicate;
    return std::nullopt;
}

// The checks run in a fixed order: a failed foreign IBAN first, then an empty name or account,
// then the account itself. `key` is only written once the record has a name and an account, and it
// is filled even when accountFault then returns a reason, so a caller must remember it only when
// nullopt comes back.
std::optional<LeftOutReason> RecipientFilter::reasonBesidesDuplicate(const RecipientValues& record,
                                                                     RecipientKey& key) {
    if (record.iban.kind == IbanKind::NotSplit && !record.iban.sound) {
        return LeftOutReason::IbanInvalid;
    }
    if (record.name.empty() || record.kontonummer.empty()) return LeftOutReason::NoNameOrAccount;
    // The key's place in the table is far off in memory: fetched while other work goes on.
    key = keyOf(record);
    written_.prefetch(key);
    return accountFault(record);
}

std::optional<LeftOutReason> RecipientFilter::accountFault(const RecipientValues& record) {
    // A sound foreign IBAN names its bank itself.
    if (record.iban.kind == IbanKind::NotSplit) return std::nullopt;
    if (!isDigits(record.kontonummer)) return LeftOutReason::AccountInvalid;
    switch (accounts_.check(record.blz, record.kontonummer)) {
        case AccountVerdict::Sound:
            return std::nullopt;
        case AccountVerdict::BankUnknown:
            return LeftOutReason::BlzUnknown;
        case AccountVerdict::WrongCheckDigit:
            return LeftOutReason::AccountInvalid;
    }
    // Reached only for a verdict outside the three handled above, which is then treated as an
    // invalid account.
    return LeftOutReason::AccountInvalid;
}

// Example: name "Meier", vorname "Anna", Kontonummer "000123", BLZ "10020030" give the bytes
// "meier, anna", a zero byte, "123", a zero byte, "10020030". The name's case and the account's
// leading zeros therefore make no difference to the key.
RecipientKey RecipientFilter::keyOf(const RecipientValues& record) {
    std::string_view konto = record.kontonummer;
    // An all-zero account has no non-zero byte, so find returns npos, min turns that into the
    // size, and the account becomes empty: "000" and "0" give the same key.
    konto.remove_prefix(std::min(konto.find_first_not_of('0'), konto.size()));
    const std::size_t most =
        record.name.size() + 2 + record.vorname.size() + 1 + konto.size() + 1 + record.blz.size();
    // `most` is an upper bound, since the ", " is left out when there is no vorname. key_ only
    // ever grows, so once the longest record has been seen it never allocates again.
    if (key_.size() < most) key_.resize(most);
    // Written in place: a byte at a time through the string's appends costs more than the hash.
    char* const start = key_.data();
    char* to = copyLowerCase(start, record.name);
    if (!record.vorname.empty()) {
        *to++ = ',';
        *to++ = ' ';
        to = copyLowerCase(to, record.vorname);
    }
    *to++ = '\0';
    to = std::copy(konto.begin(), konto.end(), to);
    *to++ = '\0';
    to = std::copy(record.blz.begin(), record.blz.end(), to);
    // Only the bytes written for this record are hashed, not whatever a longer earlier record left
    // behind in key_.
    return recipientKeyOf({start, static_cast<std::size_t>(to - start)});
}

}  // namespace rezizeza
