// SPDX-License-Identifier: GPL-3.0-or-later
#include "output/iban.h"

#include <gtest/gtest.h>

#include <string>

namespace rezizeza {
namespace {

// A German IBAN for a BLZ and an account number, with its check digits computed.
std::string germanIban(std::string_view blz, std::string_view konto) {
    // The BLZ followed by the account number padded with leading zeros to 10 digits, for example
    // "50010517" + "0005407324". The account number may have at most 10 digits.
    std::string bban = std::string(blz) + std::string(10 - konto.size(), '0') + std::string(konto);
    unsigned remainder = 0;
    // Taking mod 97 digit by digit keeps the remainder below 97. "1314" is D and E in the ISO
    // 13616 letter values, and "00" holds the place of the check digits.
    for (const char c : bban + "131400") remainder = (remainder * 10 + unsigned(c - '0')) % 97;
    // 98 minus a remainder from 0 to 96 gives 2 to 98, always two digits.
    const unsigned check = 98 - remainder;
    return "DE" + std::string(1, char('0' + check / 10)) + char('0' + check % 10) + bban;
}

// Only valid German IBANs are split. Other IBANs are kept whole, and everything else is left
// alone. Cases without a BLZ or account number expect both accessors to be empty.
TEST(Iban, KontonummerValuesAreSplitKeptOrLeftAlone) {
    const std::string computed = germanIban("50010517", "5407324");
    struct Case {
        const char* name;
        std::string value;
        IbanKind kind;
        std::string_view blz = {};
        std::string_view konto = {};
    } cases[] = {
        {"valid", "DE89370400440532013000", IbanKind::German, "37040044", "532013000"},
        {"leading zeros dropped", "DE02120300000000202051", IbanKind::German, "12030000", "202051"},
        {"computed", computed, IbanKind::German, "50010517", "5407324"},
        {"blanks and lower case", "de89 3704 0044 0532 0130 00", IbanKind::German, "37040044",
         "532013000"},
        {"wrong check digits", "DE88370400440532013000", IbanKind::NotSplit},
        {"one digit changed", "DE89370400440532013001", IbanKind::NotSplit},
        {"placeholder of an export", "DE12341234123412341234", IbanKind::NotSplit},
        {"German but too short", "DE8937040044053201300", IbanKind::NotSplit},
        {"German but too long", "DE893704004405320130000", IbanKind::NotSplit},
        {"German with a letter", "DE89370400440532013A00", IbanKind::NotSplit},
        {"Austrian, valid", "AT611904300234573201", IbanKind::NotSplit},
        {"Dutch, valid", "NL91ABNA0417164300", IbanKind::NotSplit},
        {"shortest shape", "NO9386011117947", IbanKind::NotSplit},
        {"one short of the shape", "NO938601111794", IbanKind::NotIban},
        {"longer than any IBAN", "DE8937040044053201300012345678901234", IbanKind::NotIban},
        {"plain account number", "532013000", IbanKind::NotIban},
        {"empty", "", IbanKind::NotIban},
        {"a bank code", "COBADEFFXXX", IbanKind::NotIban},
        {"punctuation inside", "DE89-3704-0044-0532-0130-00", IbanKind::NotIban},
        {"letters where check digits go", "DEXX370400440532013000", IbanKind::NotIban},
    };
    // The kind and both parts are checked for every case, so a kept or untouched value must also
    // return an empty BLZ and account number.
    for (const Case& c : cases) {
        const IbanSplit split = splitIban(c.value);
        EXPECT_EQ(split.kind, c.kind) << c.name;
        EXPECT_EQ(split.blz(), c.blz) << c.name;
        EXPECT_EQ(split.accountNumber(), c.konto) << c.name;
    }
}

}  // namespace
}  // namespace rezizeza
