// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace rezizeza {

// Sixteen bytes looked at together: which of them equal a byte, which have the high bit set.
// Bit k of a mask stands for byte k. SSE2 where the processor has it, plain loops elsewhere.
class ByteBlock {
  public:
    static constexpr std::size_t kSize = 16;

#if defined(__SSE2__)
    explicit ByteBlock(const char* from)
        : bytes_(_mm_loadu_si128(reinterpret_cast<const __m128i*>(from))) {}
    std::uint32_t equal(char c) const {
        const __m128i equal = _mm_cmpeq_epi8(bytes_, _mm_set1_epi8(c));
        return static_cast<std::uint32_t>(_mm_movemask_epi8(equal));
    }
    std::uint32_t high() const { return static_cast<std::uint32_t>(_mm_movemask_epi8(bytes_)); }
    void store(char* to) const { _mm_storeu_si128(reinterpret_cast<__m128i*>(to), bytes_); }

  private:
    __m128i bytes_;
#else
    explicit ByteBlock(const char* from) { std::memcpy(bytes_, from, kSize); }
    std::uint32_t equal(char c) const {
        std::uint32_t mask = 0;
        for (std::size_t k = 0; k < kSize; ++k) mask |= std::uint32_t{bytes_[k] == c} << k;
        return mask;
    }
    std::uint32_t high() const {
        std::uint32_t mask = 0;
        for (std::size_t k = 0; k < kSize; ++k) {
            mask |= std::uint32_t{static_cast<unsigned char>(bytes_[k]) >= 0x80} << k;
        }
        return mask;
    }
    void store(char* to) const { std::memcpy(to, bytes_, kSize); }

  private:
    char bytes_[kSize];
#endif
};

// Set bits of a 16-bit mask; std::popcount becomes a library call without a POPCNT target.
inline std::uint32_t bitCount16(std::uint32_t mask) {
    static constexpr auto kBits = [] {
        std::array<std::uint8_t, 256> bits{};
        for (std::size_t b = 1; b < 256; ++b) {
            bits[b] = static_cast<std::uint8_t>(bits[b / 2] + b % 2);
        }
        return bits;
    }();
    return std::uint32_t{kBits[mask & 0xFF]} + kBits[(mask >> 8) & 0xFF];
}

}  // namespace rezizeza
