// SPDX-License-Identifier: GPL-3.0-or-later
#include "text/marker_search.h"

#include <bit>

#include "text/byte_block.h"

namespace rezizeza {
namespace {

// The first place from `i` on where a marker of `m` bytes could begin: its first and last byte
// are in place, 16 places at a time. `n` when there is none. Most lines have no such place, and
// a letter that merely begins the marker no longer stops the search.
std::size_t nextCandidate(const char* text, std::size_t i, std::size_t n, std::string_view marker) {
    const std::size_t m = marker.size();
    const char first = marker.front();
    const char last = marker.back();
    for (; i + m - 1 + ByteBlock::kSize <= n; i += ByteBlock::kSize) {
        const ByteBlock::Mask both =
            ByteBlock(text + i).equal(first) & ByteBlock(text + i + m - 1).equal(last);
        if (both) return i + static_cast<std::size_t>(std::countr_zero(both));
    }
    for (; i + m <= n; ++i) {
        if (text[i] == first && text[i + m - 1] == last) return i;
    }
    return n;
}

}  // namespace

MarkerSearch::MarkerSearch(std::string_view marker) : marker_(marker), resume_(marker.size(), 0) {
    for (std::size_t i = 1, k = 0; i < marker_.size(); ++i) {
        while (k > 0 && marker_[i] != marker_[k]) k = resume_[k - 1];
        if (marker_[i] == marker_[k]) ++k;
        resume_[i] = k;
    }
}

bool MarkerSearch::foundIn(std::string_view line) const {
    const std::size_t m = marker_.size();
    if (m == 0 || line.size() < m) return false;
    const char* const text = line.data();
    const std::size_t n = line.size();
    std::size_t matched = 0;
    for (std::size_t i = 0; i < n;) {
        if (matched == 0) {
            // Nothing matched yet: skip to the next place the marker could begin.
            i = nextCandidate(text, i, n, marker_);
            if (i == n) return false;
        }
        if (n - i < m - matched) return false;
        if (text[i] == marker_[matched]) {
            ++i;
            if (++matched == m) return true;
        } else if (matched > 0) {
            matched = resume_[matched - 1];
        } else {
            ++i;
        }
    }
    return false;
}

}  // namespace rezizeza
