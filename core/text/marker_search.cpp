// SPDX-License-Identifier: GPL-3.0-or-later
#include "text/marker_search.h"

#include <cstring>

#include "simd/kernels.h"

namespace rezizeza {
namespace {

// The candidates that the kernel leaves, byte by byte; false once the budget is spent.
bool scanBytes(MarkerScan& s, std::size_t& at) {
    // Resumes byte by byte at `at`, where the kernel stopped, until the marker no longer fits.
    // Only positions whose first and last bytes both match the marker's ends are passed to
    // `candidate`. A false from `candidate` means the scan's budget is spent.
    for (; at + s.marker.size() <= s.text.size(); ++at) {
        if (s.text[at] == s.marker.front() && s.text[at + s.marker.size() - 1] == s.marker.back() &&
            !s.candidate(at)) {
            return false;
        }
    }
    return true;
}

}  // namespace

MarkerSearch::MarkerSearch(std::string_view marker, VectorPath path)
    : marker_(marker), path_(path), resume_(marker.size(), 0) {
    // Builds the resume table. `k` is the length of the prefix matched so far, and on a mismatch
    // it falls back through the table. For example, the marker "abab" gives resume_ = {0, 0, 1,
    // 2}.
    for (std::size_t i = 1, k = 0; i < marker_.size(); ++i) {
        while (k > 0 && marker_[i] != marker_[k]) k = resume_[k - 1];
        if (marker_[i] == marker_[k]) ++k;
        resume_[i] = k;
    }
}

MarkedLines MarkerSearch::markedLinesIn(const LineStore& lines) const {
    if (marker_.empty() || lines.empty()) return {};
    MarkerScan s(lines.allText(), lines.lineEnds(), marker_);
    std::size_t at = 0;
    // The kernel advances `at` and reports whether its budget held. Only when both the kernel and
    // the byte scan finish within budget are `s.first` and `s.last` the whole answer.
    const bool withinBudget = kernels(path_).scanMarker(s, at);
    if (withinBudget && scanBytes(s, at)) return {s.first, s.last};
    MarkedLines marked{s.first, s.last};
    // The fallback keeps the first and last lines already found. It then checks each line from
    // `s.line` onward with the linear `foundIn`.
    for (std::size_t i = s.line; i < lines.size(); ++i) {
        if (!foundIn(lines[i])) continue;
        if (!marked.first) marked.first = i;
        marked.last = i;
    }
    return marked;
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
            const void* first = std::memchr(text + i, marker_[0], n - i);
            if (first == nullptr) return false;
            i = static_cast<std::size_t>(static_cast<const char*>(first) - text);
        }
        // If fewer bytes remain than the marker still needs, no match can follow.
        if (n - i < m - matched) return false;
        if (text[i] == marker_[matched]) {
            ++i;
            if (++matched == m) return true;
        } else if (matched > 0) {
            // On a mismatch `i` stays put and only `matched` shrinks, so `i` never moves back.
            matched = resume_[matched - 1];
        } else {
            ++i;
        }
    }
    return false;
}

}  // namespace rezizeza
