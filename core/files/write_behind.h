// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <string>
#include <string_view>

#include "files/file_io.h"
#include "files/handoff.h"

namespace rezizeza {

// Writes full buffers to a file on a thread of its own, so that the kernel's copying happens
// while the next buffer is filled; starts write-back every few MiB so that a final fsync
// finds little left to do. Keeps the first failure; after it nothing more is written.
class WriteBehind {
  public:
    WriteBehind(int fd, FileIo& io);
    WriteBehind(const WriteBehind&) = delete;
    WriteBehind& operator=(const WriteBehind&) = delete;

    // Takes the first `size` bytes of `bytes` to write after those handed over before, and
    // leaves another buffer in their place: one handed over earlier, or an empty one.
    void write(std::string& bytes, std::size_t size);
    // Writes `bytes` after those handed over before, on the calling thread: for bytes that are
    // not to be copied into a buffer first.
    void writeNow(std::string_view bytes);
    // Waits until every byte handed over is written; the first failure's errno, 0 for none.
    int wait();
    // Waits, then empties the file to write it anew.
    void restart();

  private:
    struct Chunk {
        std::string bytes;
        std::size_t size = 0;  // of bytes, to be written
    };

    void writeOut(std::string_view bytes);

    int fd_;
    FileIo& io_;
    // Touched by the writing thread while it writes, by the others only after wait().
    int errno_ = 0;
    off_t written_ = 0;
    off_t writtenBack_ = 0;  // how far write-back to the disk has been started
    Handoff<Chunk> chunks_;  // last: its thread may use all of the above
};

}  // namespace rezizeza
