// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/write_behind.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

#include "files/handoff.h"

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

WriteBehind::WriteBehind(int fd, FileIo& io) : fd_(fd), io_(&io) {}

WriteBehind::~WriteBehind() {
    if (!thread_.joinable()) return;
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    thread_.join();
}

void WriteBehind::write(std::string& bytes, std::size_t size) {
    if (!kSideThreads) {
        if (errno_ == 0) writeOut(std::string_view(bytes).substr(0, size));
        return;
    }
    if (!thread_.joinable()) thread_ = std::thread([this] { run(); });
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return !busy_; });
    std::swap(pending_, bytes);
    pendingSize_ = size;
    busy_ = true;
    lock.unlock();
    changed_.notify_all();
}

int WriteBehind::wait() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return !busy_; });
    return errno_;
}

void WriteBehind::restart() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return !busy_; });
    if (errno_ == 0 && (::ftruncate(fd_, 0) != 0 || ::lseek(fd_, 0, SEEK_SET) != 0)) errno_ = errno;
    written_ = 0;
    writtenBack_ = 0;
}

void WriteBehind::run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        changed_.wait(lock, [this] { return busy_ || stopping_; });
        if (!busy_) return;
        // The caller fills its next buffer while this one is written.
        std::swap(writing_, pending_);
        writingSize_ = pendingSize_;
        const bool failed = errno_ != 0;
        lock.unlock();
        if (!failed) writeOut(std::string_view(writing_).substr(0, writingSize_));
        lock.lock();
        busy_ = false;
        changed_.notify_all();
    }
}

void WriteBehind::writeOut(std::string_view bytes) {
    const int failure = io_->writeAll(fd_, bytes);
    // After a failure the file is thrown away, so what reached it no longer matters.
    if (failure == 0) written_ += static_cast<off_t>(bytes.size());
    if (written_ - writtenBack_ >= kWriteBackStep) {
        startWriteBack(fd_, writtenBack_, written_ - writtenBack_);
        writtenBack_ = written_;
    }
    if (failure != 0) {
        const std::lock_guard lock(mutex_);
        errno_ = failure;
    }
}

}  // namespace rezizeza
