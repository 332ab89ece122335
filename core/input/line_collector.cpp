// SPDX-License-Identifier: GPL-3.0-or-later
#include "input/line_collector.h"

#include <algorithm>
#include <utility>

#include "simd/byte_block.h"
#include "text/csv_fields.h"
#include "text/fields.h"

namespace rezizeza {

LineCollector::LineCollector(std::string separator, Quotes quotes, std::size_t expectedBytes,
                             VectorPath path)
    : separator_(std::move(separator)), quotes_(quotes), path_(path) {
    // The single-byte pass keeps room for two blocks past its last byte; without it a file
    // with few line ends and quotes would grow the store to twice its size at the end.
    makeRoom(expectedBytes + 2 * kWidestBlock);
    // Quoted separators do not count, so quote-aware counting waits for the whole line.
    if (separator_.size() == 1 && quotes_ == Quotes::Deleted) {
        const char s = separator_[0];
        if (s != ' ' && s != '\t' && s != '"' && !isLineEnd(s)) {
            countedSeparator_ = static_cast<unsigned char>(s);
        }
    }
}

void LineCollector::makeRoom(std::size_t bytes) { text_ = lines_.room(used_ + bytes); }

void LineCollector::add(std::string_view text) {
    // Decoded text is Mac OS Roman already: every byte stands for itself.
    static const std::array<std::string, 256> itself = [] {
        std::array<std::string, 256> table;
        for (std::size_t b = 0; b < table.size(); ++b) table[b].assign(1, static_cast<char>(b));
        return table;
    }();
    addSingleByte(text, itself);
}

void LineCollector::put(char c) {
    if (afterCarriageReturn_) {
        afterCarriageReturn_ = false;
        if (c == '\n') return;
    }
    if (isLineEnd(c)) {
        endLine();
        afterCarriageReturn_ = c == '\r';
        return;
    }
    lineHasBytes_ = true;
    // Trailing white space goes before quotes are deleted, so a quote protects the
    // blanks in front of it.
    if (c == '"' && quotes_ == Quotes::Deleted) {
        keep_ = used_;
        return;
    }
    text_[used_++] = c;
    if (c != ' ' && c != '\t') keep_ = used_;
    if (static_cast<unsigned char>(c) == countedSeparator_) ++separators_;
}

void LineCollector::putDecoded(std::string_view mapped, std::size_t bytesLeft) {
    makeRoom(mapped.size() + bytesLeft);
    for (const char c : mapped) put(c);
}

void LineCollector::finish() {
    // At least one line, and no empty line after a final line end.
    if (lineHasBytes_ || !anyLineEnded_) endLine();
}

void LineCollector::endLine() {
    used_ = keep_;
    const std::size_t start = lines_.currentLineStart();
    const std::string_view line = std::string_view(text_ + start, used_ - start);
    std::int64_t count = 0;
    if (countedSeparator_ >= 0) {
        count = separators_ > 0 ? separators_ + 1 : 0;
    } else if (quotes_ == Quotes::Csv) {
        count = csvFieldCount(line, separator_);
        if (count == 1) count = 0;  // no separator outside quotes
    } else if (containsSeparator(line, separator_)) {
        count = fieldCount(line, separator_);
    }
    if (count > columnCount_) columnCount_ = count;
    lines_.endLine(used_);
    anyLineEnded_ = true;
    keep_ = used_;
    separators_ = 0;
    lineHasBytes_ = false;
}

void LineCollector::takeLines(LineStore& batch) {
    batch.forgetLines();
    // A long line being cut stays where it is, instead of being copied at every block.
    if (lines_.empty()) return;
    const std::size_t start = lines_.currentLineStart();
    char* to = batch.room(used_ - start + 2 * kWidestBlock);
    std::copy(text_ + start, text_ + used_, to);
    std::swap(lines_, batch);
    used_ -= start;
    keep_ -= start;
    text_ = lines_.room(used_);
}

}  // namespace rezizeza
