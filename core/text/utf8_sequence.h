// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <string_view>

namespace rezizeza {

struct Utf8Sequence {
    enum class Kind {
        Valid,
        Invalid,  // a stray byte, an overlong form, a surrogate or a code point above U+10FFFF
        CutOff,   // valid as far as the bytes go, which end before it does
    };
    Kind kind;
    std::size_t length = 0;  // bytes of a valid sequence
};

// The UTF-8 sequence that starts at `at` with a byte of 0x80 or more.
Utf8Sequence utf8SequenceAt(std::string_view bytes, std::size_t at);

}  // namespace rezizeza
