// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <string_view>

#include "error.h"
#include "lines/line_store.h"

namespace rezizeza {

struct ReadLines {
    LineStore zeilen;
    std::int64_t anz_spalten = 0;
};

// How the reader gets bytes from an open file; replaceable so that tests can fail a read.
using ReadFunction = ssize_t (*)(int fd, void* buffer, std::size_t size);

// An address file that passed the checks made before anything is read.
class AddressFile {
  public:
    AddressFile(std::filesystem::path path, int fd, std::size_t size);
    AddressFile(AddressFile&& other) noexcept;
    AddressFile& operator=(AddressFile&&) = delete;
    AddressFile(const AddressFile&) = delete;
    AddressFile& operator=(const AddressFile&) = delete;
    ~AddressFile();

    const std::filesystem::path& path() const { return path_; }
    int fd() const { return fd_; }
    std::size_t size() const { return size_; }

  private:
    std::filesystem::path path_;
    int fd_;
    std::size_t size_;
};

// Opens the file without blocking; fails with FileMissing or NotRegularFile (or ReadFailed
// when it exists but cannot be opened).
Result<AddressFile> openAddressFile(const std::filesystem::path& file);

// Reads the whole file in the popup's encoding (`encodingIndex`) into Mac OS Roman lines,
// counting columns by `trennzeichen` (Mac OS Roman). Fails with ReadFailed.
Result<ReadLines> readAddressLines(AddressFile& file, std::int64_t encodingIndex,
                                   std::string_view trennzeichen, ReadFunction readBytes = nullptr);

}  // namespace rezizeza
