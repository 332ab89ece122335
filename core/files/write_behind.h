// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <sys/types.h>

#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

#include "files/file_io.h"

namespace rezizeza {

// Writes full buffers to a file on a thread of its own, so that the kernel's copying happens
// while the next buffer is filled; starts write-back every few MiB so that a final fsync
// finds little left to do. Keeps the first failure; after it nothing more is written.
class WriteBehind {
  public:
    WriteBehind(int fd, FileIo& io);
    ~WriteBehind();
    WriteBehind(const WriteBehind&) = delete;
    WriteBehind& operator=(const WriteBehind&) = delete;

    // Takes the first `size` bytes of `bytes` to write after those handed over before, and
    // leaves another buffer in their place: one handed over earlier, or an empty one.
    void write(std::string& bytes, std::size_t size);
    // Waits until every byte handed over is written; the first failure's errno, 0 for none.
    int wait();
    // Waits, then empties the file to write it anew.
    void restart();

  private:
    void run();
    void writeOut(std::string_view bytes);

    int fd_;
    FileIo* io_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::string pending_;  // handed over, not yet taken by the thread
    std::size_t pendingSize_ = 0;
    bool busy_ = false;  // pending_ holds bytes or the thread is writing
    bool stopping_ = false;
    int errno_ = 0;
    // Touched by the thread only while busy_, by the others only while it is not.
    std::string writing_;
    std::size_t writingSize_ = 0;
    off_t written_ = 0;
    off_t writtenBack_ = 0;  // how far write-back to the disk has been started
    std::thread thread_;     // started with the first write
};

}  // namespace rezizeza
