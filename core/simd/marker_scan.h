// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstring>
#include <optional>
#include <span>
#include <string_view>

namespace rezizeza {

// The search for the last line that contains a marker, over the lines' text as a whole: a
// kernel finds the places where the marker's first and last bytes both stand, and each such
// candidate is then compared in full and must lie within one line. Comparing candidates in full
// could take quadratic time on text made for it, so the comparisons have a budget; once it is
// spent, the caller searches the lines left one by one.
struct MarkerScan {
    MarkerScan(std::string_view allText, std::span<const std::size_t> ends, std::string_view wanted)
        : text(allText), lineEnds(ends), marker(wanted) {}

    std::string_view text;                  // all lines back to back
    std::span<const std::size_t> lineEnds;  // where each line ends in `text`
    std::string_view marker;
    std::size_t budget = 4 * text.size() + 4096;  // bytes compared in full
    std::size_t line = 0;                         // the line of the candidate looked at last
    std::size_t settled = 0;           // candidates before this need no look: their line is decided
    std::optional<std::size_t> first;  // the first and the last line holding the marker
    std::optional<std::size_t> last;

    // Looks at a candidate at `at`; false once the budget is spent.
    bool candidate(std::size_t at) {
        if (at < settled) return true;
        while (lineEnds[line] <= at) ++line;
        const std::size_t end = lineEnds[line];
        if (end - at >= marker.size()) {
            if (budget < marker.size()) return false;
            budget -= marker.size();
            if (std::memcmp(text.data() + at, marker.data(), marker.size()) != 0) return true;
            if (!first) first = line;
            last = line;
        }
        // A match found, or none left that would fit before the line ends.
        settled = end;
        return true;
    }
};

}  // namespace rezizeza
