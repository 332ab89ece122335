// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <memory>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

namespace rezizeza {

// The lines of a file in Mac OS Roman, held in one block so that a million lines cost two
// allocations rather than a million.
class LineStore {
  public:
    LineStore() = default;
    LineStore(LineStore&& other) noexcept
        : text_(std::move(other.text_)),
          capacity_(std::exchange(other.capacity_, 0)),
          ends_(std::move(other.ends_)) {}
    LineStore& operator=(LineStore&& other) noexcept {
        text_ = std::move(other.text_);
        capacity_ = std::exchange(other.capacity_, 0);
        ends_ = std::move(other.ends_);
        return *this;
    }

    std::size_t size() const { return ends_.size(); }
    bool empty() const { return ends_.empty(); }
    std::string_view operator[](std::size_t i) const {
        const std::size_t begin = i == 0 ? 0 : ends_[i - 1];
        return {text_.get() + begin, ends_[i] - begin};
    }

    // All lines back to back, without anything between them.
    std::string_view allText() const { return {text_.get(), ends_.empty() ? 0 : ends_.back()}; }
    // Index of the line that holds byte `offset` of allText().
    std::size_t lineAt(std::size_t offset) const {
        return static_cast<std::size_t>(std::upper_bound(ends_.begin(), ends_.end(), offset) -
                                        ends_.begin());
    }
    std::size_t lineEnd(std::size_t i) const { return ends_[i]; }
    // Where each line ends in allText().
    std::span<const std::size_t> lineEnds() const { return ends_; }

    // Gives the memory back.
    void release() {
        text_.reset();
        capacity_ = 0;
        std::vector<std::size_t>().swap(ends_);
    }
    // At least `bytes` bytes of text to write the lines into; what was written before stays,
    // the rest is not initialised. A line is the part after the previous line's end.
    char* room(std::size_t bytes) { return bytes <= capacity_ ? text_.get() : grow(bytes); }
    // Closes the current line at `end`; text past the last line's end is not yet a line.
    void endLine(std::size_t end) { ends_.push_back(end); }
    std::size_t currentLineStart() const { return ends_.empty() ? 0 : ends_.back(); }
    // Forgets the lines; their memory is written over by the next ones.
    void forgetLines() { ends_.clear(); }
    void append(std::string_view line) {
        const std::size_t start = currentLineStart();
        std::copy(line.begin(), line.end(), room(start + line.size()) + start);
        endLine(start + line.size());
    }

  private:
    struct Free {
        void operator()(char* text) const { std::free(text); }
    };
    char* grow(std::size_t bytes);

    // malloc'd rather than new'd: realloc moves a large block by remapping its pages.
    std::unique_ptr<char, Free> text_;
    std::size_t capacity_ = 0;
    std::vector<std::size_t> ends_;
};

}  // namespace rezizeza
