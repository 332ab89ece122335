// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <string_view>

namespace rezizeza {

// How bytes move between the program and an open file. The readers and writers take one, so
// that a test can hand in an object that fails the way a disk or a network share does.
class FileIo {
  public:
    virtual ~FileIo() = default;
    virtual ssize_t read(int fd, void* buffer, std::size_t size);
    virtual ssize_t write(int fd, const void* buffer, std::size_t size);
    // Whether a reader may map a file instead of reading it: not where reads are to fail.
    virtual bool mayMap() const { return true; }
    // Whether the work is to stop before its next step: a read or a write then fails with
    // ECANCELED. The converter says so once a stop signal waits.
    virtual bool stopAsked() const { return false; }
    // Called before the caller gets each block of a file, mapped or read, at the block's offset:
    // where a test changes the file between mapping it and reading it.
    virtual void beforeBlock([[maybe_unused]] std::size_t offset) {}

    // Writes all of `bytes`, repeating interrupted and partial writes: 0, or the errno of the
    // failure (ENOSPC when nothing more can be written).
    int writeAll(int fd, std::string_view bytes);
};

// The system's own read and write.
FileIo& systemIo();

}  // namespace rezizeza
