// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <vector>

#include "core_shortcuts.h"
#include "files/read_ahead.h"
#include "input/address_reader.h"
#include "input/laden.h"
#include "input/preview_table.h"
#include "messages.h"
#include "test_support.h"

namespace rezizeza {
namespace {

// Copies the stored lines into strings so they can be compared and printed.
std::vector<std::string> linesOf(const LineStore& store) {
    std::vector<std::string> lines;
    for (std::size_t i = 0; i < store.size(); ++i) lines.emplace_back(store[i]);
    return lines;
}

struct ReadCase {
    const char* name;
    std::string bytes;
    std::string separator;
    std::vector<std::string> lines;
    std::int64_t columns;
};

TEST(AddressReader, LinesAndColumnCount) {
    // Only lines that hold the separator count toward the columns, so "mixed line ends" gives 0.
    // In "a;;;b" the separator ";;" matches once and leaves ";b", giving 2.
    const ReadCase cases[] = {
        {"empty file is one empty line", "", ";", {""}, 0},
        {"final line end adds no line", "a;b\n", ";", {"a;b"}, 2},
        {"inner empty line kept", "a;b\n\nc\n", ";", {"a;b", "", "c"}, 2},
        {"CRLF", "a;b\r\nc;d\r\n", ";", {"a;b", "c;d"}, 2},
        {"lone CR of old Mac files", "a;b\rc;d;e\r", ";", {"a;b", "c;d;e"}, 3},
        {"mixed line ends", "a\r\nb\nc\rd", ";", {"a", "b", "c", "d"}, 0},
        {"CR CR is an empty line", "a\r\rb", ";", {"a", "", "b"}, 0},
        {"quotes deleted", "\"Müller\";\"Hans\";\"Berlin\"", ";", {"Müller;Hans;Berlin"}, 3},
        {"no quoting rule", "\"Müller; Hans\";Berlin", ";", {"Müller; Hans;Berlin"}, 3},
        {"doubled quotes vanish", "a\"\"b", ";", {"ab"}, 0},
        {"trailing blanks trimmed", "abc  \t \n", ";", {"abc"}, 0},
        {"blank before a quote kept", "abc \"\n", ";", {"abc "}, 0},
        {"leading blanks kept", "  abc", ";", {"  abc"}, 0},
        {"trailing tabs trimmed before counting", "a\tb\t\t", "\t", {"a\tb"}, 2},
        {"title line without separator", "Titel\na;b;c\n", ";", {"Titel", "a;b;c"}, 3},
        {"multi-character separator", "a;;b;c;;d", ";;", {"a;;b;c;;d"}, 3},
        {"separator not overlapping", "a;;;b", ";;", {"a;;;b"}, 2},
        {"empty separator occurs nowhere", "a;b", "", {"a;b"}, 0},
        {"NUL bytes are kept", std::string("a\0;b", 4), ";", {std::string("a\0;b", 4)}, 2},
        {"only line ends", "\n\n", ";", {"", ""}, 0},
    };
    test::TempDir dir;
    for (const ReadCase& c : cases) {
        const auto file = dir / "input.csv";
        test::writeFile(file, c.bytes);
        std::vector<std::string> expected;
        // Expected lines pass through test::macRoman, the form in which the reader stores lines.
        for (const std::string& line : c.lines) expected.push_back(test::macRoman(line));
        const Result<ReadLines> read = test::readAddressFile(file, 2 /* UTF-8 */, c.separator);
        EXPECT_TRUE(read.ok()) << c.name;
        // Skips the comparisons when the read failed, so that value() is never taken from an
        // error.
        if (!read.ok()) continue;
        EXPECT_EQ(linesOf(read.value().zeilen), expected) << c.name;
        EXPECT_EQ(read.value().columnCount, c.columns) << c.name;
    }
}

// The fifth line has 12 fields and the other nine have 8; the widest line sets the count.
TEST(AddressReader, WidestLineSetsTheColumnCount) {
    std::string bytes;
    for (int i = 0; i < 10; ++i)
        bytes += i == 4 ? "1;2;3;4;5;6;7;8;9;10;11;12\n" : "1;2;3;4;5;6;7;8\n";
    test::TempDir dir;
    test::writeFile(dir / "f.csv", bytes);
    const auto read = test::readAddressFile(dir / "f.csv", 0, ";");
    ASSERT_TRUE(read.ok());
    EXPECT_EQ(read.value().columnCount, 12);
    EXPECT_EQ(read.value().zeilen.size(), 10u);
}

// The same text, encoded with iconv for each popup encoding, must give the same stored lines and 2
// columns.
TEST(AddressReader, EveryEncodingReadsTheSameLines) {
    const std::string text = "\"Name\";\"Straße\"\r\n\"Müller\";\"Hauptstraße 5\"\r\n";
    test::TempDir dir;
    for (const auto& e : test::kPopupEncodings) {
        test::writeFile(dir / "f.csv", test::encodeWithIconv(text, e.iconvName));
        const auto read = test::readAddressFile(dir / "f.csv", e.index, ";");
        EXPECT_TRUE(read.ok()) << e.iconvName;
        if (!read.ok()) continue;
        EXPECT_EQ(linesOf(read.value().zeilen),
                  (std::vector<std::string>{test::macRoman("Name;Straße"),
                                            test::macRoman("Müller;Hauptstraße 5")}))
            << e.iconvName;
        EXPECT_EQ(read.value().columnCount, 2) << e.iconvName;
    }
}

// In both encodings the character before B, which the stored line shows as '?', is not taken for
// the separator "|"; only the real "|" splits, so there are 2 columns.
TEST(AddressReader, ALookAlikeNeverCutsALine) {
    test::TempDir dir;
    for (const auto& [index, bytes] : {std::pair<std::int64_t, std::string>{0,
                                                                            "A\xA6"
                                                                            "B|C\n"},
                                       {2,
                                        "A\xC2\xA6"
                                        "B|C\n"}}) {
        SCOPED_TRACE(index);
        test::writeFile(dir / "f.csv", bytes);
        const auto read = test::readAddressFile(dir / "f.csv", index, "|");
        ASSERT_TRUE(read.ok());
        EXPECT_EQ(linesOf(read.value().zeilen), std::vector<std::string>{"A?B|C"});
        EXPECT_EQ(read.value().columnCount, 2);
    }
}

// With quotes respected, in every encoding (single-byte ones are joined before decoding).
TEST(AddressReader, QuotesRespectedJoinLinesAndKeepTheirQuotes) {
    // Each quoted line end (LF, CRLF or CR) becomes one blank. Quotes and doubled quotes stay in
    // the line, and a quote left open joins everything to the end and sets quoteOpen.
    const struct {
        const char* name;
        std::string text;
        std::vector<std::string> lines;
        std::int64_t columns;
        bool quoteOpen;
    } cases[] = {
        {"quoted separator", "\"a;b\";c\n", {"\"a;b\";c"}, 2, false},
        {"quoted LF, CRLF and CR each one blank",
         "\"x\ny\";\"u\r\nv\";\"p\rq\"\r\nz\n",
         {"\"x y\";\"u v\";\"p q\"", "z"},
         3,
         false},
        {"blanks inside quotes stay, after the last field go",
         "\"Straße  \"  \n",
         {"\"Straße  \""},
         0,
         false},
        {"doubled quotes stay doubled in the line",
         "\"sagt \"\"hallo\"\"\";ü\n",
         {"\"sagt \"\"hallo\"\"\";ü"},
         2,
         false},
        {"a quote left open runs to the end", "a;\"b\n\nc;d  \n", {"a;\"b  c;d"}, 2, true},
    };
    test::TempDir dir;
    for (const auto& c : cases) {
        std::vector<std::string> expected;
        for (const std::string& line : c.lines) expected.push_back(test::macRoman(line));
        for (const auto& e : test::kPopupEncodings) {
            test::writeFile(dir / "f.csv", test::encodeWithIconv(c.text, e.iconvName));
            Result<RegularFile> opened = RegularFile::open(dir / "f.csv");
            ASSERT_TRUE(opened.ok());
            // Reads through readAddressLines with the popup index, ";" and Quotes::Csv, without
            // the test helper.
            const auto read = readAddressLines(opened.value(), {e.index, ";", Quotes::Csv});
            EXPECT_TRUE(read.ok()) << c.name << ", " << e.iconvName;
            if (!read.ok()) continue;
            EXPECT_EQ(linesOf(read.value().zeilen), expected) << c.name << ", " << e.iconvName;
            EXPECT_EQ(read.value().columnCount, c.columns) << c.name << ", " << e.iconvName;
            EXPECT_EQ(read.value().quoteOpen, c.quoteOpen) << c.name << ", " << e.iconvName;
        }
    }
}

// Reads the way a file system that cannot map files does.
struct UnmappedIo final : FileIo {
    // Makes ReadAhead read into buffers instead of mapping the file.
    bool mayMap() const override { return false; }
};

// The blocks a reader hands over, in order, up to the empty one that ends them.
std::vector<std::string> blocksOf(const std::filesystem::path& file, std::size_t blockSize,
                                  ReadAhead::BlockStep step, FileIo& io) {
    Result<RegularFile> opened = RegularFile::open(file);
    EXPECT_TRUE(opened.ok());
    // The step, if any, is moved into the reader.
    ReadAhead reader(opened.value(), blockSize, io, std::move(step));
    std::vector<std::string> blocks;
    for (;;) {
        const Result<std::string_view> block = reader.next();
        EXPECT_TRUE(block.ok());
        // Stops at an error or at the empty block that ends the file.
        if (!block || block.value().empty()) return blocks;
        blocks.emplace_back(block.value());
    }
}

// Mapped or read, the same blocks; a step's empty output must not read as the end of the file,
// and what it gives at the end comes last.
TEST(ReadAhead, BlocksWithAndWithoutAStepOnTheReadingThread) {
    test::TempDir dir;
    test::writeFile(dir / "f", "abcdefg");
    using Blocks = std::vector<std::string>;
    // At the end it gives "Ende", it turns the block "cd" into empty output and passes every other
    // block through.
    const auto dropCd = [](std::string_view bytes, bool end, std::string& out) {
        out = end ? "Ende" : bytes == "cd" ? "" : std::string(bytes);
    };
    const auto nothing = [](std::string_view, bool, std::string& out) { out.clear(); };
    UnmappedIo unmapped;
    // Runs once with the system's mapping and once with plain reads.
    for (FileIo* io : {&systemIo(), static_cast<FileIo*>(&unmapped)}) {
        // Blocks of 2 bytes over the 7 bytes "abcdefg" leave a last block of 1 byte.
        EXPECT_EQ(blocksOf(dir / "f", 2, {}, *io), (Blocks{"ab", "cd", "ef", "g"}));
        EXPECT_EQ(blocksOf(dir / "f", 2, dropCd, *io), (Blocks{"ab", "ef", "g", "Ende"}));
        // The step empties every output, so no block comes out, yet the reading still ends.
        EXPECT_EQ(blocksOf(dir / "f", 2, nothing, *io), Blocks{});
    }
}

// Another program cutting the file short while the caller reads a block must not end this one:
// the pages lost read as zeros, and the reading ends with an error at the next block.
TEST(ReadAhead, AFileCutShortWhileMappedIsAReadError) {
    test::TempDir dir;
    const auto file = dir / "f";
    // The page size is used so that the cut falls in the middle of a page.
    const std::size_t page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
    test::writeFile(file, std::string(8 * page, 'x'));
    Result<RegularFile> opened = RegularFile::open(file);
    ASSERT_TRUE(opened.ok());
    // Blocks of four pages: the second block covers pages 4 to 7 of the file.
    ReadAhead reader(opened.value(), 4 * page, systemIo());
    ASSERT_TRUE(reader.next().ok());
    const Result<std::string_view> second = reader.next();
    ASSERT_TRUE(second.ok());
    // Cuts the file to four and a half pages while the second block is held.
    std::filesystem::resize_file(file, 4 * page + page / 2);
    EXPECT_EQ(second.value().substr(0, page / 2), std::string(page / 2, 'x'));
    // Pages 5 to 7 of the file, which no longer exist, read as zeros.
    EXPECT_EQ(second.value().substr(page), std::string(3 * page, '\0'));
    const Result<std::string_view> end = reader.next();
    ASSERT_FALSE(end.ok());
    // The next block reports ReadFailed instead of ending normally.
    EXPECT_EQ(end.error().kind, Error::Kind::ReadFailed);
}

// A failed read still takes over the new separator ("\\t" becomes a Tab), while the lines and the
// column count stay from the earlier read.
TEST(Laden, SeparatorTakesEffectEvenWhenTheFileIsGone) {
    test::TempDir dir;
    test::writeFile(dir / "f.csv", "a;b;c\nd;e\n");
    LoadedLines loaded;
    ImportSettings settings;
    ASSERT_TRUE(laden(dir / "f.csv", settings, loaded).ok());
    EXPECT_EQ(loaded.anz_zeilen(), 2);
    EXPECT_EQ(loaded.anz_spalten, 3);

    std::filesystem::remove(dir / "f.csv");
    settings.ed_separator = "\\t";
    const Status again = laden(dir / "f.csv", settings, loaded);
    ASSERT_FALSE(again.ok());
    EXPECT_EQ(germanMessage(again.error()),
              "Datei " + (dir / "f.csv").string() + " ist nicht vorhanden");
    EXPECT_EQ(loaded.trennzeichen, "\t");
    EXPECT_EQ(loaded.anz_zeilen(), 2);
    EXPECT_EQ(loaded.anz_spalten, 3);
    // The preview still shows the old read, split as it was.
    EXPECT_EQ(PreviewTable(loaded).cell(0, 2), "b");
}

// The column count is counted again for each read: 12, then 5, not the larger of the two.
TEST(Laden, ReadingAgainCountsColumnsAfresh) {
    test::TempDir dir;
    test::writeFile(dir / "f.csv", "1;2;3;4;5;6;7;8;9;10;11;12\n");
    test::writeFile(dir / "g.csv", "1,2,3,4,5\n");
    LoadedLines loaded;
    ImportSettings settings;
    ASSERT_TRUE(laden(dir / "f.csv", settings, loaded).ok());
    EXPECT_EQ(loaded.anz_spalten, 12);
    settings.ed_separator = ",";
    ASSERT_TRUE(laden(dir / "g.csv", settings, loaded).ok());
    EXPECT_EQ(loaded.anz_spalten, 5);
}

// The separator typed as "ä" matches the same letter read from an ISO-8859-1 file, so "aäbäc"
// gives 3 fields.
TEST(Laden, SeparatorAndMarkerTypedWithUmlautsMatchTheLines) {
    test::TempDir dir;
    test::writeFile(dir / "f.csv", test::encodeWithIconv("aäbäc\n", "ISO-8859-1"));
    LoadedLines loaded;
    ImportSettings settings;
    settings.ed_separator = "ä";
    ASSERT_TRUE(laden(dir / "f.csv", settings, loaded).ok());
    EXPECT_EQ(loaded.anz_spalten, 3);
}

// Without Quotes::Csv, quotes are deleted and "Müller; Hans" splits at ";", keeping the leading
// blank of " Hans". A line with fewer fields shows empty cells.
TEST(PreviewTable, HeadingsWidthsAndCells) {
    test::TempDir dir;
    test::writeFile(dir / "f.csv",
                    "Titel\n\"Müller\";\"Hans\";\"Berlin\"\n\"Müller; Hans\";Berlin\n");
    LoadedLines loaded;
    ImportSettings settings;
    settings.pop_Encoding = 2;
    ASSERT_TRUE(laden(dir / "f.csv", settings, loaded).ok());
    // The table is built once and shows whatever loaded holds at the moment, as the later re-reads
    // prove.
    const PreviewTable table(loaded);
    EXPECT_EQ(table.columnCount(), 3);
    EXPECT_EQ(table.rowCount(), 3u);
    EXPECT_EQ(PreviewTable::heading(1), "1");
    EXPECT_EQ(loaded.spaltenbreite, kStandardSpaltenbreite);
    EXPECT_EQ(table.cell(0, 1), "Titel");
    EXPECT_EQ(table.cell(0, 2), "");
    EXPECT_EQ(table.cell(1, 1), test::macRoman("Müller"));
    EXPECT_EQ(table.cell(2, 2), " Hans");
    EXPECT_EQ(table.cell(2, 3), "Berlin");

    settings.ed_breite = "80";
    ASSERT_TRUE(laden(dir / "f.csv", settings, loaded).ok());
    EXPECT_EQ(loaded.spaltenbreite, 80);

    settings.ed_separator = "#";
    ASSERT_TRUE(laden(dir / "f.csv", settings, loaded).ok());
    // "#" occurs in no line, so there are no columns.
    EXPECT_EQ(table.columnCount(), 0);

    // With quotes respected, cells are cut by them and shown without them.
    settings.ed_separator = ";";
    settings.csv = true;
    ASSERT_TRUE(laden(dir / "f.csv", settings, loaded).ok());
    EXPECT_EQ(table.columnCount(), 3);
    // With quotes respected, the quoted text is one cell and is shown without its quotes.
    EXPECT_EQ(table.cell(2, 1), test::macRoman("Müller; Hans"));
    EXPECT_EQ(table.cell(2, 2), "Berlin");
    EXPECT_FALSE(loaded.quoteOpen);
}

}  // namespace
}  // namespace rezizeza
