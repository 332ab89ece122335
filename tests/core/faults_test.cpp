// SPDX-License-Identifier: GPL-3.0-or-later
// Hostile files and failing reads and writes: a German message, and nothing lost.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <functional>
#include <iostream>

#include "core_shortcuts.h"
#include "failing_io.h"
#include "input/address_reader.h"
#include "input/laden.h"
#include "messages.h"
#include "output/client_file.h"
#include "settings/settings_file.h"
#include "test_support.h"

namespace rezizeza {
namespace {

using test::entriesIn;

// The message every non-regular path must give, built from the path as given.
std::string notRegular(const std::filesystem::path& file) {
    return "Datei " + file.string() +
           " ist keine gewöhnliche Datei und kann nicht eingelesen werden";
}

// Holds a descriptor open for the length of a test.
struct OpenDescriptor {
    // -1 stands for no descriptor, so the destructor closes only what was opened, even when an
    // ASSERT returns early.
    int fd = -1;
    ~OpenDescriptor() {
        if (fd >= 0) ::close(fd);
    }
};

// Each case first loads good.csv and then tries the bad path with the same LoadedLines. The
// earlier lines must survive, and no read may block, whether on a FIFO without a writer or on an
// endless /dev/zero.
TEST(ReadFaults, WhatIsNoRegularFileNeverBlocksAndKeepsThePreviousLines) {
    test::TempDir dir;
    test::writeFile(dir / "good.csv", "a;b;c\nd;e\n");
    OpenDescriptor fifoWriter, socket;
    ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
    ASSERT_EQ(::mkfifo((dir / "fifo-in-use").c_str(), 0600), 0);
    // Opening with O_RDWR gives the FIFO a writer without waiting for a reader, so this case has a
    // live other end.
    fifoWriter.fd = ::open((dir / "fifo-in-use").c_str(), O_RDWR | O_NONBLOCK);
    ASSERT_GE(fifoWriter.fd, 0);
    socket.fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string socketPath = (dir / "socket").string();
    // sun_path must hold the path and its terminating NUL, hence the strict less-than and the copy
    // of size() + 1 bytes.
    ASSERT_LT(socketPath.size(), sizeof address.sun_path);
    std::memcpy(address.sun_path, socketPath.c_str(), socketPath.size() + 1);
    ASSERT_EQ(::bind(socket.fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    std::filesystem::create_symlink("loop", dir / "loop");

    const struct {
        const char* name;
        std::filesystem::path file;
        std::string message;
    } cases[] = {
        {"vanished", dir / "weg.csv",
         "Datei " + (dir / "weg.csv").string() + " ist nicht vorhanden"},
        {"folder", dir.path(), notRegular(dir.path())},
        {"FIFO without writer", dir / "fifo", notRegular(dir / "fifo")},
        {"FIFO with a writer", dir / "fifo-in-use", notRegular(dir / "fifo-in-use")},
        {"endless device", "/dev/zero", notRegular("/dev/zero")},
        {"terminal-like device", "/dev/tty", notRegular("/dev/tty")},
        {"socket", socketPath, notRegular(socketPath)},
    };
    for (const auto& c : cases) {
        // /dev/tty may not exist, for example without a terminal, and then the case is skipped.
        if (c.file == "/dev/tty" && !std::filesystem::exists(c.file)) continue;
        LoadedLines loaded;
        ImportSettings settings;
        // Loading good.csv first gives 2 lines and 3 columns that the failed read must leave in
        // place.
        ASSERT_TRUE(laden(dir / "good.csv", settings, loaded).ok());
        const Status read = laden(c.file, settings, loaded);
        EXPECT_FALSE(read.ok()) << c.name;
        // On an unexpected success there is no error to read the message from.
        if (read.ok()) continue;
        EXPECT_EQ(germanMessage(read.error()), c.message) << c.name;
        EXPECT_EQ(loaded.anz_zeilen(), 2) << c.name;
        EXPECT_EQ(loaded.anz_spalten, 3) << c.name;
    }
}

TEST(ReadFaults, AReadFailingMidwayIsReported) {
    test::TempDir dir;
    const auto file = dir / "f.csv";
    // Three lines, 14 bytes in all.
    test::writeFile(file, "a;b;c\nd;e\nf;g\n");
    const struct {
        const char* name;
        std::size_t bytesFirst;
        int error;
        std::string message;  // empty: the read succeeds
    } cases[] = {
        {"fails at once", 0, EIO,
         "Datei " + file.string() + " konnte nicht gelesen werden: Ein-/Ausgabefehler"},
        {"fails midway", 7, EIO,
         "Datei " + file.string() + " konnte nicht gelesen werden: Ein-/Ausgabefehler"},
        {"interrupted read is repeated", 7, EINTR, ""},
    };
    for (const auto& c : cases) {
        // Example: with 7 and EIO the reads deliver "a;b;c\nd" and the next fails. With EINTR that
        // failure happens only once, the reader repeats the call, the limit is lifted, and all 3
        // lines arrive.
        test::FailingIo failing(c.bytesFirst, c.error);
        const Result<ReadLines> read = test::readAddressFile(file, 0, ";", failing);
        EXPECT_EQ(read.ok(), c.message.empty()) << c.name;
        // Line counts are checked only when success was expected; an unexpected success is already
        // reported above.
        if (read.ok() && c.message.empty()) {
            EXPECT_EQ(read.value().zeilen.size(), 3u) << c.name;
        } else if (!read.ok()) {
            EXPECT_EQ(germanMessage(read.error()), c.message) << c.name;
        }
    }
}

// Unlike a non-regular path, a regular file that cannot be opened leaves no lines and no columns
// behind.
TEST(ReadFaults, AFileThatCannotBeOpenedEmptiesTheLines) {
    test::TempDir dir;
    // Read and search rights for others let the child reach good.csv after it gives up root.
    std::filesystem::permissions(
        dir.path(), std::filesystem::perms::others_read | std::filesystem::perms::others_exec,
        std::filesystem::perm_options::add);
    test::writeFile(dir / "good.csv", "a;b;c\n");
    test::writeFile(dir / "secret.csv", "x;y\n");
    std::filesystem::permissions(dir / "good.csv", std::filesystem::perms::others_read,
                                 std::filesystem::perm_options::add);
    // No rights at all on secret.csv make opening it fail with access denied.
    std::filesystem::permissions(dir / "secret.csv", std::filesystem::perms::none);
    const std::string expected = "Datei " + (dir / "secret.csv").string() +
                                 " konnte nicht gelesen werden: Zugriff verweigert";
    // The child process drops root, so the test process keeps its rights. Each nonzero return from
    // 10 to 14 names the step that went wrong.
    const int status = test::exitStatusInChild([&] {
        // Root ignores file modes, so without dropping it secret.csv would open.
        if (!test::dropRoot()) return 10;
        LoadedLines loaded;
        ImportSettings settings;
        if (!laden(dir / "good.csv", settings, loaded).ok()) return 11;
        const Status read = laden(dir / "secret.csv", settings, loaded);
        if (read.ok()) return 12;
        if (germanMessage(read.error()) != expected) {
            std::cerr << germanMessage(read.error()) << '\n';
            return 13;
        }
        return loaded.anz_zeilen() == 0 && loaded.anz_spalten == 0 ? 0 : 14;
    });
    EXPECT_EQ(status, 0);
}

// The read must fail with the out-of-memory message and leave no lines.
TEST(ReadFaults, AFileTooBigForMemoryIsRefused) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "AddressSanitizer ends the program on a failed allocation instead of throwing";
#else
    test::TempDir dir;
    const auto file = dir / "huge.csv";
    test::writeFile(file, "");
    // 1 << 40 bytes is 1 TiB, far beyond memory, yet on disk the file holds no data.
    std::filesystem::resize_file(file, std::uintmax_t{1} << 40);  // sparse: takes no disk space
    LoadedLines loaded;
    const Status read = laden(file, ImportSettings{}, loaded);
    ASSERT_FALSE(read.ok());
    EXPECT_EQ(
        germanMessage(read.error()),
        "Datei " + file.string() + " konnte nicht gelesen werden: Nicht genug Arbeitsspeicher");
    EXPECT_EQ(loaded.anz_zeilen(), 0);
#endif
}

using Writer = std::function<Status(const std::filesystem::path&, FileIo&)>;

// Writes 2000 lines as a client file, so the write goes on past the 50- and 64-byte points where
// the fault cases stop it. Plan failures are passed on as they come.
Status writeManyClients(const std::filesystem::path& target, FileIo& io) {
    LoadedLines loaded;
    for (int i = 0; i < 2000; ++i) loaded.zeilen.append("Meier;Anna;12345;10020030");
    loaded.trennzeichen = ";";
    loaded.anz_spalten = 4;
    ImportSettings settings;
    settings.ed_name = "1";
    settings.ed_blz = "4";
    const Result<ClientFilePlan> plan = planClientFile(settings, loaded);
    if (!plan) return plan.error();
    const Result<RecordCounts> written = writeClientFile(target, loaded, plan.value(), io);
    if (!written) return written.error();
    return Done{};
}

// Default settings, so only the write path is tested.
Status writeSettings(const std::filesystem::path& target, FileIo& io) {
    return saveSettings(target, ImportSettings{}, io);
}

// Every way a write can fail leaves the old file as it was and no temporary file beside it.
TEST(WriteFaults, AFailedWriteLeavesTheOldFileAndNoTemporaryFile) {
    const struct {
        const char* name;
        Writer write;
    } writers[] = {{kClientFileName, writeManyClients}, {kSettingsFileName, writeSettings}};
    // The line ends are mixed, so the exact byte comparison fails on any rewrite, even one that
    // only changes line ends.
    const std::string oldBytes = "alter Inhalt\r\nbleibt\n";
    for (const auto& w : writers) {
        // A fresh folder for each writer, so entriesIn counts only that writer's target and any
        // leftover temporary file.
        test::TempDir dir;
        // Search rights for others let a child that gave up root still reach the target.
        std::filesystem::permissions(dir.path(), std::filesystem::perms::others_exec,
                                     std::filesystem::perm_options::add);
        const auto target = dir / w.name;
        const std::string prefix = target.string() + " konnte nicht gespeichert werden: ";
        // A child process's own message, handed back through a pipe (which no file size limit
        // or permission stops).
        const auto messageInChild = [&](const std::function<bool()> prepare) {
            // The child returns its message through this pipe, because in the "file size limit"
            // case it cannot write to files past 64 bytes.
            int channel[2];
            if (::pipe(channel) != 0) return std::string("no pipe");
            // The child sets its limit or drops root in prepare and then writes through systemIo,
            // so the failure comes from the real system.
            const int status = test::exitStatusInChild([&] {
                if (!prepare()) return 10;
                const Status s = w.write(target, systemIo());
                const std::string message = s.ok() ? "" : germanMessage(s.error());
                // An empty message for a successful write still yields status 0, and the parent
                // then compares against an empty string.
                return ::write(channel[1], message.data(), message.size()) ==
                               static_cast<ssize_t>(message.size())
                           ? 0
                           : 11;
            });
            ::close(channel[1]);
            char buffer[512];
            // The parent has closed the write end, so the read returns 0 once the child is gone
            // instead of waiting.
            const ssize_t got = ::read(channel[0], buffer, sizeof buffer);
            ::close(channel[0]);
            // This text matches no expected message, so the EXPECT fails and shows the child's
            // status.
            if (status != 0 || got < 0) return "child failed: " + std::to_string(status);
            return std::string(buffer, static_cast<std::size_t>(got));
        };
        const struct {
            const char* name;
            std::function<std::string()> run;  // the program's message
            std::string reason;
        } cases[] = {
            {"disk full at once",
             [&] {
                 // A budget of 0 makes the very first write fail with ENOSPC.
                 test::FailingIo fullDisk(0, ENOSPC);
                 const Status s = w.write(target, fullDisk);
                 return s.ok() ? "" : germanMessage(s.error());
             },
             "Kein Speicherplatz mehr auf dem Datenträger"},
            {"disk full after 50 bytes",
             [&] {
                 // The first 50 bytes reach the disk, so a partly written temporary file must be
                 // removed.
                 test::FailingIo fullDisk(50, ENOSPC);
                 const Status s = w.write(target, fullDisk);
                 return s.ok() ? "" : germanMessage(s.error());
             },
             "Kein Speicherplatz mehr auf dem Datenträger"},
            {"file size limit",
             [&] {
                 // With SIGXFSZ ignored, a write past the 64-byte RLIMIT_FSIZE fails with an error
                 // instead of ending the child. The soft and hard limits are the same.
                 return messageInChild([] {
                     std::signal(SIGXFSZ, SIG_IGN);
                     const rlimit limit{64, 64};
                     return setrlimit(RLIMIT_FSIZE, &limit) == 0;
                 });
             },
             "Die Datei ist zu groß"},
            {"no permission",
             [&] {
                 // Root ignores the folder's mode, so the child also gives up root.
                 std::filesystem::permissions(dir.path(), std::filesystem::perms::owner_write,
                                              std::filesystem::perm_options::remove);
                 std::string message = messageInChild(test::dropRoot);
                 // Write rights come back before the next case writes the old bytes again and
                 // before the folder is removed.
                 std::filesystem::permissions(dir.path(), std::filesystem::perms::owner_write,
                                              std::filesystem::perm_options::add);
                 return message;
             },
             "Zugriff verweigert"},
        };
        // Each case writes the old bytes afresh, so one case's outcome cannot hide another's.
        for (const auto& c : cases) {
            test::writeFile(target, oldBytes);
            EXPECT_EQ(c.run(), prefix + c.reason) << w.name << ": " << c.name;
            EXPECT_EQ(test::readFile(target), oldBytes) << w.name << ": " << c.name;
            // One entry: the target alone, with no temporary file beside it.
            EXPECT_EQ(entriesIn(dir.path()), 1u) << w.name << ": " << c.name;
        }
    }
}

// Both writers must fail with a message naming the path, and neither may create anything outside
// the folder it was given.
TEST(WriteFaults, AMissingOrBlockedFolderIsReported) {
    test::TempDir dir;
    // The client writer does not create the missing parent folder "nicht-da".
    const auto client = dir / "nicht-da" / kClientFileName;
    const Status missing = writeManyClients(client, systemIo());
    ASSERT_FALSE(missing.ok());
    EXPECT_EQ(
        germanMessage(missing.error()),
        client.string() + " konnte nicht gespeichert werden: Datei oder Ordner nicht vorhanden");

    // The settings folder is created when missing, but a file in its place stops that.
    test::writeFile(dir / "config", "eine Datei");
    // "config" is a file, so creating the settings folder there must fail.
    const auto settings = dir / "config" / kSettingsFileName;
    const Status blocked = writeSettings(settings, systemIo());
    ASSERT_FALSE(blocked.ok());
    EXPECT_EQ(germanMessage(blocked.error()),
              settings.string() +
                  " konnte nicht gespeichert werden: Ein Teil des Pfades ist kein Ordner");
    // The file standing in the folder's place stays as it was.
    EXPECT_EQ(test::readFile(dir / "config"), "eine Datei");
    EXPECT_EQ(entriesIn(dir.path()), 1u);
}

}  // namespace
}  // namespace rezizeza
