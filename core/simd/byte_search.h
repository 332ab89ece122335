// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "simd/byte_block.h"

namespace rezizeza {

// Position of the first of three bytes at or after `from`, or npos.
inline std::size_t findAnyOf(std::string_view text, std::size_t from, char a, char b, char c) {
    std::size_t at = from;
    for (; at + ByteBlock::kSize <= text.size(); at += ByteBlock::kSize) {
        const ByteBlock block(text.data() + at);
        const std::uint32_t hits = block.equal(a) | block.equal(b) | block.equal(c);
        if (hits) return at + static_cast<std::size_t>(std::countr_zero(hits));
    }
    for (; at < text.size(); ++at) {
        if (text[at] == a || text[at] == b || text[at] == c) return at;
    }
    return std::string_view::npos;
}

}  // namespace rezizeza
