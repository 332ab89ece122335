// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>

#include "files/file_io.h"

namespace rezizeza::test {

// Reads and writes that reach the file until `bytesBeforeFailure` bytes have passed, then fail
// with `failure` (a full disk: ENOSPC, a broken medium: EIO). An EINTR failure happens once;
// the repeated call goes through, as after a real interruption.
class FailingIo final : public FileIo {
  public:
    FailingIo(std::size_t bytesBeforeFailure, int failure)
        : left_(bytesBeforeFailure), failure_(failure) {}

    ssize_t read(int fd, void* buffer, std::size_t size) override {
        if (const ssize_t failed = fail(); failed != 0) return failed;
        return count(::read(fd, buffer, std::min(size, limit())));
    }
    ssize_t write(int fd, const void* buffer, std::size_t size) override {
        if (const ssize_t failed = fail(); failed != 0) return failed;
        return count(::write(fd, buffer, std::min(size, limit())));
    }
    bool mayMap() const override { return false; }

  private:
    // -1 with errno set when the budget is spent; 0 to go on.
    ssize_t fail() {
        if (left_ != 0 || failure_ == 0) return 0;
        errno = failure_;
        if (failure_ == EINTR) failure_ = 0;
        return -1;
    }
    std::size_t limit() const { return failure_ == 0 ? static_cast<std::size_t>(-1) : left_; }
    ssize_t count(ssize_t done) {
        if (done > 0 && failure_ != 0) left_ -= static_cast<std::size_t>(done);
        return done;
    }

    std::size_t left_;
    int failure_;
};

}  // namespace rezizeza::test
