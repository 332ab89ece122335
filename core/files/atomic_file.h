// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <sys/types.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "error.h"
#include "files/file_io.h"
#include "files/write_behind.h"

namespace rezizeza {

// Writes a file beside the target without a name, names it and renames it over the target only
// when every byte is on disk: a failed, abandoned or killed write leaves an existing file
// untouched and no temporary file behind. The new file keeps the old one's access.
class AtomicFile {
  public:
    static constexpr std::size_t kBufferSize = 1 << 20;

    static Result<AtomicFile> create(const std::filesystem::path& target, FileIo& io = systemIo());
    AtomicFile(AtomicFile&& other) noexcept;
    AtomicFile& operator=(AtomicFile&&) = delete;
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;
    ~AtomicFile();

    // Room for the next `size` bytes of the file, to be filled before the next call. Buffered;
    // the first failure is kept and reported by commit().
    char* extend(std::size_t size) {
        if (used_ + size > buffer_.size()) makeRoom(size);
        char* room = buffer_.data() + used_;
        used_ += size;
        return room;
    }
    void append(std::string_view bytes) {
        std::copy(bytes.begin(), bytes.end(), extend(bytes.size()));
    }
    // Appends `bytes` without ever holding more than a buffer of them: a piece as long as the
    // buffer goes from where it lies to the file, after what is buffered.
    void appendPiece(std::string_view bytes);
    // Drops everything written so far, to write the file anew.
    void restart();
    Status commit();

  private:
    AtomicFile(std::filesystem::path target, std::string temporary, int fd, FileIo& io);
    void flush();
    void makeRoom(std::size_t size);
    bool giveTemporaryName();
    void discard();

    std::filesystem::path target_;
    std::string temporary_;  // empty while the file has no name
    int fd_ = -1;
    FileIo* io_;
    std::string buffer_;  // its first used_ bytes are to be written
    std::size_t used_ = 0;
    std::unique_ptr<WriteBehind> writer_;  // where it stays when the file is moved
    int errno_ = 0;
};

}  // namespace rezizeza
