// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <optional>

namespace rezizeza {

// The bytes of an open regular file mapped into memory, so that a large file is read without
// copying it. The mapping is private: writing to it changes only this program's view. Should
// the file shrink while it is mapped (another program truncating it), the pages it lost read as
// zeros instead of ending the program, and shrank() says so.
class MappedBytes {
  public:
    // None where the file cannot be mapped (an empty file, a file system without mapping, every
    // guarded place taken): the file is then read as usual.
    static std::optional<MappedBytes> of(int fd, std::size_t size);
    MappedBytes(MappedBytes&& other) noexcept;
    MappedBytes& operator=(MappedBytes&&) = delete;
    MappedBytes(const MappedBytes&) = delete;
    MappedBytes& operator=(const MappedBytes&) = delete;
    ~MappedBytes();

    char* data() const { return data_; }
    std::size_t size() const { return size_; }
    // Maps the pages of [from, from + length) before they are read, where the system can, so
    // that reading them does not stop at each.
    void bringIn(std::size_t from, std::size_t length) const;
    // Gives back the memory of the pages from the one holding `from` up to the one holding `to`
    // (not that one); they would be read from the file again.
    void release(std::size_t from, std::size_t to) const;
    bool shrank() const;

  private:
    MappedBytes(char* data, std::size_t size, std::size_t slot)
        : data_(data), size_(size), slot_(slot) {}

    char* data_;
    std::size_t size_;
    std::size_t slot_;  // in the table the bus-error handler reads
};

}  // namespace rezizeza
