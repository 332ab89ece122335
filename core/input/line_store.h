#pragma once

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

    void reserveBytes(std::size_t bytes) { text_.reserve(bytes); }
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
