// SPDX-License-Identifier: GPL-3.0-or-later
// LineCollector::addSingleByte: decoding and line cutting in one pass, a block of bytes at a
// time where the bytes are plain ASCII; the result is exactly that of put() byte by byte.
#include <bit>

#include "input/line_collector.h"
#include "text/byte_block.h"
#include "text/prefetch.h"
#include "text/wide_blocks.h"

namespace rezizeza {
namespace {

// What put() does with the Mac OS Roman form of each byte of the encoding.
enum class Kind : std::uint8_t { Plain, Blank, Quote, Other };

struct ByteKinds {
    ByteKinds(const std::array<std::string, 256>& table, bool deleteQuotes) {
        for (std::size_t b = 0; b < 256; ++b) {
            const std::string& mapped = table[b];
            single[b] = mapped.empty() ? '\0' : mapped[0];
            kind[b] = mapped.size() != 1 || isLineEnd(mapped[0]) ? Kind::Other
                      : mapped[0] == '"' && deleteQuotes         ? Kind::Quote
                      : mapped[0] == ' ' || mapped[0] == '\t'    ? Kind::Blank
                                                                 : Kind::Plain;
            if (b < 0x80 && mapped != std::string(1, static_cast<char>(b))) asciiIsItself = false;
            if (b >= 0x80) {
                highSingle[b - 0x80] = single[b];
                highPlain[b - 0x80] = kind[b] == Kind::Plain ? '\x80' : '\0';
            }
        }
    }
    std::array<Kind, 256> kind{};
    std::array<char, 256> single{};
    bool asciiIsItself = true;  // lets whole blocks of ASCII be copied undecoded
    // For bytes 0x80 to 0xFF: the plain character each becomes, and whether it becomes one
    // (high bit set), as tables for a vector lookup.
    std::array<char, 128> highSingle{};
    std::array<char, 128> highPlain{};
};

// put()'s state, held in locals while the loops run.
struct Pass {
    const char* in;
    std::size_t n;
    std::size_t i;
    char* out;
    std::size_t used, keep;
    std::int64_t separators;
    bool lineHasBytes;
    int counted;  // the counted separator's byte, or -1
    bool deleteQuotes;
};

template <class Mask>
Mask lowBits(std::uint32_t count) {
    return count >= 8 * sizeof(Mask) ? ~Mask{0} : (Mask{1} << count) - 1;
}

// Copies runs of ASCII a block at a time and hands every other byte to `putOne`. Blocks are
// read up to one block past a quote, so they stop two blocks before the end.
template <class Block, class PutOne>
[[gnu::always_inline]] inline void blockPass(Pass& p, PutOne putOne) {
    using Mask = typename Block::Mask;
    constexpr std::size_t kBlock = Block::kSize;
    const char separator = static_cast<char>(p.counted);
    while (p.i + 2 * kBlock <= p.n) {
        const Block block(p.in + p.i);
        const Mask stops = block.high() | block.equal('\n') | block.equal('\r');
        const auto length =
            stops ? static_cast<std::uint32_t>(std::countr_zero(stops)) : std::uint32_t{kBlock};
        if (length > 0) {
            const Mask within = lowBits<Mask>(length);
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
        if (stops) putOne();
    }
}

#if defined(__SSE2__)
// The wide paths finish with 16-byte blocks, so that less is left for the byte loop.
template <class PutOne>
REZIZEZA_AVX2 void avx2Pass(Pass& p, PutOne putOne) {
    blockPass<Avx2Block>(p, putOne);
    blockPass<ByteBlock>(p, putOne);
}
// blockPass for 64 bytes that also decodes every byte of 0x80 or more that becomes one plain
// character, by two table lookups, so that the letters of the encoding do not stop it; and that
// ends the lines of a block where they end, so that line ends do not stop it either.
template <class PutOne, class EndLine>
REZIZEZA_AVX512 void decodingAvx512Pass(Pass& p, const ByteKinds& kinds, PutOne putOne,
                                        EndLine endLine) {
    using Mask = std::uint64_t;
    constexpr std::size_t kBlock = 64;
    const __m512i singleLow = _mm512_loadu_si512(kinds.highSingle.data());
    const __m512i singleHigh = _mm512_loadu_si512(kinds.highSingle.data() + kBlock);
    const __m512i plainLow = _mm512_loadu_si512(kinds.highPlain.data());
    const __m512i plainHigh = _mm512_loadu_si512(kinds.highPlain.data() + kBlock);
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
        const Mask within = lowBits<Mask>(length);
        const Mask cr = equal(bytes, '\r') & within;
        const Mask lf = equal(bytes, '\n') & within;
        // The LF of a CRLF belongs to the CR's line end.
        const Mask joinedLf = lf & ((cr << 1) | afterCarriageReturn);
        const Mask quotes = p.deleteQuotes ? equal(bytes, '"') & within : Mask{0};
        const Mask dropped = quotes | cr | lf;
        // Trimming keeps up to the last byte that is no blank, as put() does: after it if it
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
                    lowBits<Mask>(static_cast<std::uint32_t>(std::bit_width(last)));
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
            endLine();
            from = (end << 1) - 1;
        }
        append(within & ~from);
        afterCarriageReturn = length > 0 ? (cr >> (length - 1)) & 1 : 0;
        p.i += length;
        if (other) {
            afterCarriageReturn = 0;
            putOne();
        }
    }
    // The LF of a CRLF whose CR ended the last block goes with it.
    if (afterCarriageReturn && p.in[p.i] == '\n') ++p.i;
}

template <class PutOne, class EndLine>
REZIZEZA_AVX512 void avx512Pass(Pass& p, const ByteKinds& kinds, PutOne putOne, EndLine endLine) {
    decodingAvx512Pass(p, kinds, putOne, endLine);
    blockPass<ByteBlock>(p, putOne);
}
#endif

}  // namespace

void LineCollector::addSingleByte(std::string_view bytes,
                                  const std::array<std::string, 256>& table) {
    const bool deleteQuotes = quotes_ == Quotes::Deleted;
    const ByteKinds kinds(table, deleteQuotes);
    // Block stores may write up to two blocks past the last byte kept.
    makeRoom(bytes.size() + 2 * kWidestBlock);
    Pass p{bytes.data(), bytes.size(), 0, nullptr, 0, 0, 0, false, countedSeparator_, deleteQuotes};
    const auto load = [&] {
        p.out = text_;
        p.used = used_, p.keep = keep_, p.separators = separators_;
        p.lineHasBytes = lineHasBytes_;
    };
    const auto save = [&] {
        used_ = p.used, keep_ = p.keep, separators_ = p.separators;
        lineHasBytes_ = p.lineHasBytes;
    };
    // The next byte decoded through the table and handed to put(), for line ends and bytes
    // that do not become one plain character.
    const auto putDecodedByte = [&] {
        save();
        const unsigned char b = static_cast<unsigned char>(p.in[p.i++]);
        putDecoded(table[b], p.n - p.i + 2 * kWidestBlock);
        // The LF of a CRLF belongs to the line end just handled; a CR after a CR is one more.
        while (afterCarriageReturn_ && p.i < p.n) {
            const unsigned char next = static_cast<unsigned char>(p.in[p.i++]);
            putDecoded(table[next], p.n - p.i + 2 * kWidestBlock);
        }
        load();
    };
    const auto endLineHere = [&] {
        save();
        endLine();
        load();
    };
    const auto putOne = [&] {
        const unsigned char b = static_cast<unsigned char>(p.in[p.i]);
        const Kind kind = kinds.kind[b];
        // A line end with the byte after it in this chunk ends the line at once; a CR takes
        // the LF of a CRLF with it. What put() would do, without its detour.
        if (kind == Kind::Other && kinds.asciiIsItself && isLineEnd(static_cast<char>(b)) &&
            p.i + 1 < p.n) {
            p.i += b == '\r' && p.in[p.i + 1] == '\n' ? 2 : 1;
            endLineHere();
            return;
        }
        if (kind == Kind::Other) return putDecodedByte();
        ++p.i;
        const char c = kinds.single[b];
        p.out[p.used] = c;
        p.used += kind != Kind::Quote;
        if (kind != Kind::Blank) p.keep = p.used;
        p.separators += static_cast<unsigned char>(c) == p.counted;
        p.lineHasBytes = true;
    };

    load();
    if (afterCarriageReturn_ && p.n > 0) putDecodedByte();
    if (kinds.asciiIsItself) {
        switch (path_) {
            case VectorPath::Plain:
                break;
            case VectorPath::Baseline:
                blockPass<ByteBlock>(p, putOne);
                break;
#if defined(__SSE2__)
            case VectorPath::Avx2:
                avx2Pass(p, putOne);
                break;
            case VectorPath::Avx512:
                avx512Pass(p, kinds, putOne, endLineHere);
                break;
#else
            case VectorPath::Avx2:
            case VectorPath::Avx512:
                break;
#endif
        }
    }
    while (p.i < p.n) putOne();
    save();
}

}  // namespace rezizeza
