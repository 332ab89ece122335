// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>

#include "error.h"
#include "output/utf8_records.h"

namespace rezizeza {

// Records held in an unnamed temporary file until the end of a one-pass conversion, since a
// later start-marker line can still throw them away: a dry run prints only what would be saved.
// Nothing is left on disk, whatever ends the process.
class RecordSpool {
  public:
    static constexpr std::size_t kBufferSize = 1 << 20;  // written out when this full

    static Result<RecordSpool> create();
    RecordSpool(RecordSpool&& other) noexcept;
    RecordSpool& operator=(RecordSpool&&) = delete;
    RecordSpool(const RecordSpool&) = delete;
    RecordSpool& operator=(const RecordSpool&) = delete;
    ~RecordSpool();

    // Room for the next `size` bytes, to be filled before the next call. Buffered; the first
    // failure is kept and reported by copyTo().
    char* extend(std::size_t size);
    // Appends `bytes` without ever holding more than a buffer of them: a piece as long as the
    // buffer goes from where it lies to the file, after what is buffered.
    void appendPiece(std::string_view bytes);
    // Throws away what was spooled so far.
    void restart();
    // Every spooled record, in order, to `out`.
    Status copyTo(Utf8RecordWriter& out);

  private:
    explicit RecordSpool(int fd) : fd_(fd) {}
    void flush();

    int fd_ = -1;
    std::string buffer_;
    int failure_ = 0;  // errno of the first failed write
};

}  // namespace rezizeza
