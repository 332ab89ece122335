// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace rezizeza {

// storeWithout for a block type without a compressing store: the block, then the rest of it
// again after each byte dropped, one store per byte dropped.
template <class Block>
[[gnu::always_inline]] inline void storeWithoutByStores(const char* from, typename Block::Mask drop,
                                                        char* to) {
    Block(from).store(to);
    std::uint32_t removed = 0;
    for (; drop; drop &= drop - 1) {
        const auto at = static_cast<std::uint32_t>(std::countr_zero(drop));
        Block(from + at + 1).store(to + at - removed);
        ++removed;
    }
}

// Sixteen bytes looked at together: which of them equal a byte, which have the high bit set.
// Bit k of a mask stands for byte k. SSE2 where the processor has it, plain loops elsewhere.
class ByteBlock {
  public:
    static constexpr std::size_t kSize = 16;
    using Mask = std::uint32_t;

#if defined(__SSE2__)
    explicit ByteBlock(const char* from)
        : bytes_(_mm_loadu_si128(reinterpret_cast<const __m128i*>(from))) {}
    Mask equal(char c) const {
        const __m128i equal = _mm_cmpeq_epi8(bytes_, _mm_set1_epi8(c));
        return static_cast<Mask>(_mm_movemask_epi8(equal));
    }
    Mask high() const { return static_cast<Mask>(_mm_movemask_epi8(bytes_)); }
    void store(char* to) const { _mm_storeu_si128(reinterpret_cast<__m128i*>(to), bytes_); }

  private:
    __m128i bytes_;
#else
    explicit ByteBlock(const char* from) { std::memcpy(bytes_, from, kSize); }
    Mask equal(char c) const {
        Mask mask = 0;
        for (std::size_t k = 0; k < kSize; ++k) mask |= Mask{bytes_[k] == c} << k;
        return mask;
    }
    Mask high() const {
        Mask mask = 0;
        for (std::size_t k = 0; k < kSize; ++k) {
            mask |= Mask{static_cast<unsigned char>(bytes_[k]) >= 0x80} << k;
        }
        return mask;
    }
    void store(char* to) const { std::memcpy(to, bytes_, kSize); }

  private:
    char bytes_[kSize];
#endif

  public:
    // Set bits of a mask. Without a POPCNT target std::popcount becomes a library call, so
    // the bits are summed in place.
    static std::uint32_t count(Mask mask) {
#if defined(__POPCNT__)
        return static_cast<std::uint32_t>(__builtin_popcount(mask));
#else
        mask -= (mask >> 1) & 0x5555'5555u;
        mask = (mask & 0x3333'3333u) + ((mask >> 2) & 0x3333'3333u);
        mask = (mask + (mask >> 4)) & 0x0F0F'0F0Fu;
        return (mask * 0x0101'0101u) >> 24;
#endif
    }
    // Copies the block from `from` to `to` without the bytes set in `drop`; may write a
    // whole block past the bytes kept and reads up to a block past `from`'s block.
    static void storeWithout(const char* from, Mask drop, char* to) {
        storeWithoutByStores<ByteBlock>(from, drop, to);
    }
};

// The widest block any path reads: passes keep this much room past their input and output.
inline constexpr std::size_t kWidestBlock = 64;

}  // namespace rezizeza
