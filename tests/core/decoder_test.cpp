// SPDX-License-Identifier: GPL-3.0-or-later
#include "text/decoder.h"

#include <gtest/gtest.h>
#include <iconv.h>
#include <locale.h>

#include <random>

#include "core_shortcuts.h"
#include "test_support.h"
#include "text/mac_roman.h"

namespace rezizeza {
namespace {

// chunk 0 means one call with the whole input, as a step of size + 1 ends the loop after one
// piece; empty input gets finish alone, which runs last so anything the decoder still holds
// reaches out.
std::string decodeAll(Encoding encoding, std::string_view bytes, std::size_t chunk = 0,
                      VectorPath path = activeVectorPath()) {
    Decoder decoder(encoding, path);
    std::string out;
    if (chunk == 0) chunk = bytes.size() + 1;
    for (std::size_t i = 0; i < bytes.size(); i += chunk)
        decoder.decode(bytes.substr(i, chunk), out);
    decoder.finish(out);
    return out;
}

// As the reader decodes: each chunk over the text of the one before, the first over other text.
std::string decodeOverAll(Encoding encoding, std::string_view bytes, std::size_t chunk,
                          VectorPath path) {
    // Each result is appended to all, so the comparison fails unless decodeOver leaves in decoded
    // only the text of its own chunk, dropping "text before" and earlier chunks.
    Decoder decoder(encoding, path);
    std::string all, decoded = "text before";
    if (chunk == 0) chunk = bytes.size() + 1;
    for (std::size_t i = 0; i < bytes.size(); i += chunk) {
        decoder.decodeOver(bytes.substr(i, chunk), decoded);
        all += decoded;
    }
    decoder.finish(all);
    return all;
}

// The system converter with transliteration, as the reference for one byte; "?" when it refuses.
std::string iconvByte(const char* from, unsigned char byte) {
    // iconv_open takes the target first: bytes of the named encoding go to MACINTOSH with
    // transliteration.
    iconv_t cd = iconv_open("MACINTOSH//TRANSLIT", from);
    char in[1] = {static_cast<char>(byte)};
    char out[16];
    char* inPtr = in;
    char* outPtr = out;
    std::size_t inLeft = 1, outLeft = sizeof out;
    // iconv returns (size_t)-1 when it cannot convert; a conversion that writes nothing counts as
    // refused too, and both give "?".
    const bool ok = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) != static_cast<std::size_t>(-1);
    iconv_close(cd);
    return ok && outPtr != out ? std::string(out, outPtr) : "?";
}

TEST(Decoder, SingleByteTablesAgreeWithTheSystemConverterForEveryByte) {
    // Transliteration follows the C.UTF-8 locale, as the decoder uses it.
    const locale_t utf8 = newlocale(LC_CTYPE_MASK, "C.UTF-8", locale_t{});
    const locale_t previous = uselocale(utf8);
    for (const auto& e : test::kPopupEncodings) {
        // Only single-byte encodings have a 256-entry table, and each byte of each is checked on
        // its own.
        if (!isSingleByte(encodingOfIndex(e.index))) continue;
        const auto& table = singleByteTable(encodingOfIndex(e.index));
        for (unsigned b = 0; b < 256; ++b) {
            EXPECT_EQ(table[b], iconvByte(e.iconvName, static_cast<unsigned char>(b)))
                << e.iconvName << " byte " << b;
        }
    }
    uselocale(previous);
    freelocale(utf8);
}

TEST(Decoder, GermanTextInEveryEncodingBecomesTheSameMacRoman) {
    const std::string text = "Müller;Straße;Größe;Äöü ÄÖÜ ß é\r\n";
    // Every encoding must decode to this one Mac OS Roman string.
    const std::string expected = test::macRoman(text);
    for (const auto& e : test::kPopupEncodings) {
        // The popup item at each index must be the one the test list expects, so index and
        // encoding stay paired.
        EXPECT_EQ(kEncodingItems[static_cast<std::size_t>(e.index)], e.item);
        // The input bytes come from the system converter's encoding of the same text, so each
        // decoder is checked against iconv's output.
        const std::string bytes = test::encodeWithIconv(text, e.iconvName);
        // Whole input, one byte and three bytes per call, so multibyte sequences and UTF-16 units
        // are split at different points.
        for (std::size_t chunk : {std::size_t{0}, std::size_t{1}, std::size_t{3}}) {
            EXPECT_EQ(decodeAll(encodingOfIndex(e.index), bytes, chunk), expected)
                << e.iconvName << " chunk " << chunk;
            EXPECT_EQ(decodeOverAll(encodingOfIndex(e.index), bytes, chunk, activeVectorPath()),
                      expected)
                << e.iconvName << " chunk " << chunk << ", over the chunk before";
        }
    }
}

TEST(Decoder, MarksByteOrderAndDamage) {
    // Each bad or cut unit still yields output and decoding goes on, as the lone-surrogate case
    // shows with "?" before the A; UTF-16 without a mark gives the same text in either byte order.
    const struct {
        const char* name;
        Encoding encoding;
        std::string bytes;
        std::string expected;
    } cases[] = {
        {"UTF-8 mark dropped", Encoding::UTF8,
         "\xEF\xBB\xBF"
         "a\xC3\xBC",
         "a\x9F"},
        {"UTF-8 mark alone", Encoding::UTF8, "\xEF\xBB\xBF", ""},
        {"UTF-8 mark kept by Latin 1", Encoding::ISOLatin1, "\xEF\xBB\xBF", test::macRoman("ï»¿")},
        {"stray Latin-1 byte in UTF-8", Encoding::UTF8, "M\xFCller", "M\x9Fller"},
        {"cut sequence at the end", Encoding::UTF8, "a\xC3", "a" + test::macRoman("Ã")},
        {"overlong encoding", Encoding::UTF8, "\xC0\xAF", test::macRoman("À¯")},
        {"encoded surrogate", Encoding::UTF8, "\xED\xA0\x80", test::macRoman("í\u00A0€")},
        {"euro sign", Encoding::UTF8, "\xE2\x82\xAC", "\xDB"},
        {"Polish letter transliterated", Encoding::UTF8,
         "\xC5\x81\xC3\xB3"
         "d\xC5\xBA",
         "L\x97"
         "dz"},
        {"CJK becomes ?", Encoding::UTF8, "\xE6\xBC\xA2", "?"},
        {"emoji becomes ?", Encoding::UTF8, "\xF0\x9F\x98\x80", "?"},
        {"UTF-16 LE mark", Encoding::UTF16,
         std::string("\xFF\xFE"
                     "A\0\xFC\0",
                     6),
         "A\x9F"},
        {"UTF-16 BE mark", Encoding::UTF16, std::string("\xFE\xFF\0A\0\xFC", 6), "A\x9F"},
        {"UTF-16 BE without mark", Encoding::UTF16, std::string("\0A\0B\0\n", 6), "AB\n"},
        {"UTF-16 LE without mark", Encoding::UTF16, std::string("A\0B\0\n\0", 6), "AB\n"},
        {"UTF-16 odd length", Encoding::UTF16, std::string("A\0B", 3), "A?"},
        {"UTF-16 lone surrogate", Encoding::UTF16,
         std::string("\x00\xD8"
                     "A\0",
                     4),
         "?A"},
        {"UTF-16 surrogate pair", Encoding::UTF16, std::string("\xFF\xFE\x3D\xD8\x00\xDE", 6), "?"},
        {"Windows byte undefined", Encoding::WindowsANSI, "\x81", "?"},
        {"NUL bytes kept", Encoding::ISOLatin1, std::string("a\0b", 3), std::string("a\0b", 3)},
    };
    for (const auto& c : cases) {
        // Whole and byte-wise, so a sequence split across calls must decode to the same output.
        for (std::size_t chunk : {std::size_t{0}, std::size_t{1}}) {
            EXPECT_EQ(decodeAll(c.encoding, c.bytes, chunk), c.expected)
                << c.name << " chunk " << chunk;
        }
    }
}

// Sequences that stop a wide path, or nearly do: letters of U+0080 to U+00FF with and without a
// Mac OS Roman byte, leads without their continuation byte, stray continuation bytes, longer
// sequences and invalid bytes.
constexpr std::string_view kUtf8Pieces[] = {
    "\xC3\xBC",          // ü
    "\xC3\x9F",          // ß
    "\xC3\x84",          // Ä
    "\xC2\xA7",          // §
    "\xC2\xA0",          // no-break space
    "\xC2\xBC",          // ¼: no single Mac OS Roman byte, "1⁄4"
    "\xC3\x9E",          // Þ: none either
    "\xC2\x85",          // a control character
    "\xC3",              // a lead alone
    "\xC3\xC3\xBC",      // a lead before a whole letter
    "\xBC",              // a stray continuation byte
    "\xC3\xBC\xBC",      // and one after a letter
    "\xC5\x81",          // Ł, transliterated
    "\xC0\xAF",          // overlong
    "\xE2\x82\xAC",      // €
    "\xE2\x82",          // € cut short
    "\xF0\x9F\x98\x80",  // an emoji
    "\xFF",
    "\r\n\"",
};

// Every path and every chunking must give what the plain path gives for the whole input.
void expectEveryPathAsPlain(std::string_view bytes, std::initializer_list<std::size_t> chunks,
                            const std::string& name) {
    // The reference is the plain path in one call; each path at each chunk size, through both
    // decode and decodeOver, must equal it.
    const std::string plain = decodeAll(Encoding::UTF8, bytes, 0, VectorPath::Plain);
    for (const VectorPath path : availableVectorPaths()) {
        for (const std::size_t chunk : chunks) {
            EXPECT_EQ(decodeAll(Encoding::UTF8, bytes, chunk, path), plain)
                << name << ", path " << vectorPathName(path) << ", chunk " << chunk;
            EXPECT_EQ(decodeOverAll(Encoding::UTF8, bytes, chunk, path), plain)
                << name << ", path " << vectorPathName(path) << ", chunk " << chunk
                << ", over the chunk before";
        }
    }
}

constexpr std::size_t kMebibyte = std::size_t{1} << 20;

TEST(Decoder, EveryPathDecodesUtf8AsThePlainPath) {
    // Each piece where a 64-byte block starts, ends or is cut, among umlauts or plain ASCII,
    // with and without a byte-order mark.
    for (const std::string_view bom : {"", "\xEF\xBB\xBF"}) {
        // Every mark, filler, piece and offset: 2 × 2 × 19 × 8 = 608 inputs.
        for (const std::string_view filler : {"ab", "\xC3\xA4"}) {
            for (const std::string_view piece : kUtf8Pieces) {
                // Offsets just before, at and after the block ends at 64 and 128.
                for (const std::size_t at : {0, 1, 62, 63, 64, 65, 127, 128}) {
                    std::string bytes(bom);
                    // An odd offset adds one 'x' so two-byte fillers reach it exactly: 63 gives
                    // 'x' and 31 fillers, 63 bytes before the piece, plus 3 with a mark.
                    if (at % 2 == 1) bytes += 'x';
                    for (std::size_t k = 0; k < at / 2; ++k) bytes += filler;
                    bytes += piece;
                    while (bytes.size() < 200) bytes += filler;
                    expectEveryPathAsPlain(bytes, {0, 1, 7, 64, 65, kMebibyte},
                                           "piece " + std::to_string(&piece - kUtf8Pieces) +
                                               " at " + std::to_string(at));
                }
            }
        }
    }
}

TEST(Decoder, EveryPathDecodesRandomUtf8AsThePlainPath) {
    // Mostly ASCII and umlauts, as address files are, with the other pieces now and then.
    std::mt19937 random(8);
    const auto text = [&](std::size_t pieces) {
        // One text in four starts with a byte-order mark.
        std::string bytes = random() % 4 == 0 ? "\xEF\xBB\xBF" : "";
        while (pieces-- > 0) {
            // Below 40 a draw gives draw % 9 copies of one letter, none for multiples of 9; from
            // 40 to 55 one of the first three pieces; above that any piece.
            const auto draw = random() % 64;
            if (draw < 40) {
                bytes.append(draw % 9, static_cast<char>('a' + draw % 26));
            } else if (draw < 56) {
                bytes += kUtf8Pieces[draw % 3];
            } else {
                bytes += kUtf8Pieces[random() % std::size(kUtf8Pieces)];
            }
        }
        return bytes;
    };
    for (int round = 0; round < 40; ++round) {
        // 40 texts of 600 pieces, each at chunk sizes around the 64-byte block.
        expectEveryPathAsPlain(text(600), {0, 1, 7, 64, 65}, "round " + std::to_string(round));
    }
    // Blocks of the reader's size.
    expectEveryPathAsPlain(text(500'000), {kMebibyte, 65}, "large");
}

TEST(Decoder, LookAlikesNeverBecomeTheSeparatorTabOrQuote) {
    const struct {
        const char* name;
        Encoding encoding;
        std::string bytes;
        std::string separator;  // Mac OS Roman
        bool csv;
        std::string expected;
    } cases[] = {
        {"broken bar beside its separator", Encoding::ISOLatin1,
         "A\xA6"
         "B|C",
         "|", false, "A?B|C"},
        {"broken bar under another separator", Encoding::ISOLatin1,
         "A\xA6"
         "B",
         ";", false, "A|B"},
        {"broken bar in Windows text", Encoding::WindowsANSI,
         "A\xA6"
         "B",
         "|", false, "A?B"},
        {"broken bar in UTF-8", Encoding::UTF8,
         "A\xC2\xA6"
         "B",
         "|", false, "A?B"},
        {"stray Windows byte in UTF-8", Encoding::UTF8,
         "A\xA6"
         "B",
         "|", false, "A?B"},
        {"Greek question mark", Encoding::UTF8,
         "A\xCD\xBE"
         "B",
         ";", false, "A?B"},
        {"fullwidth semicolon", Encoding::UTF8,
         "A\xEF\xBC\x9B"
         "B",
         ";", false, "A?B"},
        {"fullwidth semicolon, other separator", Encoding::UTF8,
         "A\xEF\xBC\x9B"
         "B",
         ",", false, "A;B"},
        {"fullwidth semicolon in UTF-16", Encoding::UTF16, std::string("\xFF\xFE\x1B\xFF", 4), ";",
         false, "?"},
        {"a byte of a longer separator", Encoding::UTF8, "\xEF\xBC\x9B", "a;b", false, "?"},
        {"fullwidth quote with CSV", Encoding::UTF8,
         "\xEF\xBC\x82"
         "x",
         ";", true, "?x"},
        {"fullwidth quote without CSV", Encoding::UTF8,
         "\xEF\xBC\x82"
         "x",
         ";", false, "\"x"},
        {"reversed quote with CSV", Encoding::UTF8, "\xE2\x80\x9F", ";", true, "?"},
        {"a file's own quote stays", Encoding::UTF8, "\"a\"", ";", true, "\"a\""},
        {"a file's own separator stays", Encoding::ISOLatin1, "a|b", "|", false, "a|b"},
        {"Tab as separator", Encoding::UTF8, "a\tb", "\t", false, "a\tb"},
        {"apple logo", Encoding::UTF8, "\xEF\xA3\xBF", ";", false, "\xF0"},
    };
    for (const auto& c : cases) {
        // The decoder turns a character that would decode to the separator or, with CSV, the quote
        // into "?", while the file's own bytes pass: under "|" the broken-bar case gives "A?B|C",
        // under ";" the same byte gives "A|B".
        const StructureBytes structure(c.separator, c.csv);
        for (const VectorPath path : availableVectorPaths()) {
            for (const std::size_t chunk : {std::size_t{0}, std::size_t{1}}) {
                // The assertion below carries no message, so the trace names case, path and
                // chunking.
                SCOPED_TRACE(std::string(c.name) + ", path " +
                             std::to_string(static_cast<int>(path)) + ", chunk " +
                             std::to_string(chunk));
                Decoder decoder(c.encoding, path, structure);
                std::string out;
                const std::size_t step = chunk == 0 ? c.bytes.size() + 1 : chunk;
                for (std::size_t i = 0; i < c.bytes.size(); i += step) {
                    decoder.decode(std::string_view(c.bytes).substr(i, step), out);
                }
                decoder.finish(out);
                EXPECT_EQ(out, c.expected);
            }
        }
    }
    // A run of 64 letters and more takes the wide path, where there is one.
    const std::string wide = std::string(70, 'a') + "\xC2\xA6" + std::string(70, 'a');
    Decoder decoder(Encoding::UTF8, activeVectorPath(), StructureBytes("|", false));
    std::string out;
    decoder.decode(wide, out);
    decoder.finish(out);
    // 70 letters on either side exceed a 64-byte block, so the lookalike sits between wide runs.
    EXPECT_EQ(out, std::string(70, 'a') + "?" + std::string(70, 'a'));
}

TEST(Decoder, OutOfRangeIndexReadsUtf8) {
    // Indices past the list and below it both read as UTF-8; 4, within it, keeps its own encoding.
    EXPECT_EQ(encodingOfIndex(6), Encoding::UTF8);
    EXPECT_EQ(encodingOfIndex(-1), Encoding::UTF8);
    EXPECT_EQ(encodingOfIndex(4), Encoding::DOSLatin1);
}

TEST(MacRoman, RoundTripsThroughUtf8) {
    std::string all;
    // Bytes 1 to 255, NUL left out, must survive Mac OS Roman to UTF-8 and back unchanged.
    for (unsigned b = 1; b < 256; ++b) all.push_back(static_cast<char>(b));
    EXPECT_EQ(utf8ToMacRoman(macRomanToUtf8(all)), all);
    EXPECT_EQ(macRomanToUtf8("M\x9Fller"), "Müller");
}

}  // namespace
}  // namespace rezizeza
