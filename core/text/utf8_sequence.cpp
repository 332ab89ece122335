// SPDX-License-Identifier: GPL-3.0-or-later
#include "text/utf8_sequence.h"

#include <cstdint>

namespace rezizeza {

Utf8Sequence utf8SequenceAt(std::string_view bytes, std::size_t at) {
    const auto* s = reinterpret_cast<const std::uint8_t*>(bytes.data());
    const std::uint8_t b = s[at];
    std::size_t length = 0;
    std::uint8_t low = 0x80, high = 0xBF;  // allowed range of the second byte
    // C0 and C1 could only start overlong two-byte forms, so two-byte lead bytes begin at C2.
    if (b >= 0xC2 && b <= 0xDF) {
        length = 2;
    } else if (b >= 0xE0 && b <= 0xEF) {
        length = 3;
        // After E0 the second byte must be A0 or more, which excludes overlong forms. After ED it
        // may be at most 9F, which excludes surrogates. F0 and F4 below likewise exclude overlong
        // forms and code points above U+10FFFF.
        if (b == 0xE0) low = 0xA0;
        if (b == 0xED) high = 0x9F;
    } else if (b >= 0xF0 && b <= 0xF4) {
        length = 4;
        if (b == 0xF0) low = 0x90;
        if (b == 0xF4) high = 0x8F;
    } else {
        return {Utf8Sequence::Kind::Invalid};
    }
    for (std::size_t k = 1; k < length; ++k) {
        // Running out of bytes is reported before any range check, so a sequence that is valid up
        // to the end is CutOff, not Invalid.
        if (at + k == bytes.size()) return {Utf8Sequence::Kind::CutOff};
        const std::uint8_t lo = k == 1 ? low : 0x80, hi = k == 1 ? high : 0xBF;
        if (s[at + k] < lo || s[at + k] > hi) return {Utf8Sequence::Kind::Invalid};
    }
    return {Utf8Sequence::Kind::Valid, length};
}

}  // namespace rezizeza
