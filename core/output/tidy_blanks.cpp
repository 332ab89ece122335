// SPDX-License-Identifier: GPL-3.0-or-later
#include "output/tidy_blanks.h"

namespace rezizeza {
namespace {

bool isBlank(char c) { return c == ' ' || c == '\t'; }

bool isTidy(std::string_view value) {
    if (!value.empty() && (isBlank(value.front()) || isBlank(value.back()))) return false;
    // The last byte is no blank, so a blank always has a byte after it.
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (value[i] == '\t' || (value[i] == ' ' && value[i + 1] == ' ')) return false;
    }
    return true;
}

}  // namespace

std::string_view tidyBlanks(std::string_view value, std::string& room) {
    if (isTidy(value)) return value;
    room.clear();
    bool blankBefore = false;
    for (const char c : value) {
        if (isBlank(c)) {
            blankBefore = true;
            continue;
        }
        if (blankBefore && !room.empty()) room += ' ';
        blankBefore = false;
        room += c;
    }
    return room;
}

}  // namespace rezizeza
