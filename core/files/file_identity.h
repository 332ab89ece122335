// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <sys/types.h>

#include <filesystem>

#include "error.h"

namespace rezizeza {

// Which file on which device: the same for every name (link or path) the file has.
struct FileIdentity {
    dev_t device = 0;
    ino_t inode = 0;
    bool known = false;

    bool operator==(const FileIdentity&) const = default;
};

// Refuses to write `target` (followed through links) when it is the file `source` that was
// read; a target that does not exist yet is never the source.
Status refuseToOverwriteSource(const std::filesystem::path& target, const FileIdentity& source);

}  // namespace rezizeza
