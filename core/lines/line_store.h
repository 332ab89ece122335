// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace rezizeza {

// The lines of a file in Mac OS Roman, held in one block so that a million lines cost two
// allocations rather than a million.
class LineStore {
  public:
    std::size_t size() const { return ends_.size(); }
    bool empty() const { return ends_.empty(); }
    std::string_view operator[](std::size_t i) const {
        const std::size_t begin = i == 0 ? 0 : ends_[i - 1];
        return std::string_view(text_).substr(begin, ends_[i] - begin);
    }

    // All lines back to back, without anything between them.
    std::string_view allText() const {
        return std::string_view(text_).substr(0, ends_.empty() ? 0 : ends_.back());
    }
    // Index of the line that holds byte `offset` of allText().
    std::size_t lineAt(std::size_t offset) const {
        return static_cast<std::size_t>(std::upper_bound(ends_.begin(), ends_.end(), offset) -
                                        ends_.begin());
    }
    std::size_t lineEnd(std::size_t i) const { return ends_[i]; }

    void reserveBytes(std::size_t bytes) { text_.reserve(bytes); }
    // Gives the memory back; assigning an empty store would keep the text's capacity.
    void release() {
        std::string().swap(text_);
        std::vector<std::size_t>().swap(ends_);
    }
    // The text being built; a line is the part after the previous line's end.
    std::string& text() { return text_; }
    // Closes the current line at `end`; text() past the last line's end is not yet a line.
    void endLine(std::size_t end) { ends_.push_back(end); }
    std::size_t currentLineStart() const { return ends_.empty() ? 0 : ends_.back(); }
    void append(std::string_view line) {
        text_ += line;
        endLine(text_.size());
    }

  private:
    std::string text_;
    std::vector<std::size_t> ends_;
};

}  // namespace rezizeza
