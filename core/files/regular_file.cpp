// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

namespace rezizeza {
namespace {

// Every read failure carries the file's path as text and the errno code, so the caller can name
// which file failed and why.
Error readErrorOf(const std::filesystem::path& file, int code) {
    return Error{Error::Kind::ReadFailed, file.string(), code};
}

// The times from fstat are compared field by field: two times differ if either their seconds or
// their nanoseconds differ.
bool operator==(const timespec& a, const timespec& b) {
    return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

}  // namespace

Result<RegularFile> RegularFile::open(const std::filesystem::path& file,
                                      std::optional<std::uintmax_t> largest) {
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        const int openError = errno;
        if (openError == ENOENT || openError == ENOTDIR) {
            return Error{Error::Kind::FileMissing, file.string()};
        }
        // A socket, or a device without its hardware, cannot even be opened.
        struct stat info {};
        // The path may exist yet not open, like a socket; it is then reported as NotRegularFile
        // rather than as the open's errno.
        if (::stat(file.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) {
            return Error{Error::Kind::NotRegularFile, file.string()};
        }
        return readErrorOf(file, openError);
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        const int statError = errno;
        ::close(fd);
        return readErrorOf(file, statError);
    }
    if (!S_ISREG(info.st_mode)) {
        ::close(fd);
        return Error{Error::Kind::NotRegularFile, file.string()};
    }
    // This size is the one that map() maps and that changed() checks the file against later.
    const auto size = static_cast<std::uintmax_t>(info.st_size);
    if (largest && size > *largest) {
        ::close(fd);
        return readErrorOf(file, EFBIG);
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return RegularFile(file, fd, static_cast<std::size_t>(size),
                       FileIdentity{info.st_dev, info.st_ino, true}, {info.st_mtim, info.st_ctim});
}

RegularFile::RegularFile(std::filesystem::path path, int fd, std::size_t size,
                         FileIdentity identity, Times times)
    : path_(std::move(path)), fd_(fd), size_(size), identity_(identity), times_(times) {}

// The moved-from file keeps -1, so its destructor does not close the descriptor this one now owns.
RegularFile::RegularFile(RegularFile&& other) noexcept
    : path_(std::move(other.path_)),
      fd_(std::exchange(other.fd_, -1)),
      size_(other.size_),
      identity_(other.identity_),
      times_(other.times_) {}

RegularFile::~RegularFile() {
    if (fd_ >= 0) ::close(fd_);
}

Result<std::size_t> RegularFile::read(std::span<char> buffer, FileIo& io) {
    // Only EINTR is retried; any other failure becomes ReadFailed with its errno, and 0 bytes
    // means the end of the file.
    for (;;) {
        const ssize_t got = io.read(fd_, buffer.data(), buffer.size());
        if (got >= 0) return static_cast<std::size_t>(got);
        if (errno != EINTR) return readError(errno);
    }
}

Error RegularFile::readError(int code) const { return readErrorOf(path_, code); }

bool RegularFile::changed() const {
    struct stat info {};
    // A failing fstat counts as a change, so a reader that checks it stops with ESTALE instead of
    // trusting bytes it cannot vouch for.
    if (::fstat(fd_, &info) != 0) return true;
    return static_cast<std::uintmax_t>(info.st_size) != size_ ||
           !(info.st_mtim == times_.modified) || !(info.st_ctim == times_.changed);
}

}  // namespace rezizeza
