// SPDX-License-Identifier: GPL-3.0-or-later
// LineCollector::addSingleByte: decoding and line cutting in one pass, a block of bytes at a
// time where the bytes are plain ASCII; the result is exactly that of put() byte by byte.
#include "input/line_collector.h"
#include "simd/byte_block.h"
#include "simd/kernels.h"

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

}  // namespace

void LineCollector::addSingleByte(std::string_view bytes,
                                  const std::array<std::string, 256>& table) {
    const bool deleteQuotes = quotes_ == Quotes::Deleted;
    const ByteKinds kinds(table, deleteQuotes);
    // Block stores may write up to two blocks past the last byte kept.
    makeRoom(bytes.size() + 2 * kWidestBlock);
    SingleBytePass p{bytes.data(),
                     bytes.size(),
                     0,
                     nullptr,
                     0,
                     0,
                     0,
                     false,
                     countedSeparator_,
                     deleteQuotes,
                     kinds.highSingle.data(),
                     kinds.highPlain.data(),
                     {},
                     {}};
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
        p.putOne = Callback::of(putOne);
        p.endLine = Callback::of(endLineHere);
        kernels(path_).passSingleBytes(p);
    }
    while (p.i < p.n) putOne();
    save();
}

}  // namespace rezizeza
