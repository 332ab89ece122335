// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/atomic_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <string>
#include <string_view>

#include "failing_io.h"
#include "messages.h"
#include "test_support.h"

namespace rezizeza {
namespace {

using test::entriesIn;

// Creates an AtomicFile for the target through io, appends all bytes in one call and returns the
// result of commit(); if create fails, its error is returned and nothing is committed.
Status writeWhole(const std::filesystem::path& target, std::string_view bytes,
                  FileIo& io = systemIo()) {
    Result<AtomicFile> file = AtomicFile::create(target, io);
    if (!file) return file.error();
    file.value().append(bytes);
    return file.value().commit();
}

// A failing stat is recorded as a non-fatal failure, and the zero-initialised struct is returned.
struct stat statOf(const std::filesystem::path& file) {
    struct stat info {};
    EXPECT_EQ(::stat(file.c_str(), &info), 0) << file;
    return info;
}

TEST(AtomicFile, ReplacesTheTargetOnlyWhenComplete) {
    test::TempDir dir;
    const auto target = dir / "REZIZEZA.TAB";
    test::writeFile(target, "old contents\n");
    // The three capacities make the disk run full at once, after five bytes, and after 1 MiB.
    for (const std::size_t capacity : {std::size_t{0}, std::size_t{5}, std::size_t{1 << 20}}) {
        test::FailingIo fullDisk(capacity, ENOSPC);
        // 2 << 20 is 2 MiB, more than the largest capacity of 1 << 20, so every capacity runs out
        // before the data is complete.
        const Status committed = writeWhole(target, std::string(2 << 20, 'x'), fullDisk);
        ASSERT_FALSE(committed.ok());
        // The error text is the target path, then the fixed German phrase, then the German wording
        // for ENOSPC.
        EXPECT_EQ(
            germanMessage(committed.error()),
            target.string() +
                " konnte nicht gespeichert werden: Kein Speicherplatz mehr auf dem Datenträger");
        EXPECT_EQ(test::readFile(target), "old contents\n");
        // Exactly one entry in the folder means that the failed attempt removed its temporary
        // file.
        EXPECT_EQ(entriesIn(dir.path()), 1u) << "temporary file left behind";
    }
    // After the failures, a write through the normal system io must still replace the old
    // contents.
    ASSERT_TRUE(writeWhole(target, "new\n").ok());
    EXPECT_EQ(test::readFile(target), "new\n");
    EXPECT_EQ(entriesIn(dir.path()), 1u);
}

TEST(AtomicFile, PiecesLongerThanTheBufferKeepTheirPlace) {
    test::TempDir dir;
    const auto target = dir / "REZIZEZA.TAB";
    // big is exactly one buffer long; bigger is three buffers plus 7 bytes, so it is not a whole
    // multiple of the buffer.
    const std::string big(AtomicFile::kBufferSize, 'x');
    const std::string bigger(3 * AtomicFile::kBufferSize + 7, 'y');
    {
        Result<AtomicFile> file = AtomicFile::create(target);
        ASSERT_TRUE(file.ok());
        for (const std::string_view piece :
             {std::string_view("a"), std::string_view(big), std::string_view("\tb"),
              std::string_view(bigger), std::string_view("\n")}) {
            file.value().appendPiece(piece);
        }
        ASSERT_TRUE(file.value().commit().ok());
    }
    // The small pieces placed between the large ones must keep their order in the output.
    EXPECT_EQ(test::readFile(target), "a" + big + "\tb" + bigger + "\n");
    // A full disk while a piece goes straight to the file is kept for commit().
    test::writeFile(target, "old contents\n");
    // With room for only five bytes, the write fails while bigger goes to the file, and the
    // failure must show up at commit() instead of being lost.
    test::FailingIo fullDisk(5, ENOSPC);
    Result<AtomicFile> file = AtomicFile::create(target, fullDisk);
    ASSERT_TRUE(file.ok());
    file.value().appendPiece("a");
    file.value().appendPiece(bigger);
    file.value().appendPiece("\n");
    EXPECT_FALSE(file.value().commit().ok());
    EXPECT_EQ(test::readFile(target), "old contents\n");
    EXPECT_EQ(entriesIn(dir.path()), 1u) << "temporary file left behind";
}

TEST(AtomicFile, AbandonedWriteLeavesNothing) {
    test::TempDir dir;
    {
        auto file = AtomicFile::create(dir / "x");
        ASSERT_TRUE(file.ok());
        // 3 << 20 is 3 MiB, appended without a commit while the object is still alive.
        file.value().append(std::string(3 << 20, 'x'));
        EXPECT_EQ(entriesIn(dir.path()), 0u) << "the file has a name before it is complete";
    }
    // Once the uncommitted AtomicFile is destroyed, the folder is still empty.
    EXPECT_EQ(entriesIn(dir.path()), 0u);
}

TEST(AtomicFile, ATargetNameAsLongAsTheFileSystemAllowsWorks) {
    test::TempDir dir;
    // 250 bytes is close to the usual 255-byte limit for a single name, yet the replacement must
    // succeed and leave only the target.
    const auto target = dir / std::string(250, 'a');
    test::writeFile(target, "old");
    ASSERT_TRUE(writeWhole(target, "new").ok());
    EXPECT_EQ(test::readFile(target), "new");
    EXPECT_EQ(entriesIn(dir.path()), 1u);
}

TEST(AtomicFile, RefusalsNameTheTargetAndChangeNothing) {
    test::TempDir dir;
    ASSERT_EQ(mkfifo((dir / "fifo").c_str(), 0600), 0);
    std::filesystem::create_symlink(dir / "fifo", dir / "fifo-link");
    std::filesystem::create_directory(dir / "ordner");
    // The link named "loop" points to "loop", i.e. to itself, so resolving it fails with too many
    // symbolic links.
    std::filesystem::create_symlink("loop", dir / "loop");
    const std::string cannot = " konnte nicht gespeichert werden: ";
    const struct {
        std::filesystem::path target;
        std::string message;
    } cases[] = {
        {dir / "nicht-da" / "REZIZEZA.TAB", (dir / "nicht-da" / "REZIZEZA.TAB").string() + cannot +
                                                "Datei oder Ordner nicht vorhanden"},
        {dir / "ordner", (dir / "ordner").string() + cannot + "Das Ziel ist ein Ordner"},
        {dir / "fifo", (dir / "fifo").string() + cannot + "Das Ziel ist keine gewöhnliche Datei"},
        {dir / "fifo-link",
         (dir / "fifo").string() + cannot + "Das Ziel ist keine gewöhnliche Datei"},
        {dir / "loop", (dir / "loop").string() + cannot + "Zu viele symbolische Verknüpfungen"},
    };
    // Each refusal must name the target and leave the four prepared entries (fifo, fifo-link,
    // ordner, loop) as they were.
    for (const auto& c : cases) {
        const Status written = writeWhole(c.target, "x");
        EXPECT_FALSE(written.ok()) << c.target;
        // The message is checked only when the write failed, so error() is never read from a
        // success.
        if (written.ok()) continue;
        EXPECT_EQ(germanMessage(written.error()), c.message);
        EXPECT_TRUE(std::filesystem::is_fifo(dir / "fifo"));
        EXPECT_TRUE(std::filesystem::is_directory(dir / "ordner"));
        EXPECT_TRUE(std::filesystem::is_symlink(dir / "loop"));
        EXPECT_EQ(entriesIn(dir.path()), 4u) << c.target;
    }
}

TEST(AtomicFile, WritesThroughASymbolicLinkAndBreaksAHardLink) {
    test::TempDir dir;
    test::writeFile(dir / "real", "old");
    std::filesystem::create_symlink(dir / "real", dir / "link");
    std::filesystem::create_hard_link(dir / "real", dir / "hard");
    ASSERT_TRUE(writeWhole(dir / "link", "new").ok());
    EXPECT_TRUE(std::filesystem::is_symlink(dir / "link"));
    EXPECT_EQ(test::readFile(dir / "real"), "new");
    // Replacing whole keeps the old file intact until the new one is complete; the other
    // name of a hard link therefore keeps the old contents.
    EXPECT_EQ(test::readFile(dir / "hard"), "old");
}

// With umask 027 a new file gets 0666 & ~027 = 0640.
TEST(AtomicFile, ANewFileGetsTheModeOfTheUmask) {
    test::TempDir dir;
    const mode_t previous = ::umask(027);
    const Status written = writeWhole(dir / "neu", "x");
    ::umask(previous);
    ASSERT_TRUE(written.ok());
    EXPECT_EQ(statOf(dir / "neu").st_mode & 07777, 0640u);
}

TEST(AtomicFile, AReplacedFileKeepsItsModeOwnerAndAttributes) {
    test::TempDir dir;
    const auto target = dir / "REZIZEZA.TAB";
    const bool root = ::geteuid() == 0;
    // 0444 is among the modes, so an old file that is read-only must not block its replacement.
    for (const mode_t mode : {0600, 0640, 0604, 0444, 0660}) {
        test::writeFile(target, "old");
        ASSERT_EQ(::chmod(target.c_str(), mode), 0);
        if (root) {
            // As root the old file is given owner and group 65534, which the replacement must
            // keep.
            ASSERT_EQ(::chown(target.c_str(), 65534, 65534), 0);
        }
        ASSERT_TRUE(writeWhole(target, "new").ok()) << std::oct << mode;
        const struct stat info = statOf(target);
        EXPECT_EQ(info.st_mode & 07777, mode) << std::oct << mode;
        if (root) {
            EXPECT_EQ(info.st_uid, 65534u);
            EXPECT_EQ(info.st_gid, 65534u);
        }
    }
    // Extended attributes are checked last and are skipped on file systems without user.*
    // attributes; the mode and owner checks above have already run.
    if (::setxattr(target.c_str(), "user.herkunft", "bank", 4, 0) != 0) {
        GTEST_SKIP() << "no user.* extended attributes on this file system";
    }
    ASSERT_TRUE(writeWhole(target, "newer").ok());
    // The buffer is zeroed because getxattr stores no terminating NUL, and EXPECT_STREQ needs one.
    char value[16] = {};
    EXPECT_EQ(::getxattr(target.c_str(), "user.herkunft", value, sizeof value), 4);
    EXPECT_STREQ(value, "bank");
}

// A user who may replace the file but cannot give it the old group must not open it to its own
// group instead.
TEST(AtomicFile, AGroupThatCannotBeKeptLosesItsAccess) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to prepare a file of another group";
    test::TempDir dir;
    // The folder is opened to everyone so the child, no longer root, can create the new file in
    // it.
    ASSERT_EQ(::chmod(dir.path().c_str(), 0777), 0);
    const auto target = dir / "REZIZEZA.TAB";
    test::writeFile(target, "old");
    // The old file belongs to root and group 4242 with mode 0664, a group the unprivileged child
    // cannot give a file.
    ASSERT_EQ(::chown(target.c_str(), 0, 4242), 0);
    ASSERT_EQ(::chmod(target.c_str(), 0664), 0);
    // Runs in a child process so that dropping root does not affect the test process; exit codes
    // 10 to 13 identify the step that failed.
    const int status = test::exitStatusInChild([&] {
        if (!test::dropRoot()) return 10;
        if (!writeWhole(target, "new").ok()) return 11;
        struct stat info {};
        if (::stat(target.c_str(), &info) != 0) return 12;
        // 0604 is 0664 with the group bits cleared, which is the required result when the old
        // group cannot be kept.
        return (info.st_mode & 07777) == 0604 ? 0 : 13;
    });
    EXPECT_EQ(status, 0);
    EXPECT_EQ(test::readFile(target), "new");
}

// The kernel's form of an ACL in the system.posix_acl_* attributes: a version, then entries of
// tag, permissions and id, sorted by tag and id.
struct AclEntry {
    std::uint16_t tag;
    std::uint16_t permissions;
    // Entries given without an id get all bits set in this field.
    std::uint32_t id = static_cast<std::uint32_t>(-1);
};

// Serialises an ACL as the version value 2 as a uint32, then for each entry its tag and
// permissions as uint16 and its id as uint32, all in host byte order.
std::string aclBytes(std::initializer_list<AclEntry> entries) {
    std::string bytes;
    // Appends the raw bytes of a value of any type, using that type's size.
    const auto put = [&bytes](auto value) {
        bytes.append(reinterpret_cast<const char*>(&value), sizeof value);
    };
    put(std::uint32_t{2});
    for (const AclEntry& e : entries) {
        put(e.tag);
        put(e.permissions);
        put(e.id);
    }
    return bytes;
}

constexpr std::uint16_t kUserObj = 0x01, kUser = 0x02, kGroupObj = 0x04, kMask = 0x10,
                        kOther = 0x20;
constexpr const char* kAccessAcl = "system.posix_acl_access";

// The access ACL of a file; "(none)" without one.
std::string accessAclOf(const std::filesystem::path& file) {
    char value[256];
    // 256 bytes are enough for the ACLs built here: 4 + 5 × 8 = 44 bytes.
    const ssize_t size = ::getxattr(file.c_str(), kAccessAcl, value, sizeof value);
    // A failed getxattr of any kind, including a missing attribute, is reported as "(none)".
    return size < 0 ? "(none)" : std::string(value, static_cast<std::size_t>(size));
}

// A folder whose default ACL lets the user nobody read and write every new file in it must not
// open a replaced file to nobody: the new file has the old one's ACL, or none when it had none.
TEST(AtomicFile, AReplacedFileHasTheOldAclNotTheFoldersDefault) {
    test::TempDir dir;
    // The default ACL gives uid 65534 read and write, and every file created in the folder would
    // inherit that.
    const std::string folderDefault =
        aclBytes({{kUserObj, 7}, {kUser, 7, 65534}, {kGroupObj, 5}, {kMask, 7}, {kOther, 0}});
    if (::setxattr(dir.path().c_str(), "system.posix_acl_default", folderDefault.data(),
                   folderDefault.size(), 0) != 0) {
        GTEST_SKIP() << "no ACLs on this file system (" << std::strerror(errno) << ")";
    }
    const auto target = dir / "REZIZEZA.TAB";
    test::writeFile(target, "old");
    // The old file inherited the folder default when it was created, so its access ACL is removed
    // and its mode set to 0640 before the replacement.
    ASSERT_EQ(::removexattr(target.c_str(), kAccessAcl), 0);
    ASSERT_EQ(::chmod(target.c_str(), 0640), 0);
    ASSERT_TRUE(writeWhole(target, "new").ok());
    // The replaced file must neither carry the folder's default nor lose its 0640 mode.
    EXPECT_EQ(accessAclOf(target), "(none)");
    EXPECT_EQ(statOf(target).st_mode & 07777, 0640u);

    const std::string own =
        aclBytes({{kUserObj, 6}, {kUser, 4, 4242}, {kGroupObj, 4}, {kMask, 4}, {kOther, 0}});
    ASSERT_EQ(::setxattr(target.c_str(), kAccessAcl, own.data(), own.size(), 0), 0);
    // The comparison uses the ACL as the kernel reports it back, not the bytes that were set.
    const std::string before = accessAclOf(target);
    ASSERT_TRUE(writeWhole(target, "newer").ok());
    EXPECT_EQ(accessAclOf(target), before);
    // 0640 matches this ACL: owner 6, group bits equal to the mask 4, others 0.
    EXPECT_EQ(statOf(target).st_mode & 07777, 0640u);
}

}  // namespace
}  // namespace rezizeza
