// SPDX-License-Identifier: GPL-3.0-or-later
#include "output/account_check.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "output/recipient_key.h"

namespace rezizeza {
namespace {

// Every case runs twice against one AccountCheck, so the verdict must come out the same whether or
// not that checker has already looked up the bank once.
TEST(AccountCheck, FollowsTheBankData) {
    struct Case {
        const char* name;
        const char* blz;
        const char* account;
        AccountVerdict verdict;
    };
    // 20210200 / 0240334000 is an example in the library's documentation.
    const Case cases[] = {
        {"documented example", "20210200", "0240334000", AccountVerdict::Sound},
        {"without its leading zero", "20210200", "240334000", AccountVerdict::Sound},
        {"padded beyond ten digits", "20210200", "000240334000", AccountVerdict::Sound},
        {"eleven digits", "10000000", "12345678901", AccountVerdict::WrongCheckDigit},
        {"check digit changed", "20210200", "0240334001", AccountVerdict::WrongCheckDigit},
        {"a method that accepts every account", "10000000", "1", AccountVerdict::Sound},
        {"no such bank", "12345678", "1234", AccountVerdict::BankUnknown},
        {"zeros only", "10000000", "0000", AccountVerdict::WrongCheckDigit},
        // The library's method 87 crashes on this account; it is not used.
        {"a method that would crash", "60090800", "0020000000", AccountVerdict::Sound},
        {"a method the library lacks", "45050001", "1", AccountVerdict::Sound},
        {"seven digits", "1000000", "1", AccountVerdict::BankUnknown},
        {"a BIC", "COBADEFF", "1", AccountVerdict::BankUnknown},
        {"empty", "", "1", AccountVerdict::BankUnknown},
    };
    // A single checker serves both rounds, so whatever it keeps from the first round is what the
    // second round is checked against.
    AccountCheck check;
    for (int round = 0; round < 2; ++round) {  // the second from the remembered banks
        for (const Case& c : cases) {
            // Puts the case name into any failure message, because one loop covers all cases.
            SCOPED_TRACE(c.name);
            EXPECT_EQ(check.check(c.blz, c.account), c.verdict);
        }
    }
}

// Gets a reference list of 20000 verdicts on one thread, then runs the same sequence on four
// threads at once, each with its own AccountCheck, and requires every list to equal the reference
// element by element.
TEST(AccountCheck, CheckersOnSeveralThreadsAgree) {
    const auto verdicts = [] {
        AccountCheck check;
        std::vector<AccountVerdict> seen;
        for (int i = 0; i < 20000; ++i) {
            // Every third account uses bank 20210200 and the rest use 12030000; accounts run from
            // 240334000 upward, so i = 0 checks 20210200 / 240334000, which the first test expects
            // to be Sound.
            seen.push_back(
                check.check(i % 3 == 0 ? "20210200" : "12030000", std::to_string(240334000 + i)));
        }
        return seen;
    };
    const std::vector<AccountVerdict> alone = verdicts();
    // The four result slots are created before any thread starts, so the vector never reallocates
    // while a thread writes into its slot.
    std::vector<std::vector<AccountVerdict>> results(4);
    std::vector<std::thread> threads;
    // Each lambda captures its own slot by reference and overwrites it with that thread's
    // verdicts.
    for (auto& result : results) threads.emplace_back([&] { result = verdicts(); });
    // All threads are joined before any result is read.
    for (std::thread& thread : threads) thread.join();
    for (const auto& result : results) EXPECT_EQ(result, alone);
}

TEST(AccountCheck, NamesBanksAndTheDataDate) {
    // An unknown code and a string shaped like a BIC both give std::nullopt instead of a name.
    EXPECT_EQ(bankNameOf("20210200"), "Bank Melli Iran");
    EXPECT_EQ(bankNameOf("37040044"), "Commerzbank");
    EXPECT_EQ(bankNameOf("12345678"), std::nullopt);
    EXPECT_EQ(bankNameOf("COBADEFFXXX"), std::nullopt);
    // A day as "20.04.2020": digits with dots at the third and sixth place.
    const std::string date = bankDataValidFrom();
    std::string shape = date;
    // Replaces every digit with '9' so only the shape is compared, whatever date the bank data
    // carries.
    for (char& c : shape) c = c >= '0' && c <= '9' ? '9' : c;
    EXPECT_EQ(shape, "99.99.9999") << date;
}

// Inserts 100000 distinct keys and then offers every seventh one again (0, 7, 14, … 99995, i.e.
// 14286 keys); insert returns true only for a key not yet present.
TEST(RecipientKeys, KeepsEveryKeyOnceAcrossGrowth) {
    RecipientKeys keys;
    for (int i = 0; i < 100000; ++i) {
        // ASSERT stops at the first rejected new key and prints its index.
        ASSERT_TRUE(keys.insert(recipientKeyOf("Empfänger " + std::to_string(i)))) << i;
    }
    for (int i = 0; i < 100000; i += 7) {
        EXPECT_FALSE(keys.insert(recipientKeyOf("Empfänger " + std::to_string(i)))) << i;
    }
    EXPECT_TRUE(keys.insert({}));  // the all-zero key too
    EXPECT_FALSE(keys.insert({}));
    // After clear() the set is empty, so a key inserted before is accepted again as new.
    keys.clear();
    EXPECT_TRUE(keys.insert(recipientKeyOf("Empfänger 1")));
    // Bytes that differ in any place give another key.
    EXPECT_FALSE(recipientKeyOf("abcdefghijklmnopq") == recipientKeyOf("abcdefghijklmnopr"));
    // The second view holds 'a' plus an embedded NUL, two bytes long, so the key depends on the
    // length and not only on the bytes up to the first NUL.
    EXPECT_FALSE(recipientKeyOf("a") == recipientKeyOf(std::string_view("a\0", 2)));
}

}  // namespace
}  // namespace rezizeza
