// SPDX-License-Identifier: GPL-3.0-or-later
#include "text/mac_roman.h"

#include <iconv.h>
#include <locale.h>

#include <array>
#include <memory>
#include <unordered_map>
#include <vector>

#include "text/decoder.h"

namespace rezizeza {
namespace {

// Upper half of Mac OS Roman (0x80-0xFF), as the system's converter defines it.
constexpr std::array<char16_t, 128> kHighHalf = {
    0x00C4, 0x00C5, 0x00C7, 0x00C9, 0x00D1, 0x00D6, 0x00DC, 0x00E1, 0x00E0, 0x00E2, 0x00E4, 0x00E3,
    0x00E5, 0x00E7, 0x00E9, 0x00E8, 0x00EA, 0x00EB, 0x00ED, 0x00EC, 0x00EE, 0x00EF, 0x00F1, 0x00F3,
    0x00F2, 0x00F4, 0x00F6, 0x00F5, 0x00FA, 0x00F9, 0x00FB, 0x00FC, 0x2020, 0x00B0, 0x00A2, 0x00A3,
    0x00A7, 0x2022, 0x00B6, 0x00DF, 0x00AE, 0x00A9, 0x2122, 0x00B4, 0x00A8, 0x2260, 0x00C6, 0x00D8,
    0x221E, 0x00B1, 0x2264, 0x2265, 0x00A5, 0x00B5, 0x2202, 0x2211, 0x220F, 0x03C0, 0x222B, 0x00AA,
    0x00BA, 0x03A9, 0x00E6, 0x00F8, 0x00BF, 0x00A1, 0x00AC, 0x221A, 0x0192, 0x2248, 0x0394, 0x00AB,
    0x00BB, 0x2026, 0x00A0, 0x00C0, 0x00C3, 0x00D5, 0x0152, 0x0153, 0x2013, 0x2014, 0x201C, 0x201D,
    0x2018, 0x2019, 0x00F7, 0x25CA, 0x00FF, 0x0178, 0x2044, 0x20AC, 0x2039, 0x203A, 0xFB01, 0xFB02,
    0x2021, 0x00B7, 0x201A, 0x201E, 0x2030, 0x00C2, 0x00CA, 0x00C1, 0x00CB, 0x00C8, 0x00CD, 0x00CE,
    0x00CF, 0x00CC, 0x00D3, 0x00D4, 0xE01E, 0x00D2, 0x00DA, 0x00DB, 0x00D9, 0x0131, 0x02C6, 0x02DC,
    0x00AF, 0x02D8, 0x02D9, 0x02DA, 0x00B8, 0x02DD, 0x02DB, 0x02C7};

// Byte of every Basic Multilingual Plane character that Mac OS Roman holds; 0 means none.
const std::array<std::uint8_t, 0x10000>& encodeTable() {
    // Built once, on the first call; the 64 KiB table lives on the heap, held by the static
    // pointer.
    static const auto table = [] {
        auto t = std::make_unique<std::array<std::uint8_t, 0x10000>>();
        t->fill(0);
        // Entry 0 stays 0, since 0 marks a character with no Mac OS Roman byte.
        for (unsigned b = 1; b < 0x80; ++b) (*t)[b] = static_cast<std::uint8_t>(b);
        // Indexed by code point, so appendMacRoman finds the byte with one lookup.
        for (unsigned i = 0; i < kHighHalf.size(); ++i) {
            (*t)[kHighHalf[i]] = static_cast<std::uint8_t>(0x80 + i);
        }
        // The system converter reads 0xF0, the maker's logo, as a private character of its own;
        // other systems and fonts put the logo at U+F8FF, which is the same character.
        (*t)[0xF8FF] = 0xF0;
        return t;
    }();
    return *table;
}

// Asks the system converter for a transliteration; it knows far more letters than we would
// list by hand. The C.UTF-8 locale gives it the full transliteration tables.
std::string transliterate(char32_t codePoint) {
    // Created once; if the locale is missing, the converter runs under the thread's current
    // locale.
    static const locale_t utf8Locale = newlocale(LC_CTYPE_MASK, "C.UTF-8", locale_t{});
    // uselocale changes only the calling thread's locale and returns the one in force, which is
    // put back after the conversion.
    const locale_t previous = utf8Locale ? uselocale(utf8Locale) : locale_t{};
    // The answer whenever the converter cannot be opened, fails or writes nothing.
    std::string result = "?";
    // A fresh descriptor is opened for each call; appendMacRoman caches the results, so each code
    // point is converted once per thread.
    iconv_t cd = iconv_open("MACINTOSH//TRANSLIT", "UTF-32LE");
    if (cd != reinterpret_cast<iconv_t>(-1)) {
        // The four bytes in little-endian order, as "UTF-32LE" requires.
        char in[4] = {static_cast<char>(codePoint & 0xFF),
                      static_cast<char>((codePoint >> 8) & 0xFF),
                      static_cast<char>((codePoint >> 16) & 0xFF),
                      static_cast<char>((codePoint >> 24) & 0xFF)};
        char out[16];
        char* inPtr = in;
        char* outPtr = out;
        std::size_t inLeft = sizeof in;
        std::size_t outLeft = sizeof out;
        // A transliteration longer than the 16-byte buffer makes iconv fail, and the result stays
        // "?".
        if (iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) != static_cast<std::size_t>(-1) &&
            outPtr != out) {
            result.assign(out, outPtr);
        }
        iconv_close(cd);
    }
    if (previous) uselocale(previous);
    // A NUL or line end from the converter would change the line structure.
    for (char& c : result) {
        if (c == '\0' || c == '\n' || c == '\r') c = '?';
    }
    return result;
}

}  // namespace

// Tab is a structure byte in every set.
StructureBytes::StructureBytes() { bytes_.set(static_cast<unsigned char>('\t')); }

StructureBytes::StructureBytes(std::string_view separator, bool quotesRespected)
    : StructureBytes() {
    // Every byte of a multi-byte separator counts on its own.
    for (const char c : separator) bytes_.set(static_cast<unsigned char>(c));
    if (quotesRespected) bytes_.set(static_cast<unsigned char>('"'));
}

bool StructureBytes::holdsAnyOf(std::string_view text) const {
    for (const char c : text) {
        if (bytes_.test(static_cast<unsigned char>(c))) return true;
    }
    return false;
}

char32_t macRomanToUnicode(std::uint8_t byte) {
    return byte < 0x80 ? char32_t{byte} : char32_t{kHighHalf[byte - 0x80u]};
}

void appendMacRoman(char32_t codePoint, std::string& out, const StructureBytes& structure) {
    // ASCII passes through unchanged, NUL and line ends included.
    if (codePoint < 0x80) {
        out.push_back(static_cast<char>(codePoint));
        return;
    }
    // Code points above the Basic Multilingual Plane skip the table and go straight to
    // transliteration.
    if (codePoint < 0x10000) {
        const std::uint8_t byte = encodeTable()[codePoint];
        if (byte != 0) {
            out.push_back(static_cast<char>(byte));
            return;
        }
    }
    // One cache per thread, so lookups need no lock; it grows with each distinct code point not in
    // the table.
    thread_local std::unordered_map<char32_t, std::string> cache;
    auto it = cache.find(codePoint);
    if (it == cache.end()) it = cache.emplace(codePoint, transliterate(codePoint)).first;
    // A transliteration that holds a Tab, a separator byte or a respected quote would change how
    // the line is cut, so the whole of it becomes one "?"; bytes found in the table are not
    // checked.
    if (structure.holdsAnyOf(it->second)) {
        out.push_back('?');
    } else {
        out += it->second;
    }
}

std::string utf8ToMacRoman(std::string_view utf8) {
    std::string out;
    Decoder decoder(Encoding::UTF8);
    decoder.decode(utf8, out);
    // finish flushes a sequence cut off at the end of the input, which then decodes as invalid
    // bytes.
    decoder.finish(out);
    return out;
}

std::string macRomanToUtf8(std::string_view macRoman) {
    std::string out;
    // A lower bound: each Mac OS Roman byte becomes one to three UTF-8 bytes.
    out.reserve(macRoman.size());
    for (const char c : macRoman) {
        const char32_t u = macRomanToUnicode(static_cast<std::uint8_t>(c));
        if (u < 0x80) {
            out.push_back(static_cast<char>(u));
        } else if (u < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (u >> 6)));
            out.push_back(static_cast<char>(0x80 | (u & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xE0 | (u >> 12)));
            out.push_back(static_cast<char>(0x80 | ((u >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (u & 0x3F)));
        }
    }
    return out;
}

}  // namespace rezizeza
