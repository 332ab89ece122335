// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <bitset>
#include <cstdint>
#include <string>
#include <string_view>

namespace rezizeza {

// The Unicode character of a Mac OS Roman byte.
char32_t macRomanToUnicode(std::uint8_t byte);

// The bytes that give a read line its structure: Tab, which joins the written fields, the
// separator's bytes, and the double quote while quoted fields are respected. A look-alike of a
// character that Mac OS Roman lacks must never be one of them, or it would cut a field in two,
// open a quote or join two fields of a record.
class StructureBytes {
  public:
    // Tab alone: for text that is no line of a file being read.
    StructureBytes();
    StructureBytes(std::string_view separator, bool quotesRespected);

    bool holdsAnyOf(std::string_view text) const;
    bool operator==(const StructureBytes&) const = default;

  private:
    std::bitset<256> bytes_;
};

// Appends the Mac OS Roman form of a Unicode character: its own byte where one exists,
// else a close Latin transliteration, else "?". A transliteration holding one of the structure
// bytes is "?" too. Never fails.
void appendMacRoman(char32_t codePoint, std::string& out,
                    const StructureBytes& structure = StructureBytes());

// UTF-8 for text that leaves the program as text (the converter's dry run, found start markers).
std::string macRomanToUtf8(std::string_view macRoman);

// Converts typed UTF-8 text (a separator or start marker) so that it can be matched against
// the loaded lines; invalid UTF-8 bytes are read as Windows-1252.
std::string utf8ToMacRoman(std::string_view utf8);

}  // namespace rezizeza
