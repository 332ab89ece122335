// SPDX-License-Identifier: GPL-3.0-or-later
#include "text/decoder.h"

#include <array>
#include <cstring>

#include "simd/kernels.h"
#include "text/byte_order_mark.h"
#include "text/mac_roman.h"
#include "text/utf8_sequence.h"

namespace rezizeza {
namespace {

constexpr std::size_t kByteOrderSample = 4096;
// Room for a block stored past the bytes decoded.
constexpr std::size_t kUtf8RunSlack = 16;

void appendWindows1252(std::uint8_t byte, std::string& out) {
    out += singleByteTable(Encoding::WindowsANSI)[byte];
}

// The Mac OS Roman byte of each two-byte sequence's character, by code point; 0 where it has
// none.
const std::array<char, 0x800>& twoByteTable() {
    static const std::array<char, 0x800> table = [] {
        std::array<char, 0x800> bytes{};
        std::string mapped;
        for (char32_t cp = 0x80; cp < bytes.size(); ++cp) {
            mapped.clear();
            appendMacRoman(cp, mapped);
            if (mapped.size() == 1) bytes[cp] = mapped[0];
        }
        return bytes;
    }();
    return table;
}

}  // namespace

Decoder::Decoder(Encoding encoding, VectorPath path) : encoding_(encoding), path_(path) {
    if (isSingleByte(encoding)) table_ = &singleByteTable(encoding);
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
        // UTF-16 without a mark needs a fair sample of text to guess its byte order from.
        const bool utf16Marked =
            input.starts_with(kUtf16LittleEndianMark) || input.starts_with(kUtf16BigEndianMark);
        const std::size_t needed =
            encoding_ == Encoding::UTF8
                ? kUtf8Mark.size()
                : (utf16Marked ? kUtf16LittleEndianMark.size() : kByteOrderSample);
        if (input.size() < needed && !final) {
            out.resize(at);
            pending_.assign(input);
            return;
        }
        started_ = true;
        if (encoding_ == Encoding::UTF8) {
            if (input.starts_with(kUtf8Mark)) input.remove_prefix(kUtf8Mark.size());
        } else if (input.starts_with(kUtf16LittleEndianMark)) {
            input.remove_prefix(kUtf16LittleEndianMark.size());
        } else if (input.starts_with(kUtf16BigEndianMark)) {
            bigEndian_ = true;
            input.remove_prefix(kUtf16BigEndianMark.size());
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
    const std::array<char, 0x800>& twoByte = twoByteTable();
    const Kernels& kernels = rezizeza::kernels(path_);
    const auto* s = reinterpret_cast<const std::uint8_t*>(bytes.data());
    const std::size_t n = bytes.size();
    // Written in place: room for what is left as bytes, which no character outgrows except a
    // transliteration, plus a block stored past the end. Bytes `out` holds already are room
    // that needs no filling.
    std::size_t used = at;
    if (out.size() < used + n + kUtf8RunSlack) out.resize(used + n + kUtf8RunSlack);
    std::string piece;
    const auto put = [&](std::size_t consumed) {
        if (piece.size() > consumed) out.resize(out.size() + piece.size() - consumed);
        std::memcpy(out.data() + used, piece.data(), piece.size());
        used += piece.size();
    };
    std::size_t i = 0;
    while (i < n) {
        const Decoded done =
            kernels.decodeUtf8Run(bytes.data() + i, n - i, out.data() + used, twoByte.data());
        i += done.read;
        used += done.written;
        if (i == n) break;
        const std::uint8_t b = s[i];
        if (b < 0x80) {
            out[used++] = static_cast<char>(b);
            ++i;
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
            appendWindows1252(b, piece);
            put(1);
            ++i;
            continue;
        }
        const std::size_t length = sequence.length;
        char32_t cp = b & (0xFF >> (length + 1));
        for (std::size_t k = 1; k < length; ++k) cp = (cp << 6) | (s[i + k] & 0x3F);
        appendMacRoman(cp, piece);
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
                appendMacRoman(0x10000 + ((char32_t{high} - 0xD800) << 10) + (unit - 0xDC00u), out);
                continue;
            }
            out.push_back('?');
        }
        if (unit >= 0xD800 && unit <= 0xDBFF) {
            highSurrogate_ = unit;
        } else if (unit >= 0xDC00 && unit <= 0xDFFF) {
            out.push_back('?');
        } else {
            appendMacRoman(unit, out);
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
