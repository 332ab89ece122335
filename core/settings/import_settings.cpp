// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/import_settings.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include "lines/loaded_lines.h"

namespace rezizeza {

bool holdsLineEnd(std::string_view value) {
    return value.find_first_of("\r\n") != std::string_view::npos;
}

// Drops every CR and LF wherever it stands and joins the pieces: "a\r\nb" becomes "ab".
std::string withoutLineEnds(std::string_view value) {
    std::string kept;
    kept.reserve(value.size());
    for (const char c : value) {
        if (c != '\r' && c != '\n') kept += c;
    }
    return kept;
}

// Parses like atoi but saturates: " -12x" gives -12, while "abc" and a sign with no digits give 0.
std::int64_t spaltennummer(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ') ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
        negative = text[i] == '-';
        ++i;
    }
    // Accumulate as a negative number so that the most negative value fits too.
    constexpr std::int64_t lowest = std::numeric_limits<std::int64_t>::min();
    std::int64_t value = 0;
    bool saturated = false;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        const int digit = text[i] - '0';
        // value*10 - digit stays representable only while value is at least (lowest + digit) / 10,
        // where division toward zero rounds up. Once saturated is set, the result is the limit
        // whatever digits follow.
        if (value < (lowest + digit) / 10) {
            saturated = true;
        } else {
            value = value * 10 - digit;
        }
    }
    if (saturated) {
        return negative ? lowest : std::numeric_limits<std::int64_t>::max();
    }
    // A positive 9223372036854775808 accumulates exactly to lowest, whose negation would overflow,
    // so it maps to max.
    if (negative) return value;
    return value == lowest ? std::numeric_limits<std::int64_t>::max() : -value;
}

std::string trennzeichenAus(std::string_view text) {
    if (text == kTabGetippt) return "\t";
    return std::string(text);
}

std::string trennzeichenText(std::string_view separator) {
    if (separator == "\t") return std::string(kTabGetippt);
    return std::string(separator);
}

// " 250.6 " gives 251, while "0.4", "12px", "+", "nan" and "20000" give kStandardSpaltenbreite.
int spaltenbreiteAus(std::string_view ed_breite) {
    // Wider than any screen; a larger number is taken for a typing error.
    constexpr double kWidestColumn = 10000;
    constexpr std::string_view kBlanks = " \t\n\v\f\r";
    std::string_view text = ed_breite;
    // For an all-blank text find_first_not_of gives npos, and min clamps the cut to the whole
    // text.
    text.remove_prefix(std::min(text.size(), text.find_first_not_of(kBlanks)));
    // On an empty remainder find_last_not_of gives npos, and npos + 1 wraps to 0, so nothing is
    // cut.
    text.remove_suffix(text.size() - (text.find_last_not_of(kBlanks) + 1));
    // from_chars accepts a minus sign but not a plus, so one plus is dropped here; "++5" still
    // fails.
    if (text.starts_with('+')) text.remove_prefix(1);
    double width = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), width);
    if (text.empty() || error != std::errc{} || end != text.data() + text.size() || !(width >= 1) ||
        width > kWidestColumn) {
        return kStandardSpaltenbreite;
    }
    return static_cast<int>(std::lround(width));
}

}  // namespace rezizeza
