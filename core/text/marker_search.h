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

// Looks for a fixed text in lines, in time linear in the lines' length whatever the text's
// length: a long marker against long lines must not turn the search quadratic.
class MarkerSearch {
  public:
    explicit MarkerSearch(std::string_view marker, VectorPath path = activeVectorPath());

    bool empty() const { return marker_.empty(); }
    // Index of the last of `lines` that contains the marker; none for the empty marker.
    std::optional<std::size_t> lastLineIn(const LineStore& lines) const;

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
