// SPDX-License-Identifier: GPL-3.0-or-later
// LineCollector::addSingleByte: decoding and line cutting in one pass, sixteen bytes at a
// time where the bytes are plain ASCII; the result is exactly that of put() byte by byte.
#include <bit>

#include "input/line_collector.h"
#include "text/byte_block.h"

namespace rezizeza {
namespace {

// What put() does with the Mac OS Roman form of each byte of the encoding.
enum class Kind : std::uint8_t { Plain, Blank, Quote, Other };

struct ByteKinds {
    explicit ByteKinds(const std::array<std::string, 256>& table) {
        for (std::size_t b = 0; b < 256; ++b) {
            const std::string& mapped = table[b];
            single[b] = mapped.empty() ? '\0' : mapped[0];
            kind[b] = mapped.size() != 1 || isLineEnd(mapped[0]) ? Kind::Other
                      : mapped[0] == '"'                         ? Kind::Quote
                      : mapped[0] == ' ' || mapped[0] == '\t'    ? Kind::Blank
                                                                 : Kind::Plain;
            if (b < 0x80 && mapped != std::string(1, static_cast<char>(b))) asciiIsItself = false;
        }
    }
    std::array<Kind, 256> kind{};
    std::array<char, 256> single{};
    bool asciiIsItself = true;  // lets whole blocks of ASCII be copied undecoded
};

}  // namespace

void LineCollector::addSingleByte(std::string_view bytes,
                                  const std::array<std::string, 256>& table) {
    constexpr std::size_t kBlock = ByteBlock::kSize;
    const ByteKinds kinds(table);
    // Block stores may write up to two blocks past the last byte kept.
    makeRoom(bytes.size() + 2 * kBlock);
    const char* in = bytes.data();
    const std::size_t n = bytes.size();
    std::size_t i = 0;

    // put()'s state, held in locals while the loops run.
    char* out = nullptr;
    std::size_t used = 0, keep = 0;
    std::int64_t separators = 0;
    bool lineHasBytes = false;
    const auto load = [&] {
        out = lines_.text().data();
        used = used_, keep = keep_, separators = separators_, lineHasBytes = lineHasBytes_;
    };
    const auto save = [&] {
        used_ = used, keep_ = keep, separators_ = separators, lineHasBytes_ = lineHasBytes;
    };
    // The next byte decoded through the table and handed to put(), for line ends and bytes
    // that do not become one plain character.
    const auto putDecodedByte = [&] {
        save();
        const unsigned char b = static_cast<unsigned char>(in[i++]);
        putDecoded(table[b], n - i + 2 * kBlock);
        // The LF of a CRLF belongs to the line end just handled; a CR after a CR is one more.
        while (afterCarriageReturn_ && i < n) {
            const unsigned char next = static_cast<unsigned char>(in[i++]);
            putDecoded(table[next], n - i + 2 * kBlock);
        }
        load();
    };
    const int counted = countedSeparator_;
    const auto putOne = [&] {
        const unsigned char b = static_cast<unsigned char>(in[i]);
        const Kind kind = kinds.kind[b];
        if (kind == Kind::Other) return putDecodedByte();
        ++i;
        const char c = kinds.single[b];
        out[used] = c;
        used += kind != Kind::Quote;
        if (kind != Kind::Blank) keep = used;
        separators += static_cast<unsigned char>(c) == counted;
        lineHasBytes = true;
    };

    load();
    if (afterCarriageReturn_ && n > 0) putDecodedByte();
    const char separator = static_cast<char>(counted);
    // Blocks are read up to one block past a quote, so they stop two blocks before the end.
    while (kinds.asciiIsItself && i + 2 * kBlock <= n) {
        const ByteBlock block(in + i);
        const std::uint32_t stops = block.high() | block.equal('\n') | block.equal('\r');
        const std::uint32_t length =
            stops ? static_cast<std::uint32_t>(std::countr_zero(stops)) : std::uint32_t{kBlock};
        if (length > 0) {
            const std::uint32_t within = (1u << length) - 1;
            const std::uint32_t quotes = block.equal('"') & within;
            if (counted >= 0) separators += bitCount16(block.equal(separator) & within);
            // Copy the block, then close each quote's gap by moving what follows it.
            block.store(out + used);
            std::uint32_t removed = 0;
            for (std::uint32_t q = quotes; q; q &= q - 1) {
                const auto at = static_cast<std::uint32_t>(std::countr_zero(q));
                ByteBlock(in + i + at + 1).store(out + used + at - removed);
                ++removed;
            }
            // Trimming keeps up to the last byte that is no blank: after it if it is kept,
            // at its place if it is a quote. Only blanks follow it, so every quote of the
            // run comes before or is that byte.
            const std::uint32_t kept = within & ~(block.equal(' ') | block.equal('\t'));
            if (kept) keep = used + static_cast<std::uint32_t>(std::bit_width(kept)) - removed;
            used += length - removed;
            lineHasBytes = true;
            i += length;
        }
        if (stops) putOne();
    }
    while (i < n) putOne();
    save();
}

}  // namespace rezizeza
