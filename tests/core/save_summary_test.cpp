// SPDX-License-Identifier: GPL-3.0-or-later
#include "output/save_summary.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "messages.h"
#include "output/client_file.h"
#include "test_support.h"

namespace rezizeza {
namespace {

using F = RowFate;

// One table row: the file's lines and column count, the start marker and the BLZ and Ort settings,
// the expected status line, and one expected fate per loaded row in row order.
struct Case {
    const char* name;
    std::vector<std::string> lines;
    std::int64_t columns;
    const char* startpos;
    const char* blz;
    const char* ort;
    std::string status;
    std::vector<RowFate> fates;
};

// The case's name stands for it in test names and failures, not its bytes.
void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

const Case kCases[] = {
    {"HeaderAfterATitle",
     {"Adressliste", "Name;BLZ", "Müller;10020030", "Kasse;00000000", "Schulz;10020030"},
     2,
     "BLZ",
     "2",
     "",
     "5 Zeilen · 2 Spalten · Kopfzeile: Zeile 2 · 2 Empfänger · 1 übersprungen (BLZ 00000000)",
     {F::BeforeHeader, F::LeftOut, F::Written, F::Skipped, F::Written}},
    {"NoHeaderLosesTheFirstAddress",
     {"Müller;1", "Schulz;2"},
     2,
     "",
     "2",
     "",
     "2 Zeilen · 2 Spalten · Kopfzeile: Zeile 1 · 1 Empfänger · 0 übersprungen (BLZ 00000000)",
     {F::LeftOut, F::Written}},
    {"HeaderWithZeroBlzLeavesOutTheNextRecord",
     {"Kopf;00000000", "Müller;1", "Schulz;2"},
     2,
     "",
     "2",
     "",
     "3 Zeilen · 2 Spalten · Kopfzeile: Zeile 1 · 1 Empfänger · 1 übersprungen (BLZ 00000000)",
     {F::Skipped, F::LeftOut, F::Written}},
    {"MarkerInTheLastDataLineWritesNothing",
     {"Name;Kontonummer", "Müller;1", "Kontonummer fehlt;2"},
     2,
     "Kontonummer",
     "",
     "",
     "3 Zeilen · 2 Spalten · Kopfzeile: Zeile 3 · Keine Empfänger: nach der Kopfzeile folgen "
     "keine Zeilen · Datenanfang kommt in Zeile 1 und Zeile 3 vor; die letzte gilt",
     {F::BeforeHeader, F::BeforeHeader, F::LeftOut}},
    {"MarkerNowhereAfterTheCounts",
     {"Name;Kontonummer", "Müller;1", "Schulz;2"},
     2,
     "Kontonr",
     "",
     "",
     "3 Zeilen · 2 Spalten · Kopfzeile: Zeile 1 · 2 Empfänger · 0 übersprungen (BLZ 00000000) · "
     "Datenanfang „Kontonr“ kommt in der Datei nicht vor – die erste Zeile gilt als Kopfzeile",
     {F::LeftOut, F::Written, F::Written}},
    {"MarkerTwiceBesideAColumnError",
     {"Kopf", "Name;BLZ", "Müller;1", "Name;BLZ", "Schulz;2"},
     2,
     "BLZ",
     "",
     "3",
     "5 Zeilen · 2 Spalten · Kopfzeile: Zeile 4 · Eintrag in Ort zu groß, so viele Spalten gibt "
     "es nicht · Datenanfang kommt in Zeile 2 und Zeile 4 vor; die letzte gilt",
     {F::BeforeHeader, F::BeforeHeader, F::BeforeHeader, F::LeftOut, F::Written}},
    {"ColumnTooLarge",
     {"a;b", "c;d"},
     2,
     "",
     "",
     "3",
     "2 Zeilen · 2 Spalten · Kopfzeile: Zeile 1 · Eintrag in Ort zu groß, so viele Spalten gibt "
     "es nicht",
     {F::LeftOut, F::Written}},
    {"EmptyFile",
     {},
     0,
     "",
     "",
     "",
     "0 Zeilen · 0 Spalten · Eintrag in Name zu groß, so viele Spalten gibt es nicht",
     {}},
    {"OneLineOneColumn",
     {"nur eine Zeile"},
     1,
     "",
     "",
     "",
     "1 Zeile · 1 Spalte · Kopfzeile: Zeile 1 · Keine Empfänger: nach der Kopfzeile folgen keine "
     "Zeilen",
     {F::LeftOut}},
};

// The fixture adds nothing; each run takes all its data from the Case parameter.
class SaveSummaryCase : public ::testing::TestWithParam<Case> {};

TEST_P(SaveSummaryCase, StatusAndRowFatesFollowWhatASaveWrites) {
    const Case& c = GetParam();
    const LoadedLines loaded = test::loadedLines(c.lines, c.columns);
    ImportSettings settings;
    // The name column is fixed at 1 for every case, so only the start marker, BLZ and Ort vary.
    settings.ed_name = "1";
    settings.ed_startpos = c.startpos;
    settings.ed_blz = c.blz;
    settings.ed_ort = c.ort;
    // summariseSave only computes what a save would do; nothing is written before the status text
    // is checked.
    const SaveSummary summary = summariseSave(settings, loaded);
    EXPECT_EQ(saveSummaryText(summary), c.status);
    // RowFates is built from the same summary and lines, and is asked about every row index, so
    // the collected vector must match c.fates in length and order.
    RowFates fates(summary, loaded);
    std::vector<RowFate> seen;
    for (std::size_t row = 0; row < loaded.zeilen.size(); ++row) seen.push_back(fates.fate(row));
    EXPECT_EQ(seen, c.fates);

    // The counts are those of a real save.
    if (summary.rejected) return;
    // The output file goes into this temporary directory for the rest of the test.
    test::TempDir dir;
    const Result<ClientFilePlan> plan = planClientFile(settings, loaded);
    ASSERT_TRUE(plan.ok());
    // The plan comes from the same settings and lines as the summary, so the counts of the real
    // write can be compared with the summary's counts.
    const Result<RecordCounts> written = writeClientFile(dir / "out.tab", loaded, plan.value());
    if (summary.counts.written == 0) {
        // A save without records writes nothing.
        ASSERT_FALSE(written.ok());
        // The failure must be the NoRecipients kind, not just any error.
        EXPECT_EQ(written.error().kind, Error::Kind::NoRecipients);
        return;
    }
    ASSERT_TRUE(written.ok());
    // Both the written and the skipped-for-zero-BLZ counts of the real write must equal the
    // summary's counts.
    EXPECT_EQ(written.value().written, summary.counts.written);
    EXPECT_EQ(written.value().skippedZeroBlz, summary.counts.skippedZeroBlz);
}

// The lambda names each instantiated test after Case::name instead of an index.
INSTANTIATE_TEST_SUITE_P(Files, SaveSummaryCase, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& row) {
                             return std::string(row.param.name);
                         });

// Empty text, blanks only, and digits with spaces around them all count as column numbers,
// including "0". Signs, letters, tabs, an inner space, a comma and a superscript digit do not.
TEST(SettingMistakes, ColumnNumberIsDigitsWithBlanksAround) {
    const struct {
        const char* text;
        bool number;
    } cases[] = {{"", true},     {"  ", true},   {"3", true},   {" 12 ", true}, {"0", true},
                 {"D", false},   {"-4", false},  {"+3", false}, {"3a", false},  {"1 2", false},
                 {"\t3", false}, {"3,5", false}, {"¹", false}};
    for (const auto& c : cases) {
        // A failure message then shows which input text was being checked.
        SCOPED_TRACE(c.text);
        EXPECT_EQ(isColumnNumberText(c.text), c.number);
    }
}

// Each mistake is named in the status line: in place of the counts when a save fails, and then
// the save fails with the same words; after them when it would only write something odd.
TEST(SettingMistakes, NamedInTheStatusLineAndBySave) {
    // Each row pairs a setting mistake with the status line it should produce and the message
    // planClientFile should fail with.
    const struct {
        const char* name;
        const char* nameColumn;
        const char* ortColumn;
        const char* separator;
        std::int64_t columns;
        std::string status;
        std::string saveError;  // empty: the save writes
    } cases[] = {
        {"letter", "D", "", ";", 2,
         "2 Zeilen · 2 Spalten · Kopfzeile: Zeile 1 · 1 Empfänger · 0 übersprungen (BLZ "
         "00000000) · Name: „D“ ist keine Spaltennummer",
         ""},
        {"negative", "-4", "", ";", 2,
         "2 Zeilen · 2 Spalten · Kopfzeile: Zeile 1 · 1 Empfänger · 0 übersprungen (BLZ "
         "00000000) · Name: „-4“ ist keine Spaltennummer",
         ""},
        {"blanks around a number", " 2 ", "", ";", 2,
         "2 Zeilen · 2 Spalten · Kopfzeile: Zeile 1 · 1 Empfänger · 0 übersprungen (BLZ "
         "00000000)",
         ""},
        {"no separator, column beyond the one", "2", "", "", 1,
         "2 Zeilen · 1 Spalte · Kopfzeile: Zeile 1 · Kein Trennzeichen", "Kein Trennzeichen"},
        {"no separator, first column", "1", "", "", 1,
         "2 Zeilen · 1 Spalte · Kopfzeile: Zeile 1 · 1 Empfänger · 0 übersprungen (BLZ "
         "00000000) · Kein Trennzeichen",
         ""},
        {"too large and not a number", "1", "9x", ";", 2,
         "2 Zeilen · 2 Spalten · Kopfzeile: Zeile 1 · Eintrag in Ort zu groß, so viele Spalten "
         "gibt es nicht · Ort: „9x“ ist keine Spaltennummer",
         "Eintrag in Ort zu groß, so viele Spalten gibt es nicht"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case uses the same two lines, "a;b" and "c;d"; only the column count varies.
        LoadedLines loaded = test::loadedLines({"a;b", "c;d"}, c.columns);
        // The separator is overwritten after loading, so an empty separator can be tested. With
        // it, name column 2 fails with "Kein Trennzeichen", while column 1 still writes and only
        // adds that warning.
        loaded.trennzeichen = c.separator;
        ImportSettings settings;
        settings.ed_name = c.nameColumn;
        settings.ed_ort = c.ortColumn;
        EXPECT_EQ(saveSummaryText(summariseSave(settings, loaded)), c.status);
        const Result<ClientFilePlan> plan = planClientFile(settings, loaded);
        // A successful plan is compared as an empty string. A failed plan's German message must
        // equal saveError, which is the same text that appears in the status line.
        EXPECT_EQ(plan ? std::string() : germanMessage(plan.error()), c.saveError);
    }
}

}  // namespace
}  // namespace rezizeza
