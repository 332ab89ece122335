// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "simd/vector_path.h"

namespace rezizeza {

// Quotes followed by their parity, 64 bytes at a time: each quote opens a quoted stretch or
// closes the open one. That is the quote rule of text/csv_fields.h whenever every quote either
// opens a field at its start or closes it right before a separator or line end, as exports write
// their quotes; a block where that does not hold is left to the rule itself. Bit k of a mask is
// byte k.
struct BlockMasks {
    std::uint64_t quotes = 0;
    std::uint64_t boundaries = 0;  // separators, and line ends where the text has them
    std::uint64_t lineEnds = 0;
};

// Where quotes may be followed by their parity: a one-byte separator other than the quote. The
// plain path keeps to the rule's own steps, which the other paths are tested against.
inline bool quoteParityApplies(std::string_view separator, VectorPath path) {
    return path != VectorPath::Plain && separator.size() == 1 && separator[0] != '"';
}

inline std::uint64_t lowBits(std::size_t n) {
    return n >= 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << n) - 1;
}

// The masks of `n` bytes (at most 64); bytes past `n` count as none of them.
inline BlockMasks completed(BlockMasks masks, std::size_t n) {
    masks.boundaries &= lowBits(n);  // a separator byte 0 is not the padding
    masks.boundaries |= masks.lineEnds;
    return masks;
}

inline std::uint64_t prefixXor(std::uint64_t bits) {
    for (unsigned shift = 1; shift < 64; shift *= 2) bits ^= bits << shift;
    return bits;
}

struct QuoteParity {
    bool open = false;          // a quoted stretch runs on past the block
    bool afterBoundary = true;  // the byte before the block ends a field (or there is none)
    bool closedLast = false;    // the block's last byte closed a quote: a boundary must follow

    // The block's bytes inside quotes, or nothing (and the state kept) when its quotes are not
    // as the parity expects or a byte of `outside` lies inside quotes.
    std::optional<std::uint64_t> follow(const BlockMasks& masks, std::uint64_t outside = 0) {
        const std::uint64_t inside = prefixXor(masks.quotes) ^ (open ? ~std::uint64_t{0} : 0);
        const std::uint64_t opening = masks.quotes & inside;
        const std::uint64_t closing = masks.quotes & ~inside;
        const std::uint64_t mayOpen = masks.boundaries << 1 | std::uint64_t{afterBoundary};
        const std::uint64_t mayClose = masks.boundaries >> 1 | std::uint64_t{1} << 63;
        if ((opening & ~mayOpen) | (closing & ~mayClose) | (inside & outside)) return {};
        if (closedLast && !(masks.boundaries & 1)) return {};
        open = inside >> 63;
        afterBoundary = masks.boundaries >> 63;
        closedLast = closing >> 63;
        return inside;
    }
};

}  // namespace rezizeza
