// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <utility>

#include "files/access_copy.h"

namespace rezizeza {
namespace {

// Short, so that any target name the file system accepts can have a temporary beside it.
constexpr const char* kTemporaryPrefix = ".rezizeza-";

mode_t currentUmask() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return mask;
}

std::filesystem::path folderOf(const std::filesystem::path& target) {
    return target.has_parent_path() ? target.parent_path() : std::filesystem::path(".");
}

std::string temporaryName(const std::filesystem::path& folder) {
    static std::mt19937 random{std::random_device{}()};
    constexpr std::string_view kLetters = "abcdefghijklmnopqrstuvwxyz0123456789";
    std::string name = kTemporaryPrefix;
    for (int i = 0; i < 8; ++i) name += kLetters[random() % kLetters.size()];
    return (folder / name).string();
}

// A file without a name in `folder`, or -1 with errno set. Where the file system cannot create
// one, a named temporary file, whose name is stored in `temporary`.
int createUnnamed(const std::filesystem::path& folder, std::string& temporary) {
#ifdef O_TMPFILE
    const int fd = ::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
    if (fd >= 0 || (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL)) return fd;
#endif
    temporary = (folder / (std::string(kTemporaryPrefix) + "XXXXXX")).string();
    const int named = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (named < 0) {
        temporary.clear();
        return -1;
    }
    // mkostemp makes the file private; give it the mode a newly created file would have.
    ::fchmod(named, 0666 & ~currentUmask());
    return named;
}

}  // namespace

Result<AtomicFile> AtomicFile::create(const std::filesystem::path& requested, FileIo& io) {
    struct stat info {};
    const bool exists = ::stat(requested.c_str(), &info) == 0;
    if (!exists && errno != ENOENT) {
        return Error{Error::Kind::WriteFailed, requested.string(), errno};
    }
    // Replace the file a symbolic link points to, not the link.
    std::error_code ignored;
    const std::filesystem::path target = std::filesystem::is_symlink(requested, ignored)
                                             ? std::filesystem::weakly_canonical(requested, ignored)
                                             : requested;
    if (exists && S_ISDIR(info.st_mode)) {
        return Error{Error::Kind::WriteFailed, target.string(), EISDIR};
    }
    // Renaming over a FIFO or a device would put a plain file in its place (as root even over
    // /dev/null).
    if (exists && !S_ISREG(info.st_mode)) {
        return Error{Error::Kind::TargetNotRegularFile, target.string()};
    }
    std::string temporary;
    const int fd = createUnnamed(folderOf(target), temporary);
    if (fd < 0) return Error{Error::Kind::WriteFailed, target.string(), errno};
    AtomicFile file(target, std::move(temporary), fd, io);
    if (exists) {
        if (const int failure = copyAccess(target, info, fd); failure != 0) {
            return Error{Error::Kind::WriteFailed, target.string(), failure};
        }
    }
    return file;
}

AtomicFile::AtomicFile(std::filesystem::path target, std::string temporary, int fd, FileIo& io)
    : target_(std::move(target)),
      temporary_(std::move(temporary)),
      fd_(fd),
      io_(&io),
      writer_(std::make_unique<WriteBehind>(fd, io)) {}

AtomicFile::AtomicFile(AtomicFile&& other) noexcept
    : target_(std::move(other.target_)),
      temporary_(std::exchange(other.temporary_, {})),
      fd_(std::exchange(other.fd_, -1)),
      io_(other.io_),
      buffer_(std::move(other.buffer_)),
      used_(std::exchange(other.used_, 0)),
      writer_(std::move(other.writer_)),
      errno_(other.errno_) {}

AtomicFile::~AtomicFile() { discard(); }

void AtomicFile::restart() {
    used_ = 0;
    writer_->restart();
}

void AtomicFile::appendPiece(std::string_view bytes) {
    if (bytes.size() < kBufferSize) {
        append(bytes);
        return;
    }
    flush();
    writer_->writeNow(bytes);
}

void AtomicFile::flush() { writer_->write(buffer_, std::exchange(used_, 0)); }

void AtomicFile::makeRoom(std::size_t size) {
    if (used_ > 0) flush();
    // The buffer the writer hands back may be one it has not used yet; a longer record than a
    // buffer gets a buffer of its own size.
    if (buffer_.size() < std::max(size, kBufferSize)) buffer_.resize(std::max(size, kBufferSize));
}

bool AtomicFile::giveTemporaryName() {
    if (!temporary_.empty()) return true;
    const std::string self = "/proc/self/fd/" + std::to_string(fd_);
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string name = temporaryName(folderOf(target_));
        int linked = ::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW);
#ifdef AT_EMPTY_PATH
        // Without /proc; needs a privilege that root has.
        if (linked != 0 && errno == ENOENT) {
            linked = ::linkat(fd_, "", AT_FDCWD, name.c_str(), AT_EMPTY_PATH);
        }
#endif
        if (linked == 0) {
            temporary_ = std::move(name);
            return true;
        }
        if (errno != EEXIST) break;
    }
    errno_ = errno;
    return false;
}

Status AtomicFile::commit() {
    flush();
    errno_ = writer_->wait();
    if (errno_ == 0 && ::fsync(fd_) != 0) errno_ = errno;
    // The last moment a stop can keep the old file, also when nothing at all was written.
    if (errno_ == 0 && io_->stopAsked()) errno_ = ECANCELED;
    if (errno_ == 0) giveTemporaryName();
    if (errno_ == 0 && ::close(std::exchange(fd_, -1)) != 0) errno_ = errno;
    if (errno_ == 0 && std::rename(temporary_.c_str(), target_.c_str()) != 0) errno_ = errno;
    if (errno_ != 0) {
        discard();
        return Error{Error::Kind::WriteFailed, target_.string(), errno_};
    }
    temporary_.clear();
    return Done{};
}

void AtomicFile::discard() {
    writer_.reset();  // the thread may still be writing to fd_
    if (fd_ >= 0) ::close(std::exchange(fd_, -1));
    if (!temporary_.empty()) {
        ::unlink(temporary_.c_str());
        temporary_.clear();
    }
}

}  // namespace rezizeza
