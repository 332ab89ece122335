// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/import_settings.h"

#include <limits>

namespace rezizeza {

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
        if (value < (lowest + digit) / 10) {
            saturated = true;
        } else {
            value = value * 10 - digit;
        }
    }
    if (saturated) {
        return negative ? lowest : std::numeric_limits<std::int64_t>::max();
    }
    if (negative) return value;
    return value == lowest ? std::numeric_limits<std::int64_t>::max() : -value;
}

std::string trennzeichenAus(std::string_view text) {
    if (text == "\\t") return "\t";
    return std::string(text);
}

}  // namespace rezizeza
