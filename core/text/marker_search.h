// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace rezizeza {

// Looks for a fixed text in lines, in time linear in a line's length whatever the text's
// length: a long marker against long lines must not turn the search quadratic.
class MarkerSearch {
  public:
    explicit MarkerSearch(std::string_view marker);

    bool empty() const { return marker_.empty(); }
    // True when `line` contains the marker; never for the empty marker.
    bool foundIn(std::string_view line) const;

  private:
    std::string marker_;
    // For each matched length, the longest proper prefix of the marker that also ends there:
    // where a failed match resumes, so that no byte of the line is looked at twice.
    std::vector<std::size_t> resume_;
};

}  // namespace rezizeza
