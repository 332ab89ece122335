// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/read_ahead.h"

#include <utility>

#include "files/handoff.h"

namespace rezizeza {

ReadAhead::ReadAhead(RegularFile& file, std::size_t blockSize, FileIo& io, BlockStep step)
    : file_(file), io_(io), step_(std::move(step)), blockSize_(blockSize) {
    read_[0] = std::make_unique_for_overwrite<char[]>(blockSize);
    if (!step_) read_[1] = std::make_unique_for_overwrite<char[]>(blockSize);
    if (kSideThreads) thread_ = std::thread([this] { run(); });
}

ReadAhead::~ReadAhead() {
    if (!thread_.joinable()) return;
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    thread_.join();
}

Result<std::string_view> ReadAhead::next() {
    if (!kSideThreads) {
        const Result<std::size_t> got = fill(0);
        if (!got) return got.error();
        return std::string_view(block(0), got.value());
    }
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return ready_; });
    const Result<std::size_t> got = got_;
    const char* const bytes = block(filling_);
    const bool more = got && got.value() > 0;
    if (more) {
        // The thread goes on into the block the caller is done with.
        filling_ = 1 - filling_;
        ready_ = false;
        lock.unlock();
        changed_.notify_all();
    }
    if (!got) return got.error();
    return std::string_view(bytes, got.value());
}

void ReadAhead::run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        changed_.wait(lock, [this] { return !ready_ || stopping_; });
        if (stopping_) return;
        lock.unlock();
        const Result<std::size_t> got = fill(filling_);
        lock.lock();
        got_ = got;
        ready_ = true;
        changed_.notify_all();
        // The end and a failure are final: every later next() gets them again.
        if (!got || got.value() == 0) return;
    }
}

Result<std::size_t> ReadAhead::fill(std::size_t slot) {
    if (!step_) return file_.read(std::span(read_[slot].get(), blockSize_), io_);
    std::string& out = blocks_[slot];
    if (ended_) return std::size_t{0};
    // A block whose step gives nothing is not handed over: an empty block means the end.
    for (;;) {
        const Result<std::size_t> got = file_.read(std::span(read_[0].get(), blockSize_), io_);
        if (!got) return got.error();
        ended_ = got.value() == 0;
        step_(std::string_view(read_[0].get(), got.value()), ended_, out);
        if (ended_ || !out.empty()) return out.size();
    }
}

}  // namespace rezizeza
