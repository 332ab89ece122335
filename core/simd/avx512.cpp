// SPDX-License-Identifier: GPL-3.0-or-later
// The 64-byte path, with AVX-512BW, VBMI's table lookups and VBMI2's compressing store. Each
// kernel finishes with 16-byte blocks, so that less is left for the callers' byte loops.
#if defined(__SSE2__)

#include "simd/block_loops.h"
#include "simd/byte_block.h"
#include "simd/kernel_sets.h"
#include "simd/prefetch.h"
#include "simd/wide_blocks.h"

namespace rezizeza {
namespace {

REZIZEZA_AVX512 bool cutFields(FieldCut& cut, char separator) {
    return cutBlocks<Avx512Block>(cut, separator) || cutBlocks<ByteBlock>(cut, separator);
}

REZIZEZA_AVX512 bool scanMarker(MarkerScan& scan, std::size_t& at) {
    return scanBlocks<Avx512Block>(scan, at) && scanBlocks<ByteBlock>(scan, at);
}

// passBlocks for 64 bytes that also decodes every byte of 0x80 or more that becomes one plain
// character, by two table lookups, so that the letters of the encoding do not stop it; and that
// ends the lines of a block where they end, so that line ends do not stop it either.
REZIZEZA_AVX512 void passDecodingBlocks(SingleBytePass& p) {
    using Mask = std::uint64_t;
    constexpr std::size_t kBlock = 64;
    const __m512i singleLow = _mm512_loadu_si512(p.highSingle);
    const __m512i singleHigh = _mm512_loadu_si512(p.highSingle + kBlock);
    const __m512i plainLow = _mm512_loadu_si512(p.highPlain);
    const __m512i plainHigh = _mm512_loadu_si512(p.highPlain + kBlock);
    const auto equal = [](__m512i bytes, char c) REZIZEZA_AVX512 {
        return _mm512_cmpeq_epi8_mask(bytes, _mm512_set1_epi8(c));
    };
    const char separator = static_cast<char>(p.counted);
    Mask afterCarriageReturn = 0;  // bit 0 set when the byte before the block is a CR
    while (p.i + 2 * kBlock <= p.n) {
        // The block comes from another thread's buffer: ask for the bytes a little ahead.
        prefetchAhead(p.in + p.i, 2048);
        const __m512i raw = _mm512_loadu_si512(p.in + p.i);
        const Mask high = _mm512_movepi8_mask(raw);
        const Mask plainHighBytes =
            _mm512_movepi8_mask(_mm512_permutex2var_epi8(plainLow, raw, plainHigh)) & high;
        const __m512i bytes =
            _mm512_mask_blend_epi8(high, raw, _mm512_permutex2var_epi8(singleLow, raw, singleHigh));
        const Mask other = high & ~plainHighBytes;
        const auto length =
            other ? static_cast<std::uint32_t>(std::countr_zero(other)) : std::uint32_t{kBlock};
        const Mask within = lowMaskBits<Mask>(length);
        const Mask cr = equal(bytes, '\r') & within;
        const Mask lf = equal(bytes, '\n') & within;
        // The LF of a CRLF belongs to the CR's line end.
        const Mask joinedLf = lf & ((cr << 1) | afterCarriageReturn);
        const Mask quotes = p.deleteQuotes ? equal(bytes, '"') & within : Mask{0};
        const Mask dropped = quotes | cr | lf;
        // Trimming keeps up to the last byte that is no blank, as putOne does: after it if it
        // is kept, at its place if it is a quote (which is not kept): the same count of kept
        // bytes up to and including it either way.
        const Mask notBlank = within & ~(equal(bytes, ' ') | equal(bytes, '\t') | cr | lf);
        const Mask separators = p.counted >= 0 ? equal(bytes, separator) & within : Mask{0};
        // Appends the bytes of `part` of the block to the line being cut.
        const auto append = [&](Mask part) REZIZEZA_AVX512 {
            const Mask kept = part & ~dropped;
            _mm512_storeu_si512(p.out + p.used, _mm512_maskz_compress_epi8(kept, bytes));
            if (const Mask last = part & notBlank) {
                const Mask upToLast =
                    lowMaskBits<Mask>(static_cast<std::uint32_t>(std::bit_width(last)));
                p.keep = p.used + Avx512Block::count(kept & upToLast);
            }
            p.used += Avx512Block::count(kept);
            p.separators += Avx512Block::count(separators & part);
            if (part & ~(cr | lf)) p.lineHasBytes = true;
        };
        Mask from = 0;  // bits below the part not yet appended
        for (Mask ends = (cr | lf) & ~joinedLf; ends; ends &= ends - 1) {
            const Mask end = ends & -ends;
            append((end - 1) & ~from);
            p.endLine();
            from = (end << 1) - 1;
        }
        append(within & ~from);
        afterCarriageReturn = length > 0 ? (cr >> (length - 1)) & 1 : 0;
        p.i += length;
        if (other) {
            afterCarriageReturn = 0;
            p.putOne();
        }
    }
    // The LF of a CRLF whose CR ended the last block goes with it.
    if (afterCarriageReturn && p.in[p.i] == '\n') ++p.i;
}

REZIZEZA_AVX512 void passSingleBytes(SingleBytePass& pass) {
    passDecodingBlocks(pass);
    passBlocks<ByteBlock>(pass);
}

// A masked load reads only the bytes asked for, so a short block needs no copy.
REZIZEZA_AVX512 BlockMasks quoteMasks(const char* from, std::size_t n, char separator,
                                      bool lineEnds) {
    const __m512i bytes = _mm512_maskz_loadu_epi8(lowBits(n), from);
    BlockMasks masks;
    masks.quotes = _mm512_cmpeq_epi8_mask(bytes, _mm512_set1_epi8('"'));
    masks.boundaries = _mm512_cmpeq_epi8_mask(bytes, _mm512_set1_epi8(separator));
    if (lineEnds) {
        masks.lineEnds = _mm512_cmpeq_epi8_mask(bytes, _mm512_set1_epi8('\r')) |
                         _mm512_cmpeq_epi8_mask(bytes, _mm512_set1_epi8('\n'));
    }
    return completed(masks, n);
}

// Decodes UTF-8 64 bytes at a time while they are ASCII or two-byte characters of U+0080 to
// U+00FF that have a Mac OS Roman byte, the letters of Western European text. Stops before
// any other byte and when fewer than 64 bytes are left.
REZIZEZA_AVX512 Decoded decodeLatinBlocks(const char* in, std::size_t size, char* out,
                                          const char* twoByte) {
    using Mask = std::uint64_t;
    constexpr std::size_t kBlock = 64;
    // A lead 0xC2 or 0xC3 and its continuation byte 10xxxxxx give the code point
    // 0x80 + ((lead & 1) << 6 | (cont & 0x3F)): with the lead's bit in the continuation
    // byte's bit 6, its low seven bits pick the Mac OS Roman byte from these two halves.
    const __m512i fromC2 = _mm512_loadu_si512(twoByte + 0x80);
    const __m512i fromC3 = _mm512_loadu_si512(twoByte + 0xC0);
    const auto equal = [](__m512i bytes, int mask, int value) REZIZEZA_AVX512 {
        return _mm512_cmpeq_epi8_mask(
            _mm512_and_si512(bytes, _mm512_set1_epi8(static_cast<char>(mask))),
            _mm512_set1_epi8(static_cast<char>(value)));
    };
    Decoded done{0, 0};
    while (size - done.read >= kBlock) {
        const __m512i raw = _mm512_loadu_si512(in + done.read);
        const Mask high = _mm512_movepi8_mask(raw);
        if (high == 0) {
            _mm512_storeu_si512(out + done.written, raw);
            done.read += kBlock;
            done.written += kBlock;
            continue;
        }
        const Mask leads = equal(raw, 0xFE, 0xC2);
        const Mask conts = equal(raw, 0xC0, 0x80);
        const Mask paired = conts & (leads << 1);
        const __m512i index = _mm512_mask_blend_epi8(equal(raw, 0xFF, 0xC3) << 1, raw,
                                                     _mm512_or_si512(raw, _mm512_set1_epi8(0x40)));
        const __m512i mapped = _mm512_permutex2var_epi8(fromC2, index, fromC3);
        const Mask unmapped = _mm512_testn_epi8_mask(mapped, mapped) & paired;
        // Other leads and bytes, leads without a continuation byte (the block's last byte
        // among them), stray continuation bytes, and characters without a Mac OS Roman byte,
        // at their lead.
        const Mask other = (high & ~leads & ~conts) | (leads & ~(paired >> 1)) | (conts & ~paired) |
                           (unmapped >> 1);
        _mm512_storeu_si512(
            out + done.written,
            _mm512_maskz_compress_epi8(~leads, _mm512_mask_blend_epi8(paired, raw, mapped)));
        // Every lead before the first other byte has its continuation byte before it too.
        const auto clean = other ? static_cast<std::size_t>(std::countr_zero(other)) : kBlock;
        const Mask within = clean == kBlock ? ~Mask{0} : (Mask{1} << clean) - 1;
        done.read += clean;
        done.written += clean - static_cast<std::size_t>(std::popcount(leads & within));
        if (other) break;
    }
    return done;
}

REZIZEZA_AVX512 Decoded decodeUtf8Run(const char* in, std::size_t size, char* out,
                                      const char* twoByte) {
    Decoded done = decodeLatinBlocks(in, size, out, twoByte);
    const Decoded ascii =
        copyAsciiBlocks<ByteBlock>(in + done.read, size - done.read, out + done.written);
    return {done.read + ascii.read, done.written + ascii.written};
}

}  // namespace

const Kernels kAvx512Kernels = {VectorPath::Avx512, cutFields,  scanMarker,
                                passSingleBytes,    quoteMasks, decodeUtf8Run};

}  // namespace rezizeza

#endif
