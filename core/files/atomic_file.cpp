// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <utility>

namespace rezizeza {
namespace {

constexpr std::size_t kBufferSize = 1 << 20;

mode_t currentUmask() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return mask;
}

}  // namespace

Result<AtomicFile> AtomicFile::create(const std::filesystem::path& requested,
                                      WriteFunction writeBytes) {
    // Replace the file a symbolic link points to, not the link.
    std::error_code ignored;
    const std::filesystem::path target = std::filesystem::is_symlink(requested, ignored)
                                             ? std::filesystem::weakly_canonical(requested, ignored)
                                             : requested;
    // Renaming over a FIFO or a device would put a plain file in its place (as root even over
    // /dev/null); a folder is refused by the rename itself.
    struct stat info {};
    if (::stat(target.c_str(), &info) == 0 && !S_ISREG(info.st_mode) && !S_ISDIR(info.st_mode)) {
        return Error{Error::Kind::TargetNotRegularFile, target.string()};
    }
    std::string temporary = target.string() + ".XXXXXX";
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0) return Error{Error::Kind::WriteFailed, target.string(), errno};
    // mkostemp makes the file private; give it the mode a newly created file would have.
    ::fchmod(fd, 0666 & ~currentUmask());
    return AtomicFile(target, std::move(temporary), fd, writeBytes ? writeBytes : ::write);
}

AtomicFile::AtomicFile(std::filesystem::path target, std::string temporary, int fd,
                       WriteFunction writeBytes)
    : target_(std::move(target)),
      temporary_(std::move(temporary)),
      fd_(fd),
      writeBytes_(writeBytes) {
    buffer_.reserve(kBufferSize);
}

AtomicFile::AtomicFile(AtomicFile&& other) noexcept
    : target_(std::move(other.target_)),
      temporary_(std::move(other.temporary_)),
      fd_(std::exchange(other.fd_, -1)),
      writeBytes_(other.writeBytes_),
      buffer_(std::move(other.buffer_)),
      errno_(other.errno_) {}

AtomicFile::~AtomicFile() { discard(); }

void AtomicFile::append(std::string_view bytes) {
    if (buffer_.size() + bytes.size() > kBufferSize) flush();
    buffer_ += bytes;
}

void AtomicFile::flush() {
    std::size_t done = 0;
    while (errno_ == 0 && done < buffer_.size()) {
        const ssize_t wrote = writeBytes_(fd_, buffer_.data() + done, buffer_.size() - done);
        if (wrote < 0) {
            if (errno == EINTR) continue;
            errno_ = errno;
        } else if (wrote == 0) {
            errno_ = ENOSPC;
        } else {
            done += static_cast<std::size_t>(wrote);
        }
    }
    buffer_.clear();
}

Status AtomicFile::commit() {
    flush();
    if (errno_ == 0 && ::fsync(fd_) != 0) errno_ = errno;
    if (errno_ == 0 && ::close(std::exchange(fd_, -1)) != 0) errno_ = errno;
    if (errno_ == 0 && std::rename(temporary_.c_str(), target_.c_str()) != 0) errno_ = errno;
    if (errno_ != 0) {
        const Error error = failure(errno_);
        discard();
        return error;
    }
    temporary_.clear();
    return Done{};
}

void AtomicFile::discard() {
    if (fd_ >= 0) ::close(std::exchange(fd_, -1));
    if (!temporary_.empty()) {
        ::unlink(temporary_.c_str());
        temporary_.clear();
    }
}

Error AtomicFile::failure(int code) const {
    return Error{Error::Kind::WriteFailed, target_.string(), code};
}

}  // namespace rezizeza
