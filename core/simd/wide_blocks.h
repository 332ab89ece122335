// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// 32 and 64 bytes at a time, with the same members as ByteBlock. Their functions are compiled
// for AVX2 and AVX-512 only, so they may run only where vectorPaths() offers those paths, and
// only from functions compiled for the same target, where they are inlined.
#if defined(__SSE2__)

#include <immintrin.h>

#include <bit>
#include <cstdint>

#include "simd/byte_block.h"

#define REZIZEZA_AVX2 __attribute__((target("avx2,bmi,bmi2,popcnt")))
#define REZIZEZA_AVX512 \
    __attribute__((target("avx512f,avx512bw,avx512vbmi,avx512vbmi2,avx2,bmi,bmi2,popcnt")))

namespace rezizeza {

class Avx2Block {
  public:
    static constexpr std::size_t kSize = 32;
    using Mask = std::uint32_t;

    REZIZEZA_AVX2 explicit Avx2Block(const char* from)
        : bytes_(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(from))) {}
    REZIZEZA_AVX2 Mask equal(char c) const {
        return static_cast<Mask>(
            _mm256_movemask_epi8(_mm256_cmpeq_epi8(bytes_, _mm256_set1_epi8(c))));
    }
    REZIZEZA_AVX2 Mask high() const { return static_cast<Mask>(_mm256_movemask_epi8(bytes_)); }
    REZIZEZA_AVX2 void store(char* to) const {
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(to), bytes_);
    }
    REZIZEZA_AVX2 static std::uint32_t count(Mask mask) {
        return static_cast<std::uint32_t>(std::popcount(mask));
    }
    REZIZEZA_AVX2 static void storeWithout(const char* from, Mask drop, char* to) {
        storeWithoutByStores<Avx2Block>(from, drop, to);
    }

  private:
    __m256i bytes_;
};

class Avx512Block {
  public:
    static constexpr std::size_t kSize = 64;
    using Mask = std::uint64_t;

    REZIZEZA_AVX512 explicit Avx512Block(const char* from) : bytes_(_mm512_loadu_si512(from)) {}
    REZIZEZA_AVX512 Mask equal(char c) const {
        return _mm512_cmpeq_epi8_mask(bytes_, _mm512_set1_epi8(c));
    }
    REZIZEZA_AVX512 Mask high() const { return _mm512_movepi8_mask(bytes_); }
    REZIZEZA_AVX512 void store(char* to) const { _mm512_storeu_si512(to, bytes_); }
    REZIZEZA_AVX512 static std::uint32_t count(Mask mask) {
        return static_cast<std::uint32_t>(std::popcount(mask));
    }
    // One compressing store: the kept bytes move together in a single instruction.
    REZIZEZA_AVX512 static void storeWithout(const char* from, Mask drop, char* to) {
        _mm512_storeu_si512(to, _mm512_maskz_compress_epi8(~drop, _mm512_loadu_si512(from)));
    }

  private:
    __m512i bytes_;
};

}  // namespace rezizeza

#endif
