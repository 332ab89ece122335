// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/file_io.h"

#include <unistd.h>

#include <cerrno>

namespace rezizeza {

ssize_t FileIo::read(int fd, void* buffer, std::size_t size) { return ::read(fd, buffer, size); }

ssize_t FileIo::write(int fd, const void* buffer, std::size_t size) {
    return ::write(fd, buffer, size);
}

// Goes through the virtual write, so a test's failing override is what gets retried.
int FileIo::writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t wrote = write(fd, bytes.data(), bytes.size());
        if (wrote < 0 && errno == EINTR) continue;
        if (wrote < 0) return errno;
        // A write that makes no progress counts as a full disk, so the loop cannot spin forever.
        if (wrote == 0) return ENOSPC;
        bytes.remove_prefix(static_cast<std::size_t>(wrote));
    }
    return 0;
}

FileIo& systemIo() {
    // One shared instance, built on the first call.
    static FileIo io;
    return io;
}

}  // namespace rezizeza
