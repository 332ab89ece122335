// SPDX-License-Identifier: GPL-3.0-or-later
#include "output/account_check.h"

#include <ktoblzcheck.h>

#include <algorithm>
#include <cstring>
#include <ctime>

namespace rezizeza {
namespace {

// Loading reads the bank data file, so it happens once, on first use. Every use afterwards
// goes through the library's const members, which only read the loaded data.
const AccountNumberCheck& bankData() {
    static const AccountNumberCheck data;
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
        return &bankData().findBank(blz);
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

const std::string& AccountCheck::methodOf(std::uint32_t blz) {
    if (const auto found = methods_.find(blz); found != methods_.end()) return found->second;
    const AccountNumberCheck::Record* bank = findBank(blzText_);
    std::string method = bank != nullptr ? bank->method : std::string();
    if (methods_.size() < kRememberedBanks) return methods_[blz] = std::move(method);
    unremembered_ = std::move(method);
    return unremembered_;
}

AccountVerdict AccountCheck::check(std::string_view blz, std::string_view account) {
    if (!isBlz(blz)) return AccountVerdict::BankUnknown;
    blzText_.assign(blz);
    const std::string& method = methodOf(blzNumber(blz));
    if (method.empty()) return AccountVerdict::BankUnknown;
    // German accounts have at most ten digits; more leading zeros are only padding.
    while (account.size() > 10 && account.front() == '0') account.remove_prefix(1);
    accountText_.assign(account);
    switch (bankData().check(blzText_, accountText_, method)) {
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
    const std::time_t start = bankData().dataValidStartDate();
    if (start == 0) return {};
    std::tm day{};
    gmtime_r(&start, &day);
    char text[16];
    std::strftime(text, sizeof text, "%d.%m.%Y", &day);
    return text;
}

}  // namespace rezizeza
