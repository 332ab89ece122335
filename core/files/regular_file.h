// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <optional>
#include <span>

#include "error.h"
#include "files/file_identity.h"
#include "files/file_io.h"
#include "files/mapped_bytes.h"

namespace rezizeza {

// A regular file open for reading; every file the program reads is opened through it.
class RegularFile {
  public:
    // Opens without blocking, so that a FIFO or a device cannot hang the program before the
    // type check. Fails with FileMissing, NotRegularFile, or ReadFailed (EFBIG beyond
    // `largest` bytes).
    static Result<RegularFile> open(const std::filesystem::path& file,
                                    std::optional<std::uintmax_t> largest = std::nullopt);
    RegularFile(RegularFile&& other) noexcept;
    RegularFile& operator=(RegularFile&&) = delete;
    RegularFile(const RegularFile&) = delete;
    RegularFile& operator=(const RegularFile&) = delete;
    ~RegularFile();

    // The next bytes, repeating interrupted reads; 0 at the end of the file.
    Result<std::size_t> read(std::span<char> buffer, FileIo& io = systemIo());

    const std::filesystem::path& path() const { return path_; }
    std::size_t size() const { return size_; }
    const FileIdentity& identity() const { return identity_; }
    // The file's bytes as they were when opened, mapped into memory; none where that cannot be.
    std::optional<MappedBytes> map() const { return MappedBytes::of(fd_, size_); }
    Error readError(int code) const;
    // Whether the file is no longer as it was when opened: another size, or written to or cut
    // since (its modification or change time moved). What was read of it may then be a mix of
    // old and new bytes, or zeros where a mapped page was lost.
    bool changed() const;

  private:
    // When the file's contents and its inode last changed, as fstat tells them.
    struct Times {
        timespec modified;
        timespec changed;
    };

    RegularFile(std::filesystem::path path, int fd, std::size_t size, FileIdentity identity,
                Times times);

    std::filesystem::path path_;
    int fd_;
    std::size_t size_;
    FileIdentity identity_;
    Times times_;
};

}  // namespace rezizeza
