// SPDX-License-Identifier: GPL-3.0-or-later
// The converter's one pass must write exactly what the window writes from its loaded lines.
#include "output/client_stream.h"

#include <gtest/gtest.h>

#include <string>

#include "input/laden.h"
#include "output/client_file.h"
#include "output/save_summary.h"
#include "string_sink.h"
#include "test_support.h"

namespace rezizeza {
namespace {

// The window path's results that the streamed conversion must match: written bytes, record counts,
// the line of a quote left open if any, the start line, and the first and last marker lines.
struct Written {
    std::string bytes;
    RecordCounts counts;
    std::optional<std::size_t> openQuoteLine;
    std::size_t headerLine = 0;
    MarkedLines startMarker;
};

// What the window writes: the loaded lines, the start line found among them, the records.
Written windowPath(const std::filesystem::path& file, const ImportSettings& settings) {
    LoadedLines loaded;
    // EXPECT_TRUE is used rather than ASSERT_TRUE because gtest's fatal assertions need a function
    // returning void, so a failure is recorded and the function goes on.
    EXPECT_TRUE(laden(file, settings, loaded).ok());
    const Result<ClientFilePlan> plan = planClientFile(settings, loaded);
    EXPECT_TRUE(plan.ok());
    test::StringSink sink;
    Written written;
    // Records come from the loaded lines with their separator and quote setting, using the plan's
    // column rules and start line, all into one in-memory sink.
    written.counts = appendClientRecords(loaded.zeilen, loaded.trennzeichen, loaded.quotes,
                                         plan.value().rules, plan.value().startLine, sink);
    written.bytes = std::move(sink.bytes);
    // The open-quote line comes from a separate save summary over the same settings and loaded
    // lines.
    written.openQuoteLine = summariseSave(settings, loaded).openQuoteLine;
    written.headerLine = plan.value().startLine;
    written.startMarker = plan.value().startMarkerLines;
    return written;
}

// Columns 1 to 5 go to ed_name, ed_vorname, ed_kontonummer, ed_blz and ed_verwendungszweck in the
// order of the header Name;Vorname;Kontonummer;BLZ;Zweck that the generated files use; only the
// marker, CSV quoting and IBAN splitting vary.
ImportSettings settingsFor(std::string marker, bool csv, bool iban = false) {
    ImportSettings s;
    s.ed_startpos = std::move(marker);
    s.ed_name = "1";
    s.ed_vorname = "2";
    s.ed_kontonummer = "3";
    s.ed_blz = "4";
    s.ed_verwendungszweck = "5";
    s.pop_Encoding = 5;  // WindowsANSI
    s.csv = csv;
    s.ibanZerlegen = iban;
    return s;
}

// Ordinary lines, enough for several of the reader's blocks, with the marker line at the given
// line numbers.
std::string bigFile(const std::vector<std::size_t>& markerLines, std::size_t lines) {
    std::string text;
    for (std::size_t i = 0; i < lines; ++i) {
        if (std::find(markerLines.begin(), markerLines.end(), i) != markerLines.end()) {
            text += "Name;Vorname;Kontonummer;BLZ;Zweck\r\n";
        } else {
            const std::string blz = i % 97 == 0 ? "00000000" : std::to_string(10000000 + i);
            // Every data line has a quoted name with a non-ASCII byte, a quoted purpose with
            // doubled quotes, and trailing blanks before CRLF.
            text += "\"M\xFCller " + std::to_string(i) + "\";\"J\xFCrgen\";" +
                    std::to_string(i * 7) + ";" + blz + ";\"Miete \"\"" + std::to_string(i) +
                    "\"\"\"   \r\n";
        }
    }
    return text;
}

// Lines whose Kontonummer is a German IBAN (valid, with blanks or lower case, or failing its
// check), a foreign one or a plain account number; the BLZ column holds BICs, text or 00000000.
std::string ibanFile(std::size_t lines) {
    static const char* const accounts[] = {
        "DE89370400440532013000",          "de02 1203 0000 0000 2020 51",
        "DE89370400440532013001",          "AT611904300234573201",
        "GB82WEST12345698765432",          "0532013000",
        "\"DE89 3704 0044 0532 0130 00\"",
    };
    static const char* const blzs[] = {"COBADEFFXXX", "00000000", "37040044", ""};
    std::string text = "Name;Vorname;Kontonummer;BLZ;Zweck\r\n";
    for (std::size_t i = 0; i < lines; ++i) {
        // Record i takes account i % 7 and BLZ i % 4; as 7 and 4 share no factor, all 28 pairings
        // recur every 28 records, e.g. record 5 pairs 0532013000 with 00000000.
        text += "N" + std::to_string(i) + ";V;" + accounts[i % std::size(accounts)] + ";" +
                blzs[i % std::size(blzs)] + ";Z\r\n";
    }
    return text;
}

// Lines for a cleaned list: the same recipients again in other case, with blanks or padded
// accounts, and lines each step leaves out, with a 00000000 line now and then.
std::string cleanFile(const std::vector<std::size_t>& markerLines, std::size_t lines) {
    std::string text;
    for (std::size_t i = 0; i < lines; ++i) {
        if (std::find(markerLines.begin(), markerLines.end(), i) != markerLines.end()) {
            text += "Name;Vorname;Kontonummer;BLZ;Zweck\r\n";
            continue;
        }
        const std::size_t who = i % 1000;
        std::string name = i % 3 == 0   ? "  M\xFCller  " + std::to_string(who)
                           : i % 3 == 1 ? "M\xDCLLER " + std::to_string(who)
                                        : "m\xFCller\t" + std::to_string(who);
        std::string account = (i % 2 == 0 ? "00" : "") + std::to_string(who * 7 + 1);
        std::string blz = "10000000";
        if (i % 97 == 0) blz = "00000000";
        if (i % 13 == 0) blz = "12345678";
        if (i % 17 == 0) account = "keine Nummer";
        if (i % 19 == 0) name.clear();
        if (i % 23 == 0) account = "DE89370400440532013001";
        if (i % 29 == 0) account = "DE89 3704 0044 0532 0130 00";
        if (i % 31 == 0) account = "AT611904300234573201";
        text += "\"" + name + "\";\"J\xFCrgen\";" + account + ";" + blz + ";Miete " +
                std::to_string(i) + "\r\n";
    }
    return text;
}

// A cleaned list with records too long to be held back while others are checked, one of them
// repeated, between short ones.
std::string longRecordsFile() {
    const std::string longName(std::size_t{3} << 19, 'L');  // 1.5 MiB
    std::string text = "Name;Vorname;Kontonummer;BLZ;Zweck\r\n";
    // Each round writes A<round>, the long record, A0 again and a line B whose account is text, so
    // the long record appears three times and A0 four times.
    for (int i = 0; i < 3; ++i) {
        text += "A" + std::to_string(i) + ";V;1;10000000;Z\r\n";
        text += longName + ";V;2;10000000;Z\r\n";
        text += "A0;V;1;10000000;Z\r\nB;V;keine;10000000;Z\r\n";
    }
    return text;
}

TEST(ClientStream, WritesWhatTheWindowWrites) {
    struct Case {
        const char* name;
        std::string bytes;
        std::string marker;
        bool csv;
        int restarts;  // of the streaming output: batches of lines (1 MiB) holding the marker
        bool iban = false;
        bool clean = false;
        bool firstLineData = false;
    };
    constexpr std::size_t kLines = 60000;  // about 4 MB: several blocks
    const std::vector<Case> cases = {
        {"no marker", bigFile({}, kLines), "", false, 0},
        {"marker never found", bigFile({}, kLines), "Kontonummer", false, 0},
        {"marker in the first line", bigFile({0}, kLines), "Kontonummer", false, 1},
        {"marker early", bigFile({3}, kLines), "Kontonummer", true, 1},
        {"marker late", bigFile({kLines - 2}, kLines), "Kontonummer", false, 1},
        {"marker several times, across blocks", bigFile({2, 20000, 40001}, kLines), "Kontonummer",
         true, 3},
        {"marker in the last line", bigFile({5, kLines - 1}, kLines), "Kontonummer", true, 2},
        {"quoted separators and line breaks",
         "Kopf\nName;Vorname;Kontonummer;BLZ;Zweck\n\"A;B\";\"x\r\ny\";1;2;\"z\"\"\"  \n"
         "\"Kontonummer\nsteht hier\";a;b;c;d\n",
         "Kontonummer", true, 1},
        {"a quote left open", "N;V;K;B;Z\n1;2;3;4;\"offen;bis\n\nzum Ende  \n", "", true, 0},
        {"no line end at the end", "a;b;c;d;e\nf;g;h;i;j", "", false, 0},
        {"IBANs split", ibanFile(50000), "Kontonummer", false, 1, true},
        {"IBANs split, quotes respected", ibanFile(50000), "Kontonummer", true, 1, true},
        {"IBANs left as they are", ibanFile(100), "Kontonummer", false, 1, false},
        {"first line holds data", bigFile({}, 100), "", false, 0, false, false, true},
        {"cleaned", cleanFile({0}, kLines), "Kontonummer", true, 1, false, true},
        {"cleaned, IBANs split anyway", ibanFile(5000), "Kontonummer", false, 1, false, true},
        {"cleaned, marker several times: repeats counted afresh",
         cleanFile({2, 25000, 50000}, kLines), "Kontonummer", true, 3, false, true},
        {"cleaned, first line holds data", cleanFile({}, 3000), "", false, 0, false, true, true},
        {"cleaned, records too long to hold back", longRecordsFile(), "Kontonummer", false, 1,
         false, true},
    };
    test::TempDir dir;
    const auto file = dir / "adressen.csv";
    std::size_t cleanedOut = 0;  // repeated or without name or account, in all cleaned cases
    for (const Case& c : cases) {
        test::writeFile(file, c.bytes);
        SCOPED_TRACE(c.name);
        ImportSettings settings = settingsFor(c.marker, c.csv, c.iban);
        settings.bereinigen = c.clean;
        settings.ersteZeileDaten = c.firstLineData;
        // The window path loads the file first; the stream then opens it afresh and converts it in
        // one pass into its own sink.
        const Written window = windowPath(file, settings);
        Result<RegularFile> opened = RegularFile::open(file);
        ASSERT_TRUE(opened.ok());
        test::StringSink out;
        const Result<Conversion> converted = streamClientRecords(opened.value(), settings, out);
        EXPECT_TRUE(converted.ok()) << c.name;
        // The comparisons below need a value, so a failed conversion ends its case here once
        // recorded.
        if (!converted.ok()) continue;
        EXPECT_EQ(out.bytes, window.bytes) << c.name;
        EXPECT_EQ(out.restarts, c.restarts) << c.name;
        EXPECT_EQ(converted.value().headerLine, window.headerLine) << c.name;
        EXPECT_EQ(converted.value().counts.written, window.counts.written) << c.name;
        EXPECT_EQ(converted.value().counts.skippedZeroBlz, window.counts.skippedZeroBlz) << c.name;
        EXPECT_EQ(converted.value().counts.ibanNotSplit, window.counts.ibanNotSplit) << c.name;
        EXPECT_EQ(converted.value().counts.withoutNameOrAccount,
                  window.counts.withoutNameOrAccount);
        EXPECT_EQ(converted.value().counts.invalid, window.counts.invalid);
        EXPECT_EQ(converted.value().counts.duplicate, window.counts.duplicate);
        // Cleaned cases must also write and reject something, so equality is not met by both sides
        // writing nothing or keeping every line.
        if (c.clean) {
            EXPECT_GT(window.counts.written, 0u);
            EXPECT_GT(window.counts.invalid, 0u);
            cleanedOut += window.counts.duplicate + window.counts.withoutNameOrAccount;
        }
        // With the first line as data and no cleaning, each of the 100 lines of bigFile({}, 100)
        // must be written or skipped for its zero BLZ, so none is taken as a header.
        if (c.firstLineData && !c.clean) {
            EXPECT_EQ(window.counts.written + window.counts.skippedZeroBlz, 100u);
        }
        if (c.iban) {
            // IBAN-splitting cases must leave at least one account unsplit, so ibanNotSplit is
            // compared on a non-zero value.
            EXPECT_GT(window.counts.ibanNotSplit, 0u) << c.name;
            EXPECT_NE(window.bytes.find("\t532013000\t37040044\t"), std::string::npos) << c.name;
        }
        EXPECT_EQ(converted.value().openQuoteLine, window.openQuoteLine) << c.name;
        // First and last marker lines are compared separately, so the cases with several markers
        // also check the last one found.
        EXPECT_EQ(converted.value().startMarker.first, window.startMarker.first) << c.name;
        EXPECT_EQ(converted.value().startMarker.last, window.startMarker.last) << c.name;
    }
    // Summed over all cleaned cases, so only one of them needs a repeat or a line without name or
    // account.
    EXPECT_GT(cleanedOut, 0u);
}

TEST(ClientStream, AColumnBeyondTheFileFailsAtTheEnd) {
    test::TempDir dir;
    const auto file = dir / "adressen.csv";
    // The lines have 2, 3 and 1 fields, so column 3 exists only on the second line and column 4 on
    // none.
    test::writeFile(file, "a;b\nc;d;e\nf\n");
    ImportSettings settings = settingsFor("", false);
    // Name and first name now need columns 3 and 4; no line has a fourth, and ColumnTooLarge is
    // the expected result.
    settings.ed_name = "3";
    settings.ed_vorname = "4";
    Result<RegularFile> opened = RegularFile::open(file);
    ASSERT_TRUE(opened.ok());
    test::StringSink out;
    const Result<Conversion> converted = streamClientRecords(opened.value(), settings, out);
    ASSERT_FALSE(converted.ok());
    EXPECT_EQ(converted.error().kind, Error::Kind::ColumnTooLarge);
}

}  // namespace
}  // namespace rezizeza
