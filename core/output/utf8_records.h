// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>

#include "error.h"
#include "files/file_io.h"

namespace rezizeza {

// Writes client records as UTF-8 text to an open descriptor, for a run that shows the records
// instead of saving them. Buffered; the first failed write is kept and reported by finish().
class Utf8RecordWriter {
  public:
    // `name` names the descriptor in a failure message.
    Utf8RecordWriter(int fd, std::string name, FileIo& io = systemIo());

    // One record as the client file holds it (Mac OS Roman, Tabs, LF).
    void append(std::string_view macRomanRecord);
    Status finish();

  private:
    void flush();

    int fd_;
    std::string name_;
    FileIo& io_;
    std::string buffer_;
    int failure_ = 0;  // errno of the first failed write
};

}  // namespace rezizeza
