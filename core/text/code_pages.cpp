// SPDX-License-Identifier: GPL-3.0-or-later
#include "text/code_pages.h"

#include "text/mac_roman.h"

namespace rezizeza {
namespace {

// Upper halves (0x80-0xFF) of the two code pages; 0 marks a byte the code page leaves undefined.
constexpr std::array<char16_t, 128> kCp850 = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF,
    0x00EE, 0x00EC, 0x00C4, 0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,
    0x00FF, 0x00D6, 0x00DC, 0x00F8, 0x00A3, 0x00D8, 0x00D7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA,
    0x00F1, 0x00D1, 0x00AA, 0x00BA, 0x00BF, 0x00AE, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x00C1, 0x00C2, 0x00C0, 0x00A9, 0x2563, 0x2551, 0x2557,
    0x255D, 0x00A2, 0x00A5, 0x2510, 0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x00E3, 0x00C3,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x00A4, 0x00F0, 0x00D0, 0x00CA, 0x00CB,
    0x00C8, 0x0131, 0x00CD, 0x00CE, 0x00CF, 0x2518, 0x250C, 0x2588, 0x2584, 0x00A6, 0x00CC, 0x2580,
    0x00D3, 0x00DF, 0x00D4, 0x00D2, 0x00F5, 0x00D5, 0x00B5, 0x00FE, 0x00DE, 0x00DA, 0x00DB, 0x00D9,
    0x00FD, 0x00DD, 0x00AF, 0x00B4, 0x00AD, 0x00B1, 0x2017, 0x00BE, 0x00B6, 0x00A7, 0x00F7, 0x00B8,
    0x00B0, 0x00A8, 0x00B7, 0x00B9, 0x00B3, 0x00B2, 0x25A0, 0x00A0};

// Only the 32 entries for 0x80-0x9F are listed and the rest are zero. unicodeOf never reads them,
// since bytes from 0xA0 on return themselves.
constexpr std::array<char16_t, 128> kCp1252 = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};
// Bytes 0xA0-0xFF of Windows-1252 are those of ISO 8859-1 and are filled in below.

}  // namespace

char32_t unicodeOf(Encoding encoding, std::uint8_t byte) {
    // ASCII bytes stand for themselves in every encoding.
    if (byte < 0x80) return byte;
    switch (encoding) {
        case Encoding::DOSLatin1:
            // Bytes 0x80-0xFF map to indices 0-127, so byte 0x81 reads kCp850[1].
            return kCp850[byte - 0x80u];
        case Encoding::WindowsANSI:
            // For example, 0xE9 returns 0xE9 itself, while 0x81 reads kCp1252[1], which is 0, a
            // byte the code page leaves undefined.
            return byte >= 0xA0 ? char32_t{byte} : char32_t{kCp1252[byte - 0x80u]};
        case Encoding::MacRoman:
            return macRomanToUnicode(byte);
        // ISOLatin1, and UTF8 or UTF16 if passed, take the byte as its own code point.
        default:
            return byte;
    }
}

namespace {

// Each byte's entry holds the Mac OS Roman bytes that appendMacRoman writes for its character,
// with `structure` passed through to it.
std::array<std::string, 256> buildTable(Encoding encoding,
                                        const StructureBytes& structure = StructureBytes()) {
    std::array<std::string, 256> table;
    for (unsigned b = 0; b < 256; ++b) {
        const char32_t u = unicodeOf(encoding, static_cast<std::uint8_t>(b));
        // A nonzero byte whose character is 0 is undefined in the code page and becomes '?'. Byte
        // 0 is a real NUL and goes through appendMacRoman like any other character.
        if (b != 0 && u == 0) {
            table[b].push_back('?');  // not = "?": GCC 12 warns there falsely
        } else {
            appendMacRoman(u, table[b], structure);
        }
    }
    return table;
}

}  // namespace

Encoding encodingOfIndex(std::int64_t index) {
    // Indices 0-5 are the enumerators in item order, so the cast matches kEncodingItems.
    if (index < 0 || index > 5) return Encoding::UTF8;
    return static_cast<Encoding>(index);
}

// Each case keeps its own function-local static, whose initialiser C++ runs once even when first
// calls overlap.
const std::array<std::string, 256>& singleByteTable(Encoding encoding) {
    // Each table is built when first asked for: a conversion needs one of them.
    switch (encoding) {
        case Encoding::MacRoman: {
            static const std::array<std::string, 256> macRoman = buildTable(Encoding::MacRoman);
            return macRoman;
        }
        case Encoding::DOSLatin1: {
            static const std::array<std::string, 256> dosLatin1 = buildTable(Encoding::DOSLatin1);
            return dosLatin1;
        }
        case Encoding::WindowsANSI: {
            static const std::array<std::string, 256> windowsAnsi =
                buildTable(Encoding::WindowsANSI);
            return windowsAnsi;
        }
        // Any other encoding, UTF8 and UTF16 included, gets the ISO Latin 1 table.
        default: {
            static const std::array<std::string, 256> isoLatin1 = buildTable(Encoding::ISOLatin1);
            return isoLatin1;
        }
    }
}

std::array<std::string, 256> singleByteTable(Encoding encoding, const StructureBytes& structure) {
    // Nothing is cached here: every call builds a fresh table for its `structure`.
    return buildTable(encoding, structure);
}

bool isSingleByte(Encoding encoding) {
    // Every encoding except UTF-8 and UTF-16 is single-byte.
    return encoding != Encoding::UTF8 && encoding != Encoding::UTF16;
}

}  // namespace rezizeza
