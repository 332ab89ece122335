// SPDX-License-Identifier: GPL-3.0-or-later
#include "output/client_file.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "messages.h"
#include "string_sink.h"
#include "test_support.h"

namespace rezizeza {
namespace {

// Converts each UTF-8 line with test::macRoman, appends it to zeilen, and sets the separator and
// column count as given; all other LoadedLines fields keep their defaults.
LoadedLines loadedFrom(std::initializer_list<std::string_view> utf8Lines, std::string separator,
                       std::int64_t columns) {
    LoadedLines loaded;
    for (const std::string_view line : utf8Lines) loaded.zeilen.append(test::macRoman(line));
    loaded.trennzeichen = std::move(separator);
    loaded.anz_spalten = columns;
    return loaded;
}

// The records as one room each, checked against the same records written piece by piece.
std::string recordsOf(const LoadedLines& loaded, const ImportSettings& settings) {
    // The records are written twice, once into a StringSink and once into a PieceSink, so output
    // built from pieces must equal output written whole.
    const Result<ClientFilePlan> plan = planClientFile(settings, loaded);
    EXPECT_TRUE(plan.ok());
    test::StringSink sink;
    appendClientRecords(loaded.zeilen, loaded.trennzeichen, loaded.quotes, plan.value().rules,
                        plan.value().startLine, sink);
    test::PieceSink pieces;
    appendClientRecords(loaded.zeilen, loaded.trennzeichen, loaded.quotes, plan.value().rules,
                        plan.value().startLine, pieces);
    EXPECT_EQ(pieces.bytes, sink.bytes) << "written in pieces";
    return sink.bytes;
}

// Columns are counted from 1, and 0 for the comment column selects no column; the marker
// "Kontonummer" decides which line is the start line.
ImportSettings workedExampleSettings() {
    ImportSettings s;
    s.ed_startpos = "Kontonummer";
    s.ed_name = "1";
    s.ed_vorname = "2";
    s.ed_strasse = "3";
    s.ed_ort = "4";
    s.ed_kontonummer = "5";
    s.ed_blz = "6";
    s.ed_kommentar = "0";
    s.ed_verwendungszweck = "7";
    return s;
}

// Four lines: a title, a header holding the marker, one full record, and a record whose BLZ is
// 00000000.
const LoadedLines workedExample =
    loadedFrom({"Adressliste Stand Januar", "Name;Vorname;Straße;Ort;Kontonummer;BLZ;Zweck",
                "Müller;Jürgen;Hauptstraße 5;12345 Musterstadt;1234567890;10020030;Miete",
                "Kasse;;;;0;00000000;"},
               ";", 7);

TEST(ClientFile, WorkedExampleComesOutByteForByte) {
    // The expected output is spelled out as byte escapes, so the exact byte value of every
    // converted character is fixed.
    const std::string expected =
        "\x43\x4C\x49\x45\x4E\x54\x09\x4D\x9F\x6C\x6C\x65\x72\x2C\x20\x4A\x9F\x72\x67\x65\x6E\x09"
        "\x31\x32\x33\x34\x35\x36\x37\x38\x39\x30\x09\x31\x30\x30\x32\x30\x30\x33\x30\x09\x48\x61"
        "\x75\x70\x74\x73\x74\x72\x61\xA7\x65\x20\x35\x09\x31\x32\x33\x34\x35\x20\x4D\x75\x73\x74"
        "\x65\x72\x73\x74\x61\x64\x74\x09\x09\x4D\x69\x65\x74\x65\n";

    test::TempDir dir;
    const Result<ClientFilePlan> plan = planClientFile(workedExampleSettings(), workedExample);
    ASSERT_TRUE(plan.ok());
    EXPECT_EQ(plan.value().startLine, 1u);
    const auto counts = writeClientFile(dir / "REZIZEZA.TAB", workedExample, plan.value());
    ASSERT_TRUE(counts.ok());
    // The row with BLZ 00000000 is left out and counted apart from the one written record.
    EXPECT_EQ(counts.value().written, 1u);
    EXPECT_EQ(counts.value().skippedZeroBlz, 1u);
    EXPECT_EQ(test::readFile(dir / "REZIZEZA.TAB"), expected);
}

// For each field, the value 3 (equal to the column count) is accepted; then that field and every
// later one are set to 4, and only the field first in table order must be named.
TEST(ClientFile, ColumnCheckReportsTheFirstFieldTooLarge) {
    const LoadedLines loaded = loadedFrom({"a;b;c"}, ";", 3);
    const struct {
        const char* name;
        // A member pointer lets one loop cover all eight settings fields.
        std::string ImportSettings::*field;
        const char* message;
    } fields[] = {
        {"Name", &ImportSettings::ed_name,
         "Eintrag in Name zu groß, so viele Spalten gibt es nicht"},
        {"Vorname", &ImportSettings::ed_vorname,
         "Eintrag in Vorname zu groß, so viele Spalten gibt es nicht"},
        {"Kontonummer", &ImportSettings::ed_kontonummer,
         "Eintrag in Kontonummer zu groß, so viele Spalten gibt es nicht"},
        {"BLZ", &ImportSettings::ed_blz, "Eintrag in BLZ zu groß, so viele Spalten gibt es nicht"},
        {"Strasse", &ImportSettings::ed_strasse,
         "Eintrag in Strasse zu groß, so viele Spalten gibt es nicht"},
        {"Ort", &ImportSettings::ed_ort, "Eintrag in Ort zu groß, so viele Spalten gibt es nicht"},
        {"Kommentar", &ImportSettings::ed_kommentar,
         "Eintrag in Kommentar zu groß, so viele Spalten gibt es nicht"},
        {"Verwendungszweck", &ImportSettings::ed_verwendungszweck,
         "Eintrag in Verwendungszweck zu groß, so viele Spalten gibt es nicht"},
    };
    for (std::size_t i = 0; i < std::size(fields); ++i) {
        // A fresh ImportSettings on each round leaves every earlier field at its default.
        ImportSettings s;
        s.*fields[i].field = "3";  // equal to the column count: accepted
        EXPECT_TRUE(planClientFile(s, loaded).ok()) << fields[i].name;
        // This field and every later one too large: only this one is reported.
        for (std::size_t k = i; k < std::size(fields); ++k) s.*fields[k].field = "4";
        const auto rejected = planClientFile(s, loaded);
        EXPECT_FALSE(rejected.ok()) << fields[i].name;
        if (rejected.ok()) continue;
        EXPECT_EQ(germanMessage(rejected.error()), fields[i].message);
    }
    ImportSettings negative;
    negative.ed_name = "-5";
    // A negative column number is not rejected as too large.
    EXPECT_TRUE(planClientFile(negative, loaded).ok());

    const LoadedLines noColumns = loadedFrom({"abc"}, ";", 0);
    ImportSettings one;
    one.ed_ort = "1";
    // With zero columns even column 1 is rejected, while settings that select no column pass.
    EXPECT_FALSE(planClientFile(one, noColumns).ok());
    EXPECT_TRUE(planClientFile(ImportSettings{}, noColumns).ok());
}

// Name comes from column 1 and BLZ from column 2; in each record the fields after CLIENT are name,
// account number, BLZ and then four more, separated by tabs.
TEST(ClientFile, StartLineAndRecordsLeftOut) {
    ImportSettings s;
    s.ed_name = "1";
    s.ed_blz = "2";
    const struct {
        const char* name;
        std::string marker;
        std::initializer_list<std::string_view> lines;
        std::string expected;
    } cases[] = {
        {"last line with the marker starts",
         "K",
         {"x;1", "x;2", "x;3", "K;4", "x;5", "x;6", "x;7", "K;8", "a;9", "b;10"},
         "CLIENT\ta\t\t9\t\t\t\t\nCLIENT\tb\t\t10\t\t\t\t\n"},
        {"empty marker starts at line 0", "", {"h;BLZ", "a;1"}, "CLIENT\ta\t\t1\t\t\t\t\n"},
        {"marker found nowhere starts at line 0",
         "zzz",
         {"h;BLZ", "a;1"},
         "CLIENT\ta\t\t1\t\t\t\t\n"},
        {"marker is case-sensitive", "k", {"K;1", "a;2"}, "CLIENT\ta\t\t2\t\t\t\t\n"},
        {"start line is the last line", "K", {"a;1", "K;2"}, ""},
        {"zero BLZ gives no record",
         "",
         {"h;BLZ", "a;00000000", "b;0", "c;"},
         "CLIENT\tb\t\t0\t\t\t\t\nCLIENT\tc\t\t\t\t\t\t\n"},
        {"zero BLZ on the start line moves the skipped record",
         "",
         {"h;00000000", "a;1", "b;2"},
         "CLIENT\tb\t\t2\t\t\t\t\n"},
        {"shorter line gets empty values",
         "",
         {"h;x", "a;1", "b"},
         "CLIENT\ta\t\t1\t\t\t\t\nCLIENT\tb\t\t\t\t\t\t\n"},
        {"empty line gives an empty record", "", {"h;x", ""}, "CLIENT\t\t\t\t\t\t\t\n"},
        {"Tab in a value is written unchanged",
         "",
         {"h;x", "a\tb;1"},
         "CLIENT\ta\tb\t\t1\t\t\t\t\n"},
    };
    // Only the marker changes between cases; the other settings carry over.
    for (const auto& c : cases) {
        s.ed_startpos = c.marker;
        EXPECT_EQ(recordsOf(loadedFrom(c.lines, ";", 2), s), c.expected) << c.name;
    }
}

// A first name is joined to the name with ", "; if the first name is empty or a single blank, only
// the name is written, while two blanks still count as a first name.
TEST(ClientFile, NameAndFirstName) {
    ImportSettings s;
    s.ed_name = "1";
    s.ed_vorname = "2.9";
    const struct {
        const char* name;
        std::string vornameColumn;
        std::string line;
        std::string nameField;
    } cases[] = {
        {"with first name", "2", "Müller;Jürgen", "Müller, Jürgen"},
        {"settings text 2.9 selects column 2", "2.9", "Müller;Jürgen", "Müller, Jürgen"},
        {"single blank first name", "2", "Müller; ", "Müller"},
        {"empty first name", "2", "Müller;", "Müller"},
        {"no first-name column", "0", "Müller;Jürgen", "Müller"},
        {"negative column is empty", "-1", "Müller;Jürgen", "Müller"},
        {"first name beyond the line", "2", "Müller", "Müller"},
        {"two blanks are a first name", "2", "Müller;  ", "Müller,   "},
    };
    for (const auto& c : cases) {
        s.ed_vorname = c.vornameColumn;
        // With no marker the header "h;v" is the start line, so only the second line becomes a
        // record.
        const std::string records = recordsOf(loadedFrom({"h;v", c.line}, ";", 2), s);
        // The expected name is converted the same way as the input lines.
        EXPECT_EQ(records, test::macRoman("CLIENT\t" + c.nameField + "\t\t\t\t\t\t\n")) << c.name;
    }
}

// With splitting on, a valid German IBAN replaces both the account and the BLZ:
// DE89370400440532013000 gives BLZ 37040044 and account 0532013000, written as 532013000.
TEST(ClientFile, GermanIbansGiveKontonummerAndBlz) {
    ImportSettings s;
    s.ed_name = "1";
    s.ed_kontonummer = "2";
    s.ed_blz = "3";
    s.ibanZerlegen = true;
    const struct {
        const char* name;
        std::string line;
        std::string record;  // "" when the line gives none
        std::size_t notSplit;
    } cases[] = {
        {"valid, BIC in the BLZ column", "A;DE89370400440532013000;COBADEFFXXX",
         "CLIENT\tA\t532013000\t37040044\t\t\t\t\n", 0},
        {"valid, BLZ column empty", "A;DE02120300000000202051;",
         "CLIENT\tA\t202051\t12030000\t\t\t\t\n", 0},
        {"blanks and lower case", "A;de89 3704 0044 0532 0130 00;x",
         "CLIENT\tA\t532013000\t37040044\t\t\t\t\n", 0},
        {"check fails: unchanged, counted", "A;DE89370400440532013001;x",
         "CLIENT\tA\tDE89370400440532013001\tx\t\t\t\t\n", 1},
        {"foreign: unchanged, counted", "A;AT611904300234573201;x",
         "CLIENT\tA\tAT611904300234573201\tx\t\t\t\t\n", 1},
        {"plain account number: unchanged, not counted", "A;532013000;37040044",
         "CLIENT\tA\t532013000\t37040044\t\t\t\t\n", 0},
        {"zero BLZ column wins over the IBAN", "A;DE89370400440532013000;00000000", "", 0},
    };
    // A failed check or a foreign IBAN leaves both columns unchanged and counts once in
    // ibanNotSplit; a plain account number is neither changed nor counted.
    for (const auto& c : cases) {
        const LoadedLines loaded = loadedFrom({"Name;IBAN;BIC", c.line}, ";", 3);
        const Result<ClientFilePlan> plan = planClientFile(s, loaded);
        EXPECT_TRUE(plan.ok()) << c.name;
        if (!plan.ok()) continue;
        test::StringSink sink;
        const RecordCounts counts = appendClientRecords(
            loaded.zeilen, loaded.trennzeichen, Quotes::Deleted, plan.value().rules, 0, sink);
        EXPECT_EQ(sink.bytes, c.record) << c.name;
        EXPECT_EQ(counts.ibanNotSplit, c.notSplit) << c.name;
    }
    // Off, or on the header line that is left out: nothing split and nothing counted.
    s.ibanZerlegen = false;
    EXPECT_EQ(recordsOf(loadedFrom({"h;i;b", "A;DE89370400440532013000;x"}, ";", 3), s),
              "CLIENT\tA\tDE89370400440532013000\tx\t\t\t\t\n");
    test::StringSink sink;
    const LoadedLines headerOnly = loadedFrom({"A;DE89370400440532013001;x"}, ";", 3);
    // The rules are taken from s and splitting is switched back on, because s now has it off.
    RecordRules splitting = recordRulesOf(s);
    splitting.splitIbans = true;
    EXPECT_EQ(appendClientRecords(headerOnly.zeilen, ";", Quotes::Deleted, splitting, 0, sink)
                  .ibanNotSplit,
              0u);
}

// Splitting uses the separator stored with the loaded lines: "a,b;c" gives the columns "a,b" and
// "c", so column 2 yields the name "c".
TEST(ClientFile, SplitsWithTheSeparatorOfTheLastRead) {
    ImportSettings s;
    s.ed_name = "2";
    s.ed_separator = ",";  // changed after the read: no effect
    EXPECT_EQ(recordsOf(loadedFrom({"h;x", "a,b;c"}, ";", 2), s), "CLIENT\tc\t\t\t\t\t\t\n");
}

TEST(ClientFile, NothingToWriteKeepsTheFileThere) {
    test::TempDir dir;
    const LoadedLines loaded = loadedFrom({"only the header"}, ";", 0);
    const auto plan = planClientFile(ImportSettings{}, loaded);
    ASSERT_TRUE(plan.ok());
    const std::filesystem::path target = dir / "REZIZEZA.TAB";
    // Runs with no file at the target and with an existing one; when there are no records, neither
    // case may create or change anything.
    for (const bool existing : {false, true}) {
        SCOPED_TRACE(existing ? "over a file" : "no file there");
        if (existing) test::writeFile(target, "CLIENT\tA\t1\t2\t\t\t\t\n");
        const Result<RecordCounts> written = writeClientFile(target, loaded, plan.value());
        ASSERT_FALSE(written.ok());
        EXPECT_EQ(germanMessage(written.error()), "Keine Empfänger – nichts gespeichert");
        EXPECT_EQ(std::filesystem::exists(target), existing);
        if (existing) {
            EXPECT_EQ(test::readFile(target), "CLIENT\tA\t1\t2\t\t\t\t\n");
        }
        // Counting the folder's entries shows that no temporary file is left behind.
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()),
                                std::filesystem::directory_iterator()),
                  existing ? 1 : 0);
    }
}

}  // namespace
}  // namespace rezizeza
