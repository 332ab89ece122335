// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/read_ahead.h"

#include <algorithm>
#include <cerrno>
#include <utility>

#include "files/handoff.h"

namespace rezizeza {
namespace {

// A mapping is given back in steps this large: each step costs every core a flush of its
// address cache, and the memory held stays small beside that of a block's lines.
constexpr std::size_t kReleaseStep = std::size_t{8} << 20;

}  // namespace

ReadAhead::ReadAhead(RegularFile& file, std::size_t blockSize, FileIo& io, BlockStep step)
    : file_(file),
      io_(io),
      step_(std::move(step)),
      blockSize_(blockSize),
      mapped_(io.mayMap() ? file.map() : std::nullopt) {
    if (!mapped_) {
        read_[0] = std::make_unique_for_overwrite<char[]>(blockSize);
        if (!step_) read_[1] = std::make_unique_for_overwrite<char[]>(blockSize);
    }
    // A mapped file without a step leaves the thread nothing worth its hand-overs to do.
    if (kSideThreads && !(mapped_ && !step_)) thread_ = std::thread([this] { run(); });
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
    if (!thread_.joinable()) return handOver(fill(0), 0);
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return ready_; });
    const Result<std::size_t> got = got_;
    const std::size_t slot = filling_;
    if (got && got.value() > 0) {
        // The thread goes on into the block the caller is done with.
        filling_ = 1 - filling_;
        ready_ = false;
        lock.unlock();
        changed_.notify_all();
    }
    return handOver(got, slot);
}

Result<std::string_view> ReadAhead::handOver(const Result<std::size_t>& got, std::size_t slot) {
    if (!got) return got.error();
    // Checked as every block is handed over, the end included, after the block was read and the
    // caller was done with the one before: a stop or a change of the file ends the reading at
    // once, and no block read before it counts.
    if (const int interrupted = interruption(); interrupted != 0) {
        return file_.readError(interrupted);
    }
    if (mapped_ && !step_) {
        releaseBefore(got.value() > 0
                          ? static_cast<std::size_t>(views_[slot].data() - mapped_->data())
                          : mapped_->size());
    }
    return views_[slot].substr(0, got.value());
}

int ReadAhead::interruption() const {
    if (io_.stopAsked()) return ECANCELED;
    // A mapped file that shrank gave zeros for what it lost, and one written to or cut and
    // grown again a mix of old and new bytes (or zeros) that no change of size shows.
    if ((mapped_ && mapped_->shrank()) || file_.changed()) return ESTALE;
    return 0;
}

void ReadAhead::releaseBefore(std::size_t until) {
    if (until - released_ < kReleaseStep && until < mapped_->size()) return;
    mapped_->release(released_, until);
    released_ = until;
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

Result<std::string_view> ReadAhead::nextBytes(char* buffer) {
    if (mapped_) {
        const std::size_t length = std::min(blockSize_, mapped_->size() - at_);
        mapped_->bringIn(at_, length);
        io_.beforeBlock(at_);
        const std::string_view bytes(mapped_->data() + at_, length);
        at_ += length;
        return bytes;
    }
    io_.beforeBlock(at_);
    const Result<std::size_t> got = file_.read(std::span(buffer, blockSize_), io_);
    if (!got) return got.error();
    at_ += got.value();
    return std::string_view(buffer, got.value());
}

Result<std::size_t> ReadAhead::fill(std::size_t slot) {
    if (!step_) {
        const Result<std::string_view> got = nextBytes(read_[slot].get());
        if (!got) return got.error();
        views_[slot] = got.value();
        return got.value().size();
    }
    std::string& out = blocks_[slot];
    if (ended_) return std::size_t{0};
    // A block whose step gives nothing is not handed over: an empty block means the end.
    for (;;) {
        const Result<std::string_view> got = nextBytes(read_[0].get());
        if (!got) return got.error();
        ended_ = got.value().empty();
        step_(got.value(), ended_, out);
        if (mapped_) releaseBefore(at_);
        views_[slot] = out;
        if (ended_ || !out.empty()) return out.size();
    }
}

}  // namespace rezizeza
