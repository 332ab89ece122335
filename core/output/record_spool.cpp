// SPDX-License-Identifier: GPL-3.0-or-later
#include "output/record_spool.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>

#include "files/file_io.h"

namespace rezizeza {
namespace {

constexpr const char* kSpoolName = "Zwischenspeicher";

std::string temporaryFolder() {
    const char* folder = std::getenv("TMPDIR");
    // TMPDIR is used only when it is set and starts with '/': an empty or relative value falls
    // back to /tmp.
    return folder && *folder == '/' ? folder : "/tmp";
}

// An unnamed file where the system has them, else a named one removed at once.
int openUnnamed() {
    const std::string folder = temporaryFolder();
#ifdef O_TMPFILE
    // When the folder's file system has no unnamed files, the open fails and the named fallback
    // below is tried.
    const int fd = ::open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (fd >= 0) return fd;
#endif
    std::string name = folder + "/rezizeza-XXXXXX";
    const int named = ::mkostemp(name.data(), O_CLOEXEC);
    // Unlinked at once, so only the descriptor keeps the file alive. When mkostemp fails too, -1
    // is returned with its errno.
    if (named >= 0) ::unlink(name.c_str());
    return named;
}

}  // namespace

Result<RecordSpool> RecordSpool::create() {
    const int fd = openUnnamed();
    // errno is read straight after the failing call, before anything can change it.
    if (fd < 0) return Error{Error::Kind::WriteFailed, kSpoolName, errno};
    return RecordSpool(fd);
}

RecordSpool::RecordSpool(RecordSpool&& other) noexcept
    : fd_(other.fd_), buffer_(std::move(other.buffer_)), failure_(other.failure_) {
    // The moved-from spool gets -1, so its destructor does not close the descriptor it handed on.
    other.fd_ = -1;
}

RecordSpool::~RecordSpool() {
    if (fd_ >= 0) ::close(fd_);
}

char* RecordSpool::extend(std::size_t size) {
    // The buffer is flushed only once it has reached kBufferSize, so it can go over by one
    // request: with 10 bytes short of 1 MiB buffered, extend(100) adds 100 and ends 90 over.
    if (buffer_.size() >= kBufferSize) flush();
    buffer_.resize(buffer_.size() + size);
    return buffer_.data() + buffer_.size() - size;
}

void RecordSpool::appendPiece(std::string_view bytes) {
    if (bytes.size() < kBufferSize) {
        bytes.copy(extend(bytes.size()), bytes.size());
        return;
    }
    // Flushed first so that the long piece lands after what was buffered, keeping the order.
    flush();
    if (failure_ == 0) failure_ = systemIo().writeAll(fd_, bytes);
}

void RecordSpool::flush() {
    if (failure_ == 0) failure_ = systemIo().writeAll(fd_, buffer_);
    // Cleared even after a failure, so memory stays bounded while later writes are dropped.
    buffer_.clear();
}

void RecordSpool::restart() {
    buffer_.clear();
    // Truncating alone does not move the file offset; the lseek makes the next write start at the
    // beginning.
    if (failure_ == 0 && (::ftruncate(fd_, 0) != 0 || ::lseek(fd_, 0, SEEK_SET) != 0)) {
        failure_ = errno;
    }
}

Status RecordSpool::copyTo(Utf8RecordWriter& out) {
    flush();
    if (failure_ == 0 && ::lseek(fd_, 0, SEEK_SET) != 0) failure_ = errno;
    std::string block(kBufferSize, '\0');
    while (failure_ == 0) {
        const ssize_t got = ::read(fd_, block.data(), block.size());
        // A read interrupted by a signal is retried, and a return of 0 is the end of the file.
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) failure_ = errno;
        if (got <= 0) break;
        out.append(std::string_view(block).substr(0, static_cast<std::size_t>(got)));
    }
    // Any failure from an earlier write, the rewind or a read ends up here, and out.finish() is
    // then not called.
    if (failure_ != 0) return Error{Error::Kind::WriteFailed, kSpoolName, failure_};
    return out.finish();
}

}  // namespace rezizeza
