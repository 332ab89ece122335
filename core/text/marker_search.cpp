// SPDX-License-Identifier: GPL-3.0-or-later
#include "text/marker_search.h"

#include <bit>
#include <cstring>

#include "text/byte_block.h"
#include "text/wide_blocks.h"

namespace rezizeza {
namespace {

// The lines' text is searched as a whole, a block at a time, for places where the marker's
// first and last bytes both stand; each such candidate is then compared in full and must lie
// within one line. Comparing candidates in full could take quadratic time on text made for it,
// so the comparisons have a budget; once it is spent, the lines left are searched one by one.
struct WholeTextSearch {
    WholeTextSearch(const LineStore& searched, std::string_view wanted)
        : lines(searched), marker(wanted) {}

    const LineStore& lines;
    std::string_view marker;
    std::string_view text = lines.allText();
    std::size_t budget = 4 * text.size() + 4096;  // bytes compared in full
    std::size_t line = 0;                         // the line of the candidate looked at last
    std::size_t settled = 0;  // candidates before this need no look: their line is decided
    MarkedLines marked;

    // Looks at a candidate at `at`; false once the budget is spent.
    bool candidate(std::size_t at) {
        if (at < settled) return true;
        while (lines.lineEnd(line) <= at) ++line;
        const std::size_t end = lines.lineEnd(line);
        if (end - at >= marker.size()) {
            if (budget < marker.size()) return false;
            budget -= marker.size();
            if (std::memcmp(text.data() + at, marker.data(), marker.size()) != 0) return true;
            if (!marked.first) marked.first = line;
            marked.last = line;
        }
        // A match found, or none left that would fit before the line ends.
        settled = end;
        return true;
    }

    template <class Block>
    [[gnu::always_inline]] inline bool blocks(std::size_t& at) {
        const std::size_t reach = marker.size() - 1;
        for (; at + reach + Block::kSize <= text.size(); at += Block::kSize) {
            auto hits = Block(text.data() + at).equal(marker.front()) &
                        Block(text.data() + at + reach).equal(marker.back());
            for (; hits; hits &= hits - 1) {
                if (!candidate(at + static_cast<std::size_t>(std::countr_zero(hits)))) {
                    return false;
                }
            }
            // Skip the rest of a line already decided.
            if (settled > at + Block::kSize) at = settled - Block::kSize;
        }
        return true;
    }

    bool bytes(std::size_t& at) {
        for (; at + marker.size() <= text.size(); ++at) {
            if (text[at] == marker.front() && text[at + marker.size() - 1] == marker.back() &&
                !candidate(at)) {
                return false;
            }
        }
        return true;
    }
};

#if defined(__SSE2__)
REZIZEZA_AVX2 bool searchAvx2(WholeTextSearch& s, std::size_t& at) {
    return s.blocks<Avx2Block>(at) && s.blocks<ByteBlock>(at);
}
REZIZEZA_AVX512 bool searchAvx512(WholeTextSearch& s, std::size_t& at) {
    return s.blocks<Avx512Block>(at) && s.blocks<ByteBlock>(at);
}
#endif

}  // namespace

MarkerSearch::MarkerSearch(std::string_view marker, VectorPath path)
    : marker_(marker), path_(path), resume_(marker.size(), 0) {
    for (std::size_t i = 1, k = 0; i < marker_.size(); ++i) {
        while (k > 0 && marker_[i] != marker_[k]) k = resume_[k - 1];
        if (marker_[i] == marker_[k]) ++k;
        resume_[i] = k;
    }
}

MarkedLines MarkerSearch::markedLinesIn(const LineStore& lines) const {
    if (marker_.empty() || lines.empty()) return {};
    WholeTextSearch s(lines, marker_);
    std::size_t at = 0;
    bool withinBudget = true;
    switch (path_) {
        case VectorPath::Plain:
            break;
        case VectorPath::Baseline:
            withinBudget = s.blocks<ByteBlock>(at);
            break;
#if defined(__SSE2__)
        case VectorPath::Avx2:
            withinBudget = searchAvx2(s, at);
            break;
        case VectorPath::Avx512:
            withinBudget = searchAvx512(s, at);
            break;
#else
        case VectorPath::Avx2:
        case VectorPath::Avx512:
            break;
#endif
    }
    if (withinBudget && s.bytes(at)) return s.marked;
    for (std::size_t i = s.line; i < lines.size(); ++i) {
        if (!foundIn(lines[i])) continue;
        if (!s.marked.first) s.marked.first = i;
        s.marked.last = i;
    }
    return s.marked;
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
