// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/write_behind.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

namespace rezizeza {
namespace {

// Write-back starts after this many bytes, so that the final fsync finds little left to do.
constexpr off_t kWriteBackStep = off_t{8} << 20;

void startWriteBack([[maybe_unused]] int fd, [[maybe_unused]] off_t from,
                    [[maybe_unused]] off_t length) {
#ifdef __linux__
    ::sync_file_range(fd, from, length, SYNC_FILE_RANGE_WRITE);
#endif
}

}  // namespace

WriteBehind::WriteBehind(int fd, FileIo& io)
    : fd_(fd), io_(io), chunks_(Handoff<Chunk>::Behind{}, [this](Chunk& chunk) {
          if (errno_ == 0) writeOut(std::string_view(chunk.bytes).substr(0, chunk.size));
      }) {}

void WriteBehind::write(std::string& bytes, std::size_t size) {
    Chunk chunk;
    chunk.bytes.swap(bytes);
    chunk.size = size;
    chunks_.put(chunk);
    bytes.swap(chunk.bytes);
}

void WriteBehind::writeNow(std::string_view bytes) {
    chunks_.wait();
    if (errno_ == 0) writeOut(bytes);
}

int WriteBehind::wait() {
    chunks_.wait();
    return errno_;
}

void WriteBehind::restart() {
    chunks_.wait();
    if (errno_ == 0 && (::ftruncate(fd_, 0) != 0 || ::lseek(fd_, 0, SEEK_SET) != 0)) errno_ = errno;
    written_ = 0;
    writtenBack_ = 0;
}

void WriteBehind::writeOut(std::string_view bytes) {
    const int failure = io_.writeAll(fd_, bytes);
    // After a failure the file is thrown away, so what reached it no longer matters.
    if (failure == 0) written_ += static_cast<off_t>(bytes.size());
    if (written_ - writtenBack_ >= kWriteBackStep) {
        startWriteBack(fd_, writtenBack_, written_ - writtenBack_);
        writtenBack_ = written_;
    }
    if (failure != 0) errno_ = failure;
}

}  // namespace rezizeza
