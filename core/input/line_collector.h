#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "input/line_store.h"

namespace rezizeza {

// Cuts decoded Mac OS Roman text into lines as they are stored: line ends LF, CRLF or CR
// removed, then trailing blanks and Tabs, then every double quote; and keeps the column
// count, the largest field count among the lines that contain the separator.
class LineCollector {
public:
    explicit LineCollector(std::string separator, std::size_t expectedBytes = 0);

    // Text in any chunks; a CRLF may be split between two of them.
    void add(std::string_view text);
    void finish();

    LineStore& lines() { return lines_; }
    std::int64_t columnCount() const { return columnCount_; }

private:
    void endLine();

    std::string separator_;
    LineStore lines_;
    std::int64_t columnCount_ = 0;
    std::size_t keep_ = 0;  // text length after the last character that trimming must keep
    bool lineHasBytes_ = false;
    bool afterCarriageReturn_ = false;
};

}  // namespace rezizeza
