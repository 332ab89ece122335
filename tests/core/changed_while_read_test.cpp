// SPDX-License-Identifier: GPL-3.0-or-later
// A file that another program changes while it is read: whatever it reads as, mapped or read,
// the read ends in an error instead of records made of zeros or of a mix of old and new bytes.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <functional>
#include <string>

#include "files/read_ahead.h"
#include "input/address_reader.h"
#include "messages.h"
#include "test_support.h"

namespace rezizeza {
namespace {

namespace fs = std::filesystem;

// Changes the file once, before the block at `offset` or the first one after it is handed over:
// after the reader mapped it (and brought its pages in), before the caller reads them.
class ChangingIo final : public FileIo {
  public:
    ChangingIo(std::size_t offset, std::function<void()> change, bool mapped)
        : offset_(offset), change_(std::move(change)), mapped_(mapped) {}

    void beforeBlock(std::size_t offset) override {
        if (!change_ || offset < offset_) return;
        change_();
        change_ = nullptr;
    }
    bool mayMap() const override { return mapped_; }
    bool changed() const { return !change_; }

  private:
    std::size_t offset_;
    std::function<void()> change_;
    bool mapped_;
};

void overwriteAt(const fs::path& file, std::size_t offset, std::string_view bytes) {
    const int fd = ::open(file.c_str(), O_WRONLY);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::pwrite(fd, bytes.data(), bytes.size(), static_cast<off_t>(offset)),
              static_cast<ssize_t>(bytes.size()));
    ::close(fd);
}

struct Change {
    const char* name;
    std::size_t lines;          // "Meier;Anna;10020030\n" after the header line
    std::size_t changedBefore;  // the block offset at which the file changes
    std::function<void(const fs::path&, std::size_t size)> change;
};

const Change kChanges[] = {
    {"CutByEightBytesInsideTheLastPage", 2, 0,
     [](const fs::path& f, std::size_t size) { fs::resize_file(f, size - 8); }},
    {"CutByOneByteAtTheEnd", 200000, 1 << 20,
     [](const fs::path& f, std::size_t size) { fs::resize_file(f, size - 1); }},
    {"CutToAQuarter", 200000, 1 << 20,
     [](const fs::path& f, std::size_t size) { fs::resize_file(f, size / 4); }},
    {"CutAndGrownBackToItsSize", 200000, 1 << 20,
     [](const fs::path& f, std::size_t size) {
         fs::resize_file(f, size / 2);
         fs::resize_file(f, size);
     }},
    {"CutAndGrownBackInsideTheLastPage", 2, 0,
     [](const fs::path& f, std::size_t size) {
         fs::resize_file(f, size - 8);
         fs::resize_file(f, size);
     }},
    {"OverwrittenInPlace", 2, 0,
     [](const fs::path& f, std::size_t) { overwriteAt(f, 17, "Schulz;Bernd;5001"); }},
    {"Grown", 200000, 1 << 20,
     [](const fs::path& f, std::size_t size) { overwriteAt(f, size, "Schulz;Bernd;50010517\n"); }},
};

// Mapped or read, with the decoding step on the reading thread (UTF-8) or without (Latin-1).
TEST(ChangedWhileRead, EndsInAReadErrorInsteadOfRecords) {
    test::TempDir dir;
    const fs::path file = dir / "daten.csv";
    for (const Change& c : kChanges) {
        std::string bytes = "Name;Vorname;BLZ\n";
        for (std::size_t i = 0; i < c.lines; ++i) bytes += "Meier;Anna;10020030\n";
        for (const bool mapped : {true, false}) {
            for (const std::int64_t encoding : {0, 2}) {
                SCOPED_TRACE(std::string(c.name) + (mapped ? ", mapped" : ", read") +
                             (encoding == 0 ? ", Latin-1" : ", UTF-8"));
                test::writeFile(file, bytes);
                Result<RegularFile> opened = RegularFile::open(file);
                ChangingIo io(
                    c.changedBefore, [&] { c.change(file, bytes.size()); }, mapped);
                const Result<ReadLines> read =
                    readAddressLines(opened.value(), {encoding, ";", Quotes::Deleted}, io);
                EXPECT_TRUE(io.changed());
                if (read.ok()) {
                    ADD_FAILURE() << "read as if unchanged";
                    continue;
                }
                EXPECT_EQ(germanMessage(read.error()),
                          "Datei " + file.string() +
                              " konnte nicht gelesen werden: Die Datei wurde während des Lesens "
                              "verändert");
            }
        }
    }
}

// A file that stays as it was reads whole through the same hook.
TEST(ChangedWhileRead, AnUnchangedFileReadsWhole) {
    test::TempDir dir;
    test::writeFile(dir / "f", "abcdefg");
    Result<RegularFile> opened = RegularFile::open(dir / "f");
    ASSERT_TRUE(opened.ok());
    ChangingIo io(0, {}, true);
    ReadAhead reader(opened.value(), 4, io);
    std::string all;
    for (Result<std::string_view> block = reader.next(); block.ok() && !block.value().empty();
         block = reader.next()) {
        all += block.value();
    }
    EXPECT_EQ(all, "abcdefg");
}

// A stop asked for while reading ends the read before the next block.
TEST(ChangedWhileRead, AStopAskedForEndsTheReadAtTheNextBlock) {
    struct StoppingIo final : FileIo {
        void beforeBlock(std::size_t offset) override { stop = stop || offset >= 4; }
        bool stopAsked() const override { return stop; }
        bool stop = false;
    };
    test::TempDir dir;
    test::writeFile(dir / "f", std::string(64, 'x'));
    Result<RegularFile> opened = RegularFile::open(dir / "f");
    ASSERT_TRUE(opened.ok());
    StoppingIo io;
    ReadAhead reader(opened.value(), 4, io);
    std::size_t blocks = 0;
    Result<std::string_view> block = reader.next();
    for (; block.ok() && !block.value().empty(); block = reader.next()) ++blocks;
    ASSERT_FALSE(block.ok());
    EXPECT_EQ(block.error().code, ECANCELED);
    EXPECT_LE(blocks, 3u);
}

}  // namespace
}  // namespace rezizeza
