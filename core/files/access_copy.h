// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <sys/stat.h>

#include <filesystem>

namespace rezizeza {

// Gives the new file `fd` the access of the file `old` (described by `info`) it is about to
// replace: owner and group where the process may change them, extended attributes and ACLs
// where the file system has them (exactly those: none that the folder's default ACL gave the new
// file), and the permission bits. Whatever cannot be carried over
// makes the new file more closed, never more open. Returns 0 or the errno of setting the bits.
int copyAccess(const std::filesystem::path& old, const struct stat& info, int fd);

}  // namespace rezizeza
