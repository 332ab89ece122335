// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/file_io.h"

#include <unistd.h>

namespace rezizeza {

ssize_t FileIo::read(int fd, void* buffer, std::size_t size) { return ::read(fd, buffer, size); }

ssize_t FileIo::write(int fd, const void* buffer, std::size_t size) {
    return ::write(fd, buffer, size);
}

FileIo& systemIo() {
    static FileIo io;
    return io;
}

}  // namespace rezizeza
