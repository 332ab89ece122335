// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/file_identity.h"

#include <sys/stat.h>

namespace rezizeza {

Status refuseToOverwriteSource(const std::filesystem::path& target, const FileIdentity& source) {
    struct stat info {};
    // An unknown source refuses nothing, and neither does a target that stat cannot examine, such
    // as one not yet created.
    if (!source.known || ::stat(target.c_str(), &info) != 0) return Done{};
    // stat follows symbolic links, so a link to the source matches.
    if (info.st_dev == source.device && info.st_ino == source.inode) {
        return Error{Error::Kind::TargetIsAddressFile, target.string()};
    }
    return Done{};
}

}  // namespace rezizeza
