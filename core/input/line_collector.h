// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "lines/line_store.h"
#include "simd/vector_path.h"
#include "text/csv_fields.h"

namespace rezizeza {

inline bool isLineEnd(char c) { return c == '\n' || c == '\r'; }

// Cuts decoded Mac OS Roman text into lines as they are stored: line ends LF, CRLF or CR
// removed, then trailing blanks and Tabs, then every double quote (unless kept); and keeps the
// column count, the largest field count among the lines that contain the separator.
class LineCollector {
  public:
    explicit LineCollector(std::string separator, Quotes quotes = Quotes::Deleted,
                           std::size_t expectedBytes = 0, VectorPath path = activeVectorPath());

    // Mac OS Roman text in any chunks; a CRLF may be split between two of them.
    void add(std::string_view text);
    // Raw bytes of a single-byte encoding, decoded through `table` (Mac OS Roman bytes for
    // each byte) in the same pass; the same result as add() of the decoded text.
    void addSingleByte(std::string_view bytes, const std::array<std::string, 256>& table);
    void finish();
    // Swaps the completed lines into `batch` and forgets them; the line being cut stays. What
    // `batch` held before is dropped and its memory reused.
    void takeLines(LineStore& batch);

    LineStore& lines() { return lines_; }
    std::int64_t columnCount() const { return columnCount_; }

  private:
    void put(char c);
    // Decoded bytes through put(), with room for `bytesLeft` more raw bytes after them.
    void putDecoded(std::string_view mapped, std::size_t bytesLeft);
    void makeRoom(std::size_t bytes);
    void endLine();

    std::string separator_;
    Quotes quotes_;
    VectorPath path_;
    // The separator's byte when it can be counted while the line is built: a single byte
    // that trimming and quote removal never touch; -1 otherwise.
    int countedSeparator_ = -1;
    LineStore lines_;
    std::int64_t columnCount_ = 0;
    char* text_ = nullptr;         // the store's text, valid until the next makeRoom()
    std::size_t used_ = 0;         // bytes of text_ in use; the rest is room to write
    std::size_t keep_ = 0;         // text length after the last character that trimming must keep
    std::int64_t separators_ = 0;  // counted separators in the current line
    bool lineHasBytes_ = false;
    bool anyLineEnded_ = false;  // lines passed on are no longer in lines_
    bool afterCarriageReturn_ = false;
};

}  // namespace rezizeza
