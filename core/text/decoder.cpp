// SPDX-License-Identifier: GPL-3.0-or-later
#include "text/decoder.h"

#include <array>
#include <bit>
#include <cstring>
#include <memory>

#include "text/byte_block.h"
#include "text/mac_roman.h"
#include "text/utf8_sequence.h"
#include "text/wide_blocks.h"

namespace rezizeza {
namespace {

constexpr std::size_t kByteOrderSample = 4096;

// Upper halves (0x80-0xFF) of the two code pages; 0 marks a byte the code page leaves undefined.
constexpr std::array<char16_t, 128> kCp850 = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF,
    0x00EE, 0x00EC, 0x00C4, 0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,
    0x00FF, 0x00D6, 0x00DC, 0x00F8, 0x00A3, 0x00D8, 0x00D7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA,
    0x00F1, 0x00D1, 0x00AA, 0x00BA, 0x00BF, 0x00AE, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x00C1, 0x00C2, 0x00C0, 0x00A9, 0x2563, 0x2551, 0x2557,
    0x255D, 0x00A2, 0x00A5, 0x2510, 0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x00E3, 0x00C3,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x00A4, 0x00F0, 0x00D0, 0x00CA, 0x00CB,
    0x00C8, 0x0131, 0x00CD, 0x00CE, 0x00CF, 0x2518, 0x250C, 0x2588, 0x2584, 0x00A6, 0x00CC, 0x2580,
    0x00D3, 0x00DF, 0x00D4, 0x00D2, 0x00F5, 0x00D5, 0x00B5, 0x00FE, 0x00DE, 0x00DA, 0x00DB, 0x00D9,
    0x00FD, 0x00DD, 0x00AF, 0x00B4, 0x00AD, 0x00B1, 0x2017, 0x00BE, 0x00B6, 0x00A7, 0x00F7, 0x00B8,
    0x00B0, 0x00A8, 0x00B7, 0x00B9, 0x00B3, 0x00B2, 0x25A0, 0x00A0};

constexpr std::array<char16_t, 128> kCp1252 = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};
// Bytes 0xA0-0xFF of Windows-1252 are those of ISO 8859-1 and are filled in below.

char32_t unicodeOf(Encoding encoding, std::uint8_t byte) {
    if (byte < 0x80) return byte;
    switch (encoding) {
        case Encoding::DOSLatin1:
            return kCp850[byte - 0x80u];
        case Encoding::WindowsANSI:
            return byte >= 0xA0 ? char32_t{byte} : char32_t{kCp1252[byte - 0x80u]};
        case Encoding::MacRoman:
            return macRomanToUnicode(byte);
        default:
            return byte;
    }
}

std::array<std::string, 256> buildTable(Encoding encoding,
                                        const StructureBytes& structure = StructureBytes()) {
    std::array<std::string, 256> table;
    for (unsigned b = 0; b < 256; ++b) {
        const char32_t u = unicodeOf(encoding, static_cast<std::uint8_t>(b));
        if (b != 0 && u == 0) {
            table[b] = "?";
        } else {
            appendMacRoman(u, table[b], structure);
        }
    }
    return table;
}

void appendWindows1252(std::uint8_t byte, std::string& out, const StructureBytes& structure) {
    const char32_t u = unicodeOf(Encoding::WindowsANSI, byte);
    if (u == 0) {
        out.push_back('?');
    } else {
        appendMacRoman(u, out, structure);
    }
}

// The Mac OS Roman byte of each two-byte sequence's character, by code point; 0 where it has
// none.
std::array<char, 0x800> buildTwoByteTable(const StructureBytes& structure = StructureBytes()) {
    std::array<char, 0x800> bytes{};
    std::string mapped;
    for (char32_t cp = 0x80; cp < bytes.size(); ++cp) {
        mapped.clear();
        appendMacRoman(cp, mapped, structure);
        if (mapped.size() == 1) bytes[cp] = mapped[0];
    }
    return bytes;
}

const std::array<char, 0x800>& twoByteTable() {
    static const std::array<char, 0x800> table = buildTwoByteTable();
    return table;
}

#if defined(__SSE2__)
struct Decoded {
    std::size_t read, written;
};

// Decodes UTF-8 64 bytes at a time while they are ASCII or two-byte characters of U+0080 to
// U+00FF that have a Mac OS Roman byte, the letters of Western European text. Stops before
// any other byte, which the byte loop then takes, and when fewer than 64 bytes are left.
// Stores whole blocks, but never past `size` bytes from `out`: it writes no more than it reads.
REZIZEZA_AVX512 Decoded decodeLatinBlocks(const char* in, std::size_t size, char* out,
                                          const std::array<char, 0x800>& twoByte) {
    using Mask = std::uint64_t;
    constexpr std::size_t kBlock = 64;
    // A lead 0xC2 or 0xC3 and its continuation byte 10xxxxxx give the code point
    // 0x80 + ((lead & 1) << 6 | (cont & 0x3F)): with the lead's bit in the continuation
    // byte's bit 6, its low seven bits pick the Mac OS Roman byte from these two halves.
    const __m512i fromC2 = _mm512_loadu_si512(twoByte.data() + 0x80);
    const __m512i fromC3 = _mm512_loadu_si512(twoByte.data() + 0xC0);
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
#endif

}  // namespace

Encoding encodingOfIndex(std::int64_t index) {
    if (index < 0 || index > 5) return Encoding::UTF8;
    return static_cast<Encoding>(index);
}

const std::array<std::string, 256>& singleByteTable(Encoding encoding) {
    // Each table is built when first asked for: a conversion needs one of them.
    switch (encoding) {
        case Encoding::MacRoman: {
            static const std::array<std::string, 256> macRoman = buildTable(Encoding::MacRoman);
            return macRoman;
        }
        case Encoding::DOSLatin1: {
            static const std::array<std::string, 256> dosLatin1 = buildTable(Encoding::DOSLatin1);
            return dosLatin1;
        }
        case Encoding::WindowsANSI: {
            static const std::array<std::string, 256> windowsAnsi =
                buildTable(Encoding::WindowsANSI);
            return windowsAnsi;
        }
        default: {
            static const std::array<std::string, 256> isoLatin1 = buildTable(Encoding::ISOLatin1);
            return isoLatin1;
        }
    }
}

bool isSingleByte(Encoding encoding) {
    return encoding != Encoding::UTF8 && encoding != Encoding::UTF16;
}

struct Decoder::GuardedTables {
    std::array<std::string, 256> singleByte;
    std::array<char, 0x800> twoByte;
};

Decoder::Decoder(Encoding encoding, VectorPath path, const StructureBytes& structure)
    : encoding_(encoding), path_(path), structure_(structure), twoByte_(&twoByteTable()) {
    // The shared tables guard Tab alone; a separator or quote needs tables of this read's own.
    if (structure != StructureBytes()) {
        auto tables = std::make_shared<GuardedTables>();
        if (isSingleByte(encoding)) tables->singleByte = buildTable(encoding, structure);
        tables->twoByte = buildTwoByteTable(structure);
        twoByte_ = &tables->twoByte;
        guarded_ = std::move(tables);
    }
    if (isSingleByte(encoding)) {
        table_ = guarded_ ? &guarded_->singleByte : &singleByteTable(encoding);
    }
}

void Decoder::decode(std::string_view bytes, std::string& out) {
    decodeFrom(bytes, out, out.size());
}

void Decoder::decodeOver(std::string_view bytes, std::string& out) { decodeFrom(bytes, out, 0); }

void Decoder::finish(std::string& out) {
    if (!table_) decodeBuffered({}, true, out, out.size());
}

void Decoder::decodeFrom(std::string_view bytes, std::string& out, std::size_t at) {
    if (table_) {
        out.resize(at);
        decodeSingleByte(bytes, out);
    } else {
        decodeBuffered(bytes, false, out, at);
    }
}

void Decoder::decodeSingleByte(std::string_view bytes, std::string& out) const {
    for (const char c : bytes) {
        const std::string& mapped = (*table_)[static_cast<std::uint8_t>(c)];
        if (mapped.size() == 1) {
            out.push_back(mapped[0]);
        } else {
            out += mapped;
        }
    }
}

void Decoder::decodeBuffered(std::string_view bytes, bool final, std::string& out, std::size_t at) {
    // A sequence cut at the previous block boundary is completed with the new bytes.
    std::string joined;
    std::string_view input = bytes;
    if (!pending_.empty()) {
        joined = pending_;
        joined += bytes;
        input = joined;
        pending_.clear();
    }
    if (!started_) {
        const std::string_view bom = encoding_ == Encoding::UTF8 ? "\xEF\xBB\xBF" : "";
        // UTF-16 without a mark needs a fair sample of text to guess its byte order from.
        const bool utf16Marked = input.starts_with("\xFF\xFE") || input.starts_with("\xFE\xFF");
        const std::size_t needed =
            encoding_ == Encoding::UTF8 ? 3 : (utf16Marked ? 2 : kByteOrderSample);
        if (input.size() < needed && !final) {
            out.resize(at);
            pending_.assign(input);
            return;
        }
        started_ = true;
        if (encoding_ == Encoding::UTF8) {
            if (input.substr(0, 3) == bom) input.remove_prefix(3);
        } else if (input.size() >= 2 && input.substr(0, 2) == "\xFF\xFE") {
            input.remove_prefix(2);
        } else if (input.size() >= 2 && input.substr(0, 2) == "\xFE\xFF") {
            bigEndian_ = true;
            input.remove_prefix(2);
        } else {
            // No mark: the side with more NUL bytes is the high byte of mostly-Latin text.
            std::size_t evenNul = 0, oddNul = 0;
            const std::size_t probe = std::min(input.size(), kByteOrderSample);
            for (std::size_t i = 0; i < probe; ++i) {
                if (input[i] == '\0') ++((i % 2 == 0) ? evenNul : oddNul);
            }
            bigEndian_ = evenNul > oddNul;
        }
    }
    std::size_t used = 0;
    if (encoding_ == Encoding::UTF8) {
        used = decodeUtf8(input, final, out, at);
    } else {
        out.resize(at);
        used = decodeUtf16(input, final, out);
    }
    pending_.assign(input.substr(used));
}

std::size_t Decoder::decodeUtf8(std::string_view bytes, bool final, std::string& out,
                                std::size_t at) {
    const std::array<char, 0x800>& twoByte = *twoByte_;
    const auto* s = reinterpret_cast<const std::uint8_t*>(bytes.data());
    const std::size_t n = bytes.size();
    // Written in place: room for what is left as bytes, which no character outgrows except a
    // transliteration, plus a block stored past the end. Bytes `out` holds already are room
    // that needs no filling.
    std::size_t used = at;
    if (out.size() < used + n + ByteBlock::kSize) out.resize(used + n + ByteBlock::kSize);
    std::string piece;
    const auto put = [&](std::size_t consumed) {
        if (piece.size() > consumed) out.resize(out.size() + piece.size() - consumed);
        std::memcpy(out.data() + used, piece.data(), piece.size());
        used += piece.size();
    };
    std::size_t i = 0;
    while (i < n) {
#if defined(__SSE2__)
        if (path_ == VectorPath::Avx512 && n - i >= 64) {
            const Decoded done =
                decodeLatinBlocks(bytes.data() + i, n - i, out.data() + used, twoByte);
            i += done.read;
            used += done.written;
            if (i == n) break;
        }
#endif
        const std::uint8_t b = s[i];
        if (b < 0x80) {
            // Runs of ASCII are copied a block at a time.
            if (path_ != VectorPath::Plain && i + ByteBlock::kSize <= n) {
                const ByteBlock block(bytes.data() + i);
                const std::uint32_t high = block.high();
                block.store(out.data() + used);
                const std::size_t run =
                    high ? static_cast<std::size_t>(std::countr_zero(high)) : ByteBlock::kSize;
                used += run;
                i += run;
            } else {
                out[used++] = static_cast<char>(b);
                ++i;
            }
            continue;
        }
        // The usual letters of Latin text: two bytes, one Mac OS Roman byte.
        if (b >= 0xC2 && b <= 0xDF && i + 1 < n && (s[i + 1] & 0xC0) == 0x80) {
            const char c = twoByte[static_cast<std::size_t>((b & 0x1F) << 6 | (s[i + 1] & 0x3F))];
            if (c != 0) {
                out[used++] = c;
                i += 2;
                continue;
            }
        }
        Utf8Sequence sequence = utf8SequenceAt(bytes, i);
        if (sequence.kind == Utf8Sequence::Kind::CutOff) {
            if (!final) break;  // the rest of the sequence is in the next block
            sequence.kind = Utf8Sequence::Kind::Invalid;
        }
        piece.clear();
        if (sequence.kind == Utf8Sequence::Kind::Invalid) {
            // A stray byte is most likely a letter of a Windows file read as UTF-8.
            appendWindows1252(b, piece, structure_);
            put(1);
            ++i;
            continue;
        }
        const std::size_t length = sequence.length;
        char32_t cp = b & (0xFF >> (length + 1));
        for (std::size_t k = 1; k < length; ++k) cp = (cp << 6) | (s[i + k] & 0x3F);
        appendMacRoman(cp, piece, structure_);
        put(length);
        i += length;
    }
    out.resize(used);
    return i;
}

std::size_t Decoder::decodeUtf16(std::string_view bytes, bool final, std::string& out) {
    const auto* s = reinterpret_cast<const std::uint8_t*>(bytes.data());
    const std::size_t n = bytes.size();
    std::size_t i = 0;
    for (; i + 1 < n; i += 2) {
        const auto unit =
            static_cast<char16_t>(bigEndian_ ? (s[i] << 8) | s[i + 1] : (s[i + 1] << 8) | s[i]);
        if (highSurrogate_) {
            const char16_t high = *highSurrogate_;
            highSurrogate_.reset();
            if (unit >= 0xDC00 && unit <= 0xDFFF) {
                appendMacRoman(0x10000 + ((char32_t{high} - 0xD800) << 10) + (unit - 0xDC00u), out,
                               structure_);
                continue;
            }
            out.push_back('?');
        }
        if (unit >= 0xD800 && unit <= 0xDBFF) {
            highSurrogate_ = unit;
        } else if (unit >= 0xDC00 && unit <= 0xDFFF) {
            out.push_back('?');
        } else {
            appendMacRoman(unit, out, structure_);
        }
    }
    if (final) {
        if (highSurrogate_) out.push_back('?');
        highSurrogate_.reset();
        if (i < n) {
            out.push_back('?');  // an odd last byte
            i = n;
        }
    }
    return i;
}

}  // namespace rezizeza
