// SPDX-License-Identifier: GPL-3.0-or-later
#include "recognition/encoding_recognition.h"

#include <algorithm>
#include <array>

#include "text/byte_order_mark.h"
#include "text/decoder.h"
#include "text/mac_roman.h"
#include "text/utf8_sequence.h"

namespace rezizeza {
namespace {

constexpr auto index(Encoding e) { return static_cast<std::int64_t>(e); }

std::optional<Encoding> byteOrderMark(std::string_view bytes) {
    if (bytes.starts_with(kUtf8Mark)) return Encoding::UTF8;
    if (bytes.starts_with(kUtf16LittleEndianMark) || bytes.starts_with(kUtf16BigEndianMark)) {
        return Encoding::UTF16;
    }
    return std::nullopt;
}

// Latin text in UTF-16 has a NUL in every other byte; other files have hardly any.
bool looksLikeUtf16(std::string_view bytes) {
    const auto nul = std::count(bytes.begin(), bytes.end(), '\0');
    // At least a quarter of the bytes must be NUL: 100 bytes with 25 NULs pass, with 24 they do
    // not. Empty input never counts as UTF-16.
    return !bytes.empty() && static_cast<std::size_t>(nul) * 4 >= bytes.size();
}

bool hasNonAscii(std::string_view bytes) {
    return std::any_of(bytes.begin(), bytes.end(),
                       [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
}

bool isUtf8(std::string_view bytes, bool complete) {
    const auto* s = reinterpret_cast<const unsigned char*>(bytes.data());
    const std::size_t n = bytes.size();
    for (std::size_t i = 0; i < n;) {
        const unsigned char b = s[i];
        if (b < 0x80) {
            ++i;
            continue;
        }
        const Utf8Sequence sequence = utf8SequenceAt(bytes, i);
        // A sequence cut off ends the check: accepted when the bytes are only a sample, rejected
        // when they are the whole file.
        if (sequence.kind == Utf8Sequence::Kind::CutOff) return !complete;  // at the sample's edge
        if (sequence.kind == Utf8Sequence::Kind::Invalid) return false;
        i += sequence.length;
    }
    return true;
}

// How plausible a character is in a German export: umlauts, ß and € most, other Latin
// letters and typographic punctuation somewhat, anything else (controls, box drawing,
// symbols) not at all.
int plausibility(char32_t c) {
    switch (c) {
        case U'ä':
        case U'ö':
        case U'ü':
        case U'Ä':
        case U'Ö':
        case U'Ü':
        case U'ß':
        case U'€':
            return 3;
        case U'\u00A0':
        case U'–':
        case U'—':
        case U'‘':
        case U'’':
        case U'‚':
        case U'“':
        case U'”':
        case U'„':
        case U'…':
            return 1;
        default:
            // Other letters from U+00C0 to U+00FF score 1, except × and ÷, which sit in that range
            // but are symbols; everything else scores -2.
            return c >= 0xC0 && c <= 0xFF && c != U'×' && c != U'÷' ? 1 : -2;
    }
}

Encoding mostPlausibleSingleByte(std::string_view bytes) {
    std::array<std::size_t, 256> counts{};
    // Each byte value is counted once, so scoring an encoding below takes at most 128 table
    // lookups instead of a pass over the sample.
    for (const char c : bytes) ++counts[static_cast<unsigned char>(c)];
    // In popup order, so that a tie (as in pure ASCII) goes to the earlier item.
    Encoding best = Encoding::ISOLatin1;
    long bestScore = 0;
    bool first = true;
    for (const Encoding e :
         {Encoding::ISOLatin1, Encoding::MacRoman, Encoding::DOSLatin1, Encoding::WindowsANSI}) {
        const auto& table = singleByteTable(e);
        long score = 0;
        // Bytes below 0x80 are skipped: they read the same in all four encodings and so cannot
        // tell them apart.
        for (std::size_t b = 0x80; b < 256; ++b) {
            if (counts[b] == 0) continue;
            // A character Mac OS Roman lacks is transliterated or "?": implausible either way.
            const std::string& mapped = table[b];
            const bool kept = mapped.size() == 1 && static_cast<unsigned char>(mapped[0]) >= 0x80;
            const int each =
                kept ? plausibility(macRomanToUnicode(static_cast<std::uint8_t>(mapped[0]))) : -2;
            // For example, ten bytes read as ä (3 each) and two read as a control (-2 each) give
            // 30 - 4 = 26.
            score += each * static_cast<long>(counts[b]);
        }
        // The first encoding always sets the best, and only a strictly higher score replaces it,
        // so a sample scoring below zero everywhere still picks one.
        if (first || score > bestScore) {
            best = e;
            bestScore = score;
            first = false;
        }
    }
    return best;
}

}  // namespace

std::int64_t recogniseEncoding(std::string_view firstBytes, bool complete) {
    if (const auto marked = byteOrderMark(firstBytes)) return index(*marked);
    if (looksLikeUtf16(firstBytes)) return index(Encoding::UTF16);
    // Pure ASCII would pass as UTF-8, so it is left to the single-byte scoring, where every
    // encoding scores 0 and ISO Latin 1 wins the tie.
    if (hasNonAscii(firstBytes) && isUtf8(firstBytes, complete)) return index(Encoding::UTF8);
    return index(mostPlausibleSingleByte(firstBytes));
}

std::optional<std::int64_t> encodingMisfit(std::string_view firstBytes, bool complete,
                                           std::int64_t chosen) {
    const Encoding encoding = encodingOfIndex(chosen);
    const auto marked = byteOrderMark(firstBytes);
    // Without a mark, UTF-16 is a misfit only when no NUL appears at all and UTF-8 only when the
    // bytes are invalid; a single-byte choice without a mark is never flagged.
    const bool misfit = (marked && *marked != encoding) ||
                        (!marked && encoding == Encoding::UTF16 &&
                         firstBytes.find('\0') == std::string_view::npos) ||
                        (!marked && encoding == Encoding::UTF8 && !isUtf8(firstBytes, complete));
    if (!misfit) return std::nullopt;
    // The suggestion is whatever full recognition picks from the same bytes.
    return recogniseEncoding(firstBytes, complete);
}

}  // namespace rezizeza
