// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The kernels' loops, written once for any block type (ByteBlock, Avx2Block, Avx512Block) and
// inlined into each instruction set's file, compiled there for its target.
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "simd/field_cut.h"
#include "simd/kernels.h"
#include "simd/marker_scan.h"
#include "simd/single_byte_pass.h"

namespace rezizeza {

template <class Block>
[[gnu::always_inline]] inline bool cutBlocks(FieldCut& c, char separator) {
    for (; c.at + Block::kSize <= c.line.size(); c.at += Block::kSize) {
        for (auto hits = Block(c.line.data() + c.at).equal(separator); hits; hits &= hits - 1) {
            if (c.cutAt(c.at + static_cast<std::size_t>(std::countr_zero(hits)))) return true;
        }
    }
    return false;
}

template <class Block>
[[gnu::always_inline]] inline bool scanBlocks(MarkerScan& s, std::size_t& at) {
    const std::size_t reach = s.marker.size() - 1;
    for (; at + reach + Block::kSize <= s.text.size(); at += Block::kSize) {
        auto hits = Block(s.text.data() + at).equal(s.marker.front()) &
                    Block(s.text.data() + at + reach).equal(s.marker.back());
        for (; hits; hits &= hits - 1) {
            if (!s.candidate(at + static_cast<std::size_t>(std::countr_zero(hits)))) return false;
        }
        // Skip the rest of a line already decided.
        if (s.settled > at + Block::kSize) at = s.settled - Block::kSize;
    }
    return true;
}

// Copies runs of ASCII a block at a time and hands every other byte to putOne. Blocks are
// read up to one block past a quote, so they stop two blocks before the end.
template <class Block>
[[gnu::always_inline]] inline void passBlocks(SingleBytePass& p) {
    using Mask = typename Block::Mask;
    constexpr std::size_t kBlock = Block::kSize;
    const char separator = static_cast<char>(p.counted);
    while (p.i + 2 * kBlock <= p.n) {
        const Block block(p.in + p.i);
        const Mask stops = block.high() | block.equal('\n') | block.equal('\r');
        const auto length =
            stops ? static_cast<std::uint32_t>(std::countr_zero(stops)) : std::uint32_t{kBlock};
        if (length > 0) {
            const Mask within = lowMaskBits<Mask>(length);
            const Mask quotes = p.deleteQuotes ? block.equal('"') & within : Mask{0};
            if (p.counted >= 0) p.separators += Block::count(block.equal(separator) & within);
            Block::storeWithout(p.in + p.i, quotes, p.out + p.used);
            const std::uint32_t removed = Block::count(quotes);
            // Trimming keeps up to the last byte that is no blank: after it if it is kept,
            // at its place if it is a quote. Only blanks follow it, so every quote of the
            // run comes before or is that byte.
            const Mask kept = within & ~(block.equal(' ') | block.equal('\t'));
            if (kept) p.keep = p.used + static_cast<std::uint32_t>(std::bit_width(kept)) - removed;
            p.used += length - removed;
            p.lineHasBytes = true;
            p.i += length;
        }
        if (stops) p.putOne();
    }
}

// Copies a run of ASCII a block at a time, while whole blocks are left.
template <class Block>
[[gnu::always_inline]] inline Decoded copyAsciiBlocks(const char* in, std::size_t size, char* out) {
    Decoded done{0, 0};
    while (size - done.read >= Block::kSize) {
        const Block block(in + done.read);
        block.store(out + done.written);
        const auto high = block.high();
        const std::size_t run =
            high ? static_cast<std::size_t>(std::countr_zero(high)) : Block::kSize;
        done.read += run;
        done.written += run;
        if (run < Block::kSize) break;
    }
    return done;
}

// The masks of `n` bytes a block at a time; bytes past `n` are read as zeros.
template <class Block>
[[gnu::always_inline]] inline BlockMasks blockMasks(const char* from, std::size_t n, char separator,
                                                    bool lineEnds) {
    char tail[64] = {};
    if (n < 64) from = static_cast<const char*>(std::memcpy(tail, from, n));
    BlockMasks masks;
    for (std::size_t k = 0; k < 64; k += Block::kSize) {
        const Block block(from + k);
        masks.quotes |= std::uint64_t{block.equal('"')} << k;
        masks.boundaries |= std::uint64_t{block.equal(separator)} << k;
        if (lineEnds) masks.lineEnds |= std::uint64_t{block.equal('\r') | block.equal('\n')} << k;
    }
    return completed(masks, n);
}

}  // namespace rezizeza
