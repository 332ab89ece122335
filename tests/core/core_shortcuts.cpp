// SPDX-License-Identifier: GPL-3.0-or-later
#include "core_shortcuts.h"

#include "text/mac_roman.h"

namespace rezizeza::test {

Result<ReadLines> readAddressFile(const std::filesystem::path& file, std::int64_t encodingIndex,
                                  std::string_view trennzeichen, ReadFunction readBytes) {
    Result<AddressFile> opened = openAddressFile(file);
    if (!opened) return opened.error();
    return readAddressLines(opened.value(), encodingIndex, trennzeichen, readBytes);
}

std::string macRomanToUtf8(std::string_view macRoman) {
    std::string out;
    out.reserve(macRoman.size());
    for (const char c : macRoman) {
        const char32_t u = macRomanToUnicode(static_cast<std::uint8_t>(c));
        if (u < 0x80) {
            out.push_back(static_cast<char>(u));
        } else if (u < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (u >> 6)));
            out.push_back(static_cast<char>(0x80 | (u & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xE0 | (u >> 12)));
            out.push_back(static_cast<char>(0x80 | ((u >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (u & 0x3F)));
        }
    }
    return out;
}

}  // namespace rezizeza::test
