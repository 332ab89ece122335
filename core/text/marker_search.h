// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "lines/line_store.h"
#include "simd/vector_path.h"

namespace rezizeza {

// The first and the last of some lines that contain a marker; none when no line does.
struct MarkedLines {
    std::optional<std::size_t> first;
    std::optional<std::size_t> last;
};

// Looks for a fixed text in lines, in time linear in the lines' length whatever the text's
// length: a long marker against long lines must not turn the search quadratic.
class MarkerSearch {
  public:
    explicit MarkerSearch(std::string_view marker, VectorPath path = activeVectorPath());

    bool empty() const { return marker_.empty(); }
    // Indexes of the first and the last of `lines` that contain the marker, found in one pass;
    // none for the empty marker.
    MarkedLines markedLinesIn(const LineStore& lines) const;

  private:
    // True when `line` contains the marker.
    bool foundIn(std::string_view line) const;

    std::string marker_;
    VectorPath path_;
    // For each matched length, the longest proper prefix of the marker that also ends there:
    // where a failed match resumes, so that no byte of the line is looked at twice.
    std::vector<std::size_t> resume_;
};

}  // namespace rezizeza
