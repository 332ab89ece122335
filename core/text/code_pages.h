// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "text/mac_roman.h"

namespace rezizeza {

// The encodings of the encoding popup, in item order.
enum class Encoding { ISOLatin1, MacRoman, UTF8, UTF16, DOSLatin1, WindowsANSI };

inline constexpr std::array<std::string_view, 6> kEncodingItems = {
    "ISOLatin1", "MacRoman", "UTF-8", "UTF-16", "DOSLatin1", "WindowsANSI"};

// The encoding of a popup index; an index outside the items reads as UTF-8, the usual
// default for text on this platform.
Encoding encodingOfIndex(std::int64_t index);

// ISOLatin1, MacRoman, DOSLatin1 and WindowsANSI: one byte is one character.
bool isSingleByte(Encoding encoding);

// The character of a byte of a single-byte encoding; 0 for a byte it leaves undefined.
char32_t unicodeOf(Encoding encoding, std::uint8_t byte);

// Mac OS Roman bytes for every byte of a single-byte encoding.
const std::array<std::string, 256>& singleByteTable(Encoding encoding);
// The same for one read whose look-alikes must not be one of `structure`, built anew.
std::array<std::string, 256> singleByteTable(Encoding encoding, const StructureBytes& structure);

}  // namespace rezizeza
