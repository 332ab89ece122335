// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace rezizeza::test {

// Collects the records written to it, and counts how often it was told to start afresh.
struct StringSink {
    std::string bytes;
    int restarts = 0;

    char* extend(std::size_t size) {
        bytes.resize(bytes.size() + size);
        return bytes.data() + bytes.size() - size;
    }
    void restart() {
        bytes.clear();
        ++restarts;
    }
};

// Takes every record in pieces, as a file takes a record longer than its buffer.
struct PieceSink : StringSink {
    static constexpr std::size_t kBufferSize = 0;

    void appendPiece(std::string_view piece) { bytes += piece; }
};

}  // namespace rezizeza::test
