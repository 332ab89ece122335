// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "simd/vector_path.h"

namespace rezizeza {

// Joins the physical lines of decoded text where a line break lies inside a quoted field,
// with the field rules of text/csv_fields.h. Feed it the text in any chunks; it rewrites each chunk
// in place, each quoted line break (CR LF, LF or CR) replaced by one blank, and everything else
// unchanged, the quotes included. The reader then cuts lines at the remaining line ends and
// trims trailing blanks and Tabs of each line as it always does: since the quotes stay in the
// stored line, a closing quote protects the blanks inside its field, and the trim only ever
// takes white space after the last field. The one exception is a quote left open at the end
// of the file: its field runs to the end of the file, and the file's last blanks (a final
// line break, now a blank, among them) are trimmed like those of any last line.
class CsvLineJoiner {
  public:
    explicit CsvLineJoiner(std::string separator, VectorPath path = activeVectorPath());

    // Joins `text` in place; returns its new length, never more than before.
    std::size_t join(std::span<char> text);

    // A quote is open after the text seen so far; after the whole file: the rest of the file
    // from that quote on is one field.
    bool quoteOpen() const { return state_ == State::Quoted || state_ == State::QuotedAfterCR; }
    std::int64_t joinedBreaks() const { return joinedBreaks_; }

  private:
    enum class State {
        FieldStart,     // a quote here opens a quoted field
        Unquoted,       // inside a field that did not begin with a quote
        Quoted,         // inside a quoted field
        QuoteInQuoted,  // a quote seen inside a quoted field: doubled, or the closing one
        QuotedAfterCR,  // a quoted CR just became a blank: an LF right after it belongs to it
    };
    // Passes over 64 bytes at once when their quotes follow the usual pattern (see the .cpp);
    // false, with nothing changed, when the block needs the steps below.
    bool passSimpleBlock(std::string_view block);
    // Scans an unquoted stretch from `at`; returns where scanning continues.
    std::size_t scanUnquoted(std::string_view text, std::size_t at);

    std::string separator_;
    VectorPath path_;
    State state_ = State::FieldStart;
    std::size_t separatorMatched_ = 0;  // bytes of a separator cut off at the previous chunk's end
    std::int64_t joinedBreaks_ = 0;
};

}  // namespace rezizeza
