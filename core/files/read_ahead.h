// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

#include "error.h"
#include "files/file_io.h"
#include "files/regular_file.h"

namespace rezizeza {

// Reads a file block by block on a thread of its own, one block ahead of the caller, so that
// the kernel's copying happens while the caller works on the block before.
class ReadAhead {
  public:
    ReadAhead(RegularFile& file, std::size_t blockSize, FileIo& io);
    ~ReadAhead();
    ReadAhead(const ReadAhead&) = delete;
    ReadAhead& operator=(const ReadAhead&) = delete;

    // The next block, valid until the next call; empty at the end of the file. After a failure
    // nothing more is read.
    Result<std::string_view> next();

  private:
    void run();

    RegularFile& file_;
    FileIo& io_;
    std::string blocks_[2];
    std::mutex mutex_;
    std::condition_variable changed_;
    // The block the thread reads into next; the caller has the other one.
    std::size_t filling_ = 0;
    bool ready_ = false;  // blocks_[filling_] holds the result below, not yet taken
    Result<std::size_t> got_ = std::size_t{0};
    bool stopping_ = false;
    std::thread thread_;
};

}  // namespace rezizeza
