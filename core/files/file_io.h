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

    // Writes all of `bytes`, repeating interrupted and partial writes: 0, or the errno of the
    // failure (ENOSPC when nothing more can be written).
    int writeAll(int fd, std::string_view bytes);
};

// The system's own read and write.
FileIo& systemIo();

}  // namespace rezizeza
