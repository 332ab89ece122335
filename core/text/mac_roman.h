// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace rezizeza {

// The Unicode character of a Mac OS Roman byte.
char32_t macRomanToUnicode(std::uint8_t byte);

// Appends the Mac OS Roman form of a Unicode character: its own byte where one exists,
// else a close Latin transliteration, else "?". Never fails.
void appendMacRoman(char32_t codePoint, std::string& out);

// UTF-8 for text that leaves the program as text (the converter's dry run, found start markers).
std::string macRomanToUtf8(std::string_view macRoman);

// Converts typed UTF-8 text (a separator or start marker) so that it can be matched against
// the loaded lines; invalid UTF-8 bytes are read as Windows-1252.
std::string utf8ToMacRoman(std::string_view utf8);

}  // namespace rezizeza
