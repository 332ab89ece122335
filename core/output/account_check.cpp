// SPDX-License-Identifier: GPL-3.0-or-later
#include "output/account_check.h"

#include <ktoblzcheck.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <ctime>
#include <iostream>

namespace rezizeza {
namespace {

// Method codes are a letter or digit and a digit.
std::size_t methodIndex(std::string_view method) {
    const char first = method[0];
    const std::size_t row = first >= 'A' && first <= 'Z'
                                ? static_cast<std::size_t>(first - 'A') + 10
                                : static_cast<std::size_t>(first - '0');
    return row * 10 + static_cast<std::size_t>(method[1] - '0');
}

bool isMethodCode(std::string_view method) {
    return method.size() == 2 &&
           ((method[0] >= '0' && method[0] <= '9') || (method[0] >= 'A' && method[0] <= 'Z')) &&
           method[1] >= '0' && method[1] <= '9';
}

// The library's method 87 runs past its digits on some accounts ("0020000000") and crashes the
// process: it counts as not implemented.
constexpr std::string_view kCrashingMethod = "87";

// The bank data and which check-digit methods the library implements. The library complains on
// standard error each time it meets a method it lacks, so they are found once, quietly, here.
struct BankData {
    AccountNumberCheck data;
    std::array<bool, 36 * 10> implemented{};

    BankData() {
        std::streambuf* errors = std::cerr.rdbuf(nullptr);
        std::string method(2, '0');
        for (const char first : std::string_view("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ")) {
            for (char second = '0'; second <= '9'; ++second) {
                method = {first, second};
                implemented[methodIndex(method)] =
                    method != kCrashingMethod &&
                    data.check("10000000", "1", method) != AccountNumberCheck::UNKNOWN;
            }
        }
        std::cerr.rdbuf(errors);
        std::cerr.clear();
    }
};

// Loading reads the bank data file, so it happens once, on first use. Every use afterwards
// goes through the library's const members, which only read the loaded data.
const BankData& bankData() {
    static const BankData data;
    return data;
}

bool isBlz(std::string_view blz) {
    return blz.size() == 8 &&
           std::all_of(blz.begin(), blz.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::uint32_t blzNumber(std::string_view blz) {
    std::uint32_t number = 0;
    for (const char c : blz) number = number * 10 + static_cast<std::uint32_t>(c - '0');
    return number;
}

// The library's record of a bank, or none: it throws for a code it does not know.
const AccountNumberCheck::Record* findBank(const std::string& blz) {
    try {
        return &bankData().data.findBank(blz);
    } catch (...) {
        return nullptr;
    }
}

// The library's texts are ISO-8859-15 in the versions we know, UTF-8 perhaps in later ones.
std::string libraryTextToUtf8(std::string_view text) {
    if (std::strcmp(AccountNumberCheck::stringEncoding(), "UTF-8") == 0) return std::string(text);
    std::string utf8;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        char32_t code = byte;
        switch (byte) {
            case 0xA4:
                code = U'€';
                break;
            case 0xA6:
                code = U'Š';
                break;
            case 0xA8:
                code = U'š';
                break;
            case 0xB4:
                code = U'Ž';
                break;
            case 0xB8:
                code = U'ž';
                break;
            case 0xBC:
                code = U'Œ';
                break;
            case 0xBD:
                code = U'œ';
                break;
            case 0xBE:
                code = U'Ÿ';
                break;
            default:
                break;
        }
        if (code < 0x80) {
            utf8 += static_cast<char>(code);
        } else if (code < 0x800) {
            utf8 += static_cast<char>(0xC0 | (code >> 6));
            utf8 += static_cast<char>(0x80 | (code & 0x3F));
        } else {
            utf8 += static_cast<char>(0xE0 | (code >> 12));
            utf8 += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            utf8 += static_cast<char>(0x80 | (code & 0x3F));
        }
    }
    return utf8;
}

// Remembered banks per checker: all German banks fit many times over; beyond that, codes are
// looked up afresh each time instead of the memory growing with a file full of made-up codes.
constexpr std::size_t kRememberedBanks = 1 << 16;

}  // namespace

const AccountCheck::Method& AccountCheck::methodOf(std::uint32_t blz) {
    if (const auto found = methods_.find(blz); found != methods_.end()) return found->second;
    const AccountNumberCheck::Record* bank = findBank(blzText_);
    Method method;
    if (bank != nullptr) {
        method.code = bank->method;
        method.implemented =
            isMethodCode(method.code) && bankData().implemented[methodIndex(method.code)];
    }
    if (methods_.size() < kRememberedBanks) return methods_[blz] = std::move(method);
    unremembered_ = std::move(method);
    return unremembered_;
}

AccountVerdict AccountCheck::check(std::string_view blz, std::string_view account) {
    if (!isBlz(blz)) return AccountVerdict::BankUnknown;
    if (const std::uint32_t number = blzNumber(blz); lastMethod_ == nullptr || number != lastBlz_) {
        blzText_.assign(blz);
        lastMethod_ = &methodOf(number);
        lastBlz_ = number;
    }
    const Method& method = *lastMethod_;
    if (method.code.empty()) return AccountVerdict::BankUnknown;
    // German accounts have one to ten digits; more leading zeros are only padding.
    account.remove_prefix(std::min(account.find_first_not_of('0'), account.size()));
    if (account.empty() || account.size() > 10) return AccountVerdict::WrongCheckDigit;
    if (!method.implemented) return AccountVerdict::Sound;
    accountText_.assign(account);
    switch (bankData().data.check(blzText_, accountText_, method.code)) {
        case AccountNumberCheck::OK:
        case AccountNumberCheck::UNKNOWN:
            return AccountVerdict::Sound;
        case AccountNumberCheck::BANK_NOT_KNOWN:
            return AccountVerdict::BankUnknown;
        case AccountNumberCheck::ERROR:
            break;
    }
    return AccountVerdict::WrongCheckDigit;
}

std::optional<std::string> bankNameOf(std::string_view blz) {
    if (!isBlz(blz)) return std::nullopt;
    const AccountNumberCheck::Record* bank = findBank(std::string(blz));
    if (bank == nullptr) return std::nullopt;
    std::string_view name = bank->bankName;
    name = name.substr(0, name.find_last_not_of(' ') + 1);
    return libraryTextToUtf8(name);
}

std::string bankDataValidFrom() {
    const std::time_t start = bankData().data.dataValidStartDate();
    if (start == 0) return {};
    std::tm day{};
    gmtime_r(&start, &day);
    char text[16];
    std::strftime(text, sizeof text, "%d.%m.%Y", &day);
    return text;
}

}  // namespace rezizeza
