// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/access_copy.h"

#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <string_view>

namespace rezizeza {
namespace {

constexpr mode_t kGroupBits = 070;
constexpr std::string_view kAccessAcl = "system.posix_acl_access";

// Reads a list or a value whose size can change between asking and reading.
template <class Read>
bool readGrowing(std::string& out, Read read) {
    for (int attempt = 0; attempt < 4; ++attempt) {
        const ssize_t size = read(nullptr, 0);
        if (size < 0) return false;
        out.resize(static_cast<std::size_t>(size));
        const ssize_t got = read(out.data(), out.size());
        if (got >= 0) {
            out.resize(static_cast<std::size_t>(got));
            return true;
        }
        if (errno != ERANGE) return false;
    }
    return false;
}

// What became of the old file's access ACL.
enum class AclCopy { None, Copied, Lost };

// Copies every extended attribute the process may read and set.
AclCopy copyExtendedAttributes(const std::filesystem::path& old, int fd) {
    std::string names;
    if (!readGrowing(names, [&](char* list, std::size_t size) {
            return ::listxattr(old.c_str(), list, size);
        })) {
        return AclCopy::None;  // no attributes, or a file system without them
    }
    AclCopy acl = AclCopy::None;
    for (std::size_t at = 0; at < names.size();) {
        const std::string name(names.c_str() + at);
        at += name.size() + 1;
        std::string value;
        const bool copied =
            readGrowing(value,
                        [&](char* buffer, std::size_t size) {
                            return ::getxattr(old.c_str(), name.c_str(), buffer, size);
                        }) &&
            ::fsetxattr(fd, name.c_str(), value.data(), value.size(), 0) == 0;
        if (name == kAccessAcl) acl = copied ? AclCopy::Copied : AclCopy::Lost;
    }
    return acl;
}

// Takes away the access ACL that the new file got from its folder's default ACL, which the old
// file did not have. False when one is left.
bool removeInheritedAcl(int fd) {
    return ::fremovexattr(fd, kAccessAcl.data()) == 0 || errno == ENODATA || errno == ENOTSUP;
}

}  // namespace

int copyAccess(const std::filesystem::path& old, const struct stat& info, int fd) {
    // Root keeps owner and group; another user keeps the group where it is a member of it.
    if (::fchown(fd, info.st_uid, info.st_gid) != 0) {
        [[maybe_unused]] const int ignored = ::fchown(fd, static_cast<uid_t>(-1), info.st_gid);
    }
    mode_t mode = info.st_mode & 0777;
    struct stat now {};
    const AclCopy acl = copyExtendedAttributes(old, fd);
    // The group's bits would open the file to another group, or say more than a lost ACL; with an
    // ACL left that should not be there they are its mask, and closing them closes its entries.
    if (acl == AclCopy::Lost || (acl == AclCopy::None && !removeInheritedAcl(fd)) ||
        ::fstat(fd, &now) != 0 || now.st_gid != info.st_gid) {
        mode &= ~kGroupBits;
    }
    return ::fchmod(fd, mode) == 0 ? 0 : errno;
}

}  // namespace rezizeza
