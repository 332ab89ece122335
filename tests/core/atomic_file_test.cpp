// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/atomic_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "messages.h"
#include "test_support.h"

namespace rezizeza {
namespace {

std::size_t entriesIn(const std::filesystem::path& folder) {
    return static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator(folder), {}));
}

TEST(AtomicFile, ReplacesTheTargetOnlyWhenComplete) {
    test::TempDir dir;
    const auto target = dir / "REZIZEZA.TAB";
    test::writeFile(target, "old contents\n");
    for (const std::size_t capacity : {std::size_t{0}, std::size_t{5}, std::size_t{1 << 20}}) {
        test::bytesLeftOnDisk = capacity;
        auto file = AtomicFile::create(target, test::writeUntilFull);
        ASSERT_TRUE(file.ok());
        file.value().append(std::string(2 << 20, 'x'));
        const Status committed = file.value().commit();
        ASSERT_FALSE(committed.ok());
        EXPECT_EQ(
            germanMessage(committed.error()),
            target.string() +
                " konnte nicht gespeichert werden: Kein Speicherplatz mehr auf dem Datenträger");
        EXPECT_EQ(test::readFile(target), "old contents\n");
        EXPECT_EQ(entriesIn(dir.path()), 1u) << "temporary file left behind";
    }
    auto file = AtomicFile::create(target);
    ASSERT_TRUE(file.ok());
    file.value().append("new\n");
    ASSERT_TRUE(file.value().commit().ok());
    EXPECT_EQ(test::readFile(target), "new\n");
    EXPECT_EQ(entriesIn(dir.path()), 1u);
}

TEST(AtomicFile, AbandonedWriteLeavesNothing) {
    test::TempDir dir;
    {
        auto file = AtomicFile::create(dir / "x");
        ASSERT_TRUE(file.ok());
        file.value().append("partial");
    }
    EXPECT_EQ(entriesIn(dir.path()), 0u);
}

TEST(AtomicFile, MissingFolderAndFolderTargetFailWithAMessage) {
    test::TempDir dir;
    const auto missing = AtomicFile::create(dir / "nicht-da" / "REZIZEZA.TAB");
    ASSERT_FALSE(missing.ok());
    EXPECT_EQ(germanMessage(missing.error()),
              (dir / "nicht-da" / "REZIZEZA.TAB").string() +
                  " konnte nicht gespeichert werden: Datei oder Ordner nicht vorhanden");

    std::filesystem::create_directory(dir / "ordner");
    auto onFolder = AtomicFile::create(dir / "ordner");
    ASSERT_TRUE(onFolder.ok());
    onFolder.value().append("x");
    const Status committed = onFolder.value().commit();
    ASSERT_FALSE(committed.ok());
    EXPECT_TRUE(std::filesystem::is_directory(dir / "ordner"));
    EXPECT_EQ(entriesIn(dir.path()), 1u);
}

// Renaming over a FIFO or a device would put a plain file in its place.
TEST(AtomicFile, RefusesToReplaceWhatIsNoRegularFile) {
    test::TempDir dir;
    ASSERT_EQ(mkfifo((dir / "fifo").c_str(), 0600), 0);
    std::filesystem::create_symlink(dir / "fifo", dir / "link");
    for (const char* name : {"fifo", "link"}) {
        const auto file = AtomicFile::create(dir / name);
        ASSERT_FALSE(file.ok()) << name;
        EXPECT_EQ(germanMessage(file.error()),
                  (dir / "fifo").string() +
                      " konnte nicht gespeichert werden: Das Ziel ist keine gewöhnliche Datei")
            << name;
        EXPECT_TRUE(std::filesystem::is_fifo(dir / "fifo")) << name;
        EXPECT_EQ(entriesIn(dir.path()), 2u) << name;
    }
}

TEST(AtomicFile, WritesThroughASymbolicLink) {
    test::TempDir dir;
    test::writeFile(dir / "real", "old");
    std::filesystem::create_symlink(dir / "real", dir / "link");
    auto file = AtomicFile::create(dir / "link");
    ASSERT_TRUE(file.ok());
    file.value().append("new");
    ASSERT_TRUE(file.value().commit().ok());
    EXPECT_TRUE(std::filesystem::is_symlink(dir / "link"));
    EXPECT_EQ(test::readFile(dir / "real"), "new");
}

}  // namespace
}  // namespace rezizeza
