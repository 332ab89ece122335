// SPDX-License-Identifier: GPL-3.0-or-later
#include "output/utf8_records.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include "failing_io.h"
#include "messages.h"
#include "test_support.h"

namespace rezizeza {
namespace {

// Each case writes a Mac OS Roman record, a 100000-byte block and the record again through
// FailingIo, then expects UTF-8 output or the German message for the failure.
TEST(Utf8Records, MacRomanRecordsBecomeUtf8OrTheFailureIsReported) {
    const std::string record = test::macRoman("CLIENT\tMüller, Jürgen\t1\t2\tStraße\t\t\t€\n");
    const std::string large(100'000, 'x');  // more than one buffer's worth
    const struct {
        const char* name;
        std::size_t bytesBeforeFailure;
        int failure;  // 0: none
        const char* message;
    } cases[] = {
        {"written", 0, 0, nullptr},
        {"interrupted once, then written", 0, EINTR, nullptr},
        {"full at once", 0, ENOSPC,
         "Standardausgabe konnte nicht gespeichert werden: Kein Speicherplatz mehr auf dem "
         "Datenträger"},
        {"full midway", 70'000, EIO,
         "Standardausgabe konnte nicht gespeichert werden: Ein-/Ausgabefehler"},
    };
    for (const auto& c : cases) {
        test::TempDir dir;
        const auto file = dir / "out";
        const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ASSERT_GE(fd, 0);
        // FailingIo lets the given number of bytes through and then reports the given errno; with
        // EINTR the writer must try again and succeed.
        test::FailingIo io(c.bytesBeforeFailure, c.failure);
        Utf8RecordWriter writer(fd, "Standardausgabe", io);
        writer.append(record);
        writer.append(large);
        writer.append(record);
        // The outcome is taken only from finish; the appends are not checked one by one.
        const Status finished = writer.finish();
        ::close(fd);
        // finish succeeds exactly when the case expects no message.
        EXPECT_EQ(finished.ok(), !c.message) << c.name;
        if (finished.ok() && !c.message) {
            const std::string utf8 = "CLIENT\tMüller, Jürgen\t1\t2\tStraße\t\t\t€\n";
            // Umlauts, ß and € come out as UTF-8, and the block of 'x' comes out as it went in.
            EXPECT_EQ(test::readFile(file), utf8 + large + utf8) << c.name;
        } else if (!finished.ok()) {
            EXPECT_EQ(germanMessage(finished.error()), c.message) << c.name;
        }
    }
}

}  // namespace
}  // namespace rezizeza
