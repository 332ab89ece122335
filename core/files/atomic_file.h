// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <string_view>

#include "error.h"

namespace rezizeza {

// How bytes reach the disk; replaceable so that tests can make a write fail (a full disk).
using WriteFunction = ssize_t (*)(int fd, const void* buffer, std::size_t size);

// Writes a file under a temporary name beside the target and renames it over the target only
// when every byte is on disk: a failed or abandoned write leaves an existing file untouched
// and no temporary file behind.
class AtomicFile {
  public:
    static Result<AtomicFile> create(const std::filesystem::path& target,
                                     WriteFunction writeBytes = nullptr);
    AtomicFile(AtomicFile&& other) noexcept;
    AtomicFile& operator=(AtomicFile&&) = delete;
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;
    ~AtomicFile();

    // Buffered; the first failure is kept and reported by commit().
    void append(std::string_view bytes);
    Status commit();

  private:
    AtomicFile(std::filesystem::path target, std::string temporary, int fd,
               WriteFunction writeBytes);
    void flush();
    void discard();
    Error failure(int code) const;

    std::filesystem::path target_;
    std::string temporary_;
    int fd_ = -1;
    WriteFunction writeBytes_;
    std::string buffer_;
    int errno_ = 0;
};

}  // namespace rezizeza
