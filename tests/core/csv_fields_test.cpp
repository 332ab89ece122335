// SPDX-License-Identifier: GPL-3.0-or-later
#include "text/csv_fields.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "text/csv_line_joiner.h"

namespace rezizeza {
namespace {

// The views can point into the local scratch, so they are copied into owned strings before it goes
// away; the default limit of 1000 exceeds every field count used here.
std::vector<std::string> allFields(std::string_view line, std::string_view separator,
                                   std::size_t limit = 1000) {
    std::vector<std::string_view> views;
    std::string scratch;
    csvSplitFields(line, separator, limit, views, scratch);
    return {views.begin(), views.end()};
}

TEST(CsvFields, QuotedFieldsAreCutAndUnescaped) {
    using Fields = std::vector<std::string>;
    // Besides plain splitting the cases fix the quote rule: a quote opens a field only as its
    // first byte, so one after a blank or mid-field stays literal, text after a closing quote is
    // appended, and an open quote runs to the end of the line.
    const struct {
        const char* name;
        std::string_view line;
        std::string_view separator;
        Fields fields;
    } cases[] = {
        {"no quotes", "a;b;;c;", ";", {"a", "b", "", "c", ""}},
        {"quotes removed", R"("a";"b c";"")", ";", {"a", "b c", ""}},
        {"quoted separator", R"("Doe; John";"x")", ";", {"Doe; John", "x"}},
        {"doubled quotes", R"("say ""hi""";"""")", ";", {"say \"hi\"", "\""}},
        {"empty quoted fields", R"("";"";x)", ";", {"", "", "x"}},
        {"quote inside an unquoted field", R"(5" Disk;a"b";c)", ";", {"5\" Disk", "a\"b\"", "c"}},
        {"text after the closing quote", R"("ab"cd;e)", ";", {"abcd", "e"}},
        {"blank before a quote: unquoted", R"(a; "b;c")", ";", {"a", " \"b", "c\""}},
        {"quote left open", R"(a;"b;c)", ";", {"a", "b;c"}},
        {"joined line break is a blank",
         R"("Gebühr FOLGE-NR. 0";"EUR")",
         ";",
         {"Gebühr FOLGE-NR. 0", "EUR"}},
        {"two-byte separator", R"("a::b"::c::"d""e")", "::", {"a::b", "c", "d\"e"}},
        {"separator inside quotes, two bytes", R"(x||"||"||y)", "||", {"x", "||", "y"}},
        {"Tab", "\"a\tb\"\tc", "\t", {"a\tb", "c"}},
        {"empty separator: one field", R"("a;b")", "", {"a;b"}},
        {"empty line", "", ";", {""}},
    };
    // The four functions must agree on each line: csvContainsSeparator is true exactly when there
    // are two or more fields, and csvNthField counts from 1.
    for (const auto& c : cases) {
        EXPECT_EQ(allFields(c.line, c.separator), c.fields) << c.name;
        EXPECT_EQ(csvFieldCount(c.line, c.separator), std::ssize(c.fields)) << c.name;
        EXPECT_EQ(csvContainsSeparator(c.line, c.separator), c.fields.size() > 1) << c.name;
        std::string scratch;
        for (std::size_t n = 0; n < c.fields.size(); ++n) {
            EXPECT_EQ(csvNthField(c.line, c.separator, std::int64_t(n + 1), scratch), c.fields[n])
                << c.name << " field " << n + 1;
        }
        // One past the last field and field 0 both give "", e.g. "a;b;;c;" has five fields, so
        // field 6 is empty.
        EXPECT_EQ(csvNthField(c.line, c.separator, std::ssize(c.fields) + 1, scratch), "")
            << c.name;
        EXPECT_EQ(csvNthField(c.line, c.separator, 0, scratch), "") << c.name;
    }
}

TEST(CsvFields, SplittingStopsAtTheLimitAndReusesItsBuffers) {
    // With limit 2 splitting stops after the second field and the third is left out; limit 0
    // yields no field at all.
    EXPECT_EQ(allFields(R"("a""";"b";"c""")", ";", 2), (std::vector<std::string>{"a\"", "b"}));
    EXPECT_TRUE(allFields(R"("a";"b")", ";", 0).empty());

    std::vector<std::string_view> fields;
    std::string scratch;
    const std::string line = R"("x""y";"1""2";"3")";
    csvSplitFields(line, ";", 10, fields, scratch);
    // The scratch address and the vector capacity are taken after the first split; three more
    // splits of the same line must keep both, so warm buffers are reused rather than regrown.
    const char* const buffer = scratch.data();
    const std::size_t fieldCapacity = fields.capacity();
    for (int i = 0; i < 3; ++i) csvSplitFields(line, ";", 10, fields, scratch);
    EXPECT_EQ(scratch.data(), buffer);
    EXPECT_EQ(fields.capacity(), fieldCapacity);
    EXPECT_EQ(fields, (std::vector<std::string_view>{"x\"y", "1\"2", "3"}));
}

// 70 bytes is more than one 64-byte block, so such a run always crosses a block boundary; its
// substr(9) piece keeps 61.
const std::string kLongRun(70, 'x');

// join rewrites the piece in place and returns its new length; the joiner keeps its quote state
// between calls, so a quote opened in one chunk still governs the next.
std::string joinAll(std::string_view text, std::size_t chunk, CsvLineJoiner& joiner) {
    std::string out;
    for (std::size_t at = 0; at < text.size(); at += chunk) {
        std::string piece(text.substr(at, chunk));
        piece.resize(joiner.join(piece));
        out += piece;
    }
    return out;
}

TEST(CsvLineJoiner, QuotedLineBreaksBecomeOneBlankInChunksOfAnySize) {
    // In "quote left open" both breaks after the open quote, the last too, become blanks:
    // "a;\"b\nc;d\n" gives "a;\"b c;d " with two breaks and the quote still open; a quoted CRLF
    // counts as one break and one blank.
    const struct {
        const char* name;
        std::string_view text;
        std::string_view separator;
        std::string_view joined;
        std::int64_t breaks;
        bool open;
    } cases[] = {
        {"nothing quoted", "a;b\r\nc;d\n", ";", "a;b\r\nc;d\n", 0, false},
        {"quoted LF", "\"a\nb\";c\r\nd\r\n", ";", "\"a b\";c\r\nd\r\n", 1, false},
        {"quoted CRLF", "\"a\r\nb\";c\n", ";", "\"a b\";c\n", 1, false},
        {"quoted CR", "\"a\rb\";c\r", ";", "\"a b\";c\r", 1, false},
        {"quoted CR then LF outside", "\"a\r\";c\n", ";", "\"a \";c\n", 1, false},
        {"two breaks in a row", "\"a\n\nb\"\n", ";", "\"a  b\"\n", 2, false},
        {"doubled quote stays inside", "\"a\"\"\nb\"\n", ";", "\"a\"\" b\"\n", 1, false},
        {"empty quoted field", "\"\";x\ny\n", ";", "\"\";x\ny\n", 0, false},
        {"quote mid-field opens nothing", "5\" Disk;x\ny\n", ";", "5\" Disk;x\ny\n", 0, false},
        {"quote after a blank opens nothing", "a; \"b\nc\n", ";", "a; \"b\nc\n", 0, false},
        {"quote left open", "a;\"b\nc;d\n", ";", "a;\"b c;d ", 2, true},
        {"two-byte separator", "a::\"b\nc\"\n", "::", "a::\"b c\"\n", 1, false},
        {"half a separator", "a:\"b\nc\n", "::", "a:\"b\nc\n", 0, false},
        {"quotes at line starts", "\"a\"\n\"b\nc\"\n", ";", "\"a\"\n\"b c\"\n", 1, false},
    };
    for (const auto& c : cases) {
        // Every chunk size from 1 byte to the whole text, with a fresh joiner each time, so a CRLF
        // or quote split between chunks must give the same result.
        for (std::size_t chunk = 1; chunk <= c.text.size(); ++chunk) {
            CsvLineJoiner joiner{std::string(c.separator)};
            EXPECT_EQ(joinAll(c.text, chunk, joiner), c.joined)
                << c.name << " in chunks of " << chunk;
            EXPECT_EQ(joiner.joinedBreaks(), c.breaks) << c.name;
            EXPECT_EQ(joiner.quoteOpen(), c.open) << c.name;
        }
    }
}

TEST(CsvLineJoiner, LongStretchesAreScannedBlockWise) {
    // Long enough that the scan runs over whole blocks before and after each hit.
    const std::string field(100, 'x');
    const std::string text = field + ";\"" + field + "\n" + field + "\";" + field + "\n";
    CsvLineJoiner joiner(";");
    std::string out = text;
    out.resize(joiner.join(out));
    // Only the LF inside the quotes becomes a blank; the final LF lies outside them and stays.
    EXPECT_EQ(out, field + ";\"" + field + " " + field + "\";" + field + "\n");
    EXPECT_EQ(joiner.joinedBreaks(), 1);
    EXPECT_FALSE(joiner.quoteOpen());
}

// Texts made of the pieces where following quotes by their parity and the field rule could part:
// quotes at and away from field starts, doubled and unclosed quotes, line breaks in and out of
// quotes, long runs across 64-byte blocks. Every vector path must give the plain path's result.
TEST(CsvFields, EveryVectorPathFollowsThePlainRule) {
    const std::string_view pieces[] = {"\"",
                                       ";",
                                       "a",
                                       " ",
                                       "\n",
                                       "\r\n",
                                       "\"\"",
                                       "\"ab\";",
                                       "\"x;y\"",
                                       ";\"",
                                       "\";",
                                       "\"ab\"c",
                                       "\"a\n\"b",
                                       std::string_view(kLongRun),
                                       std::string_view(kLongRun).substr(9)};
    // A fixed seed, so every run builds the same 3000 texts.
    std::mt19937 random(14);
    for (int round = 0; round < 3000; ++round) {
        std::string text;
        // Up to 40 pieces, and zero gives the empty text.
        const auto count = std::uniform_int_distribution<int>(0, 40)(random);
        for (int i = 0; i < count; ++i) {
            text += pieces[std::uniform_int_distribution<std::size_t>(
                0, std::size(pieces) - 1)(random)];
        }
        // The reference is the plain path fed one byte per call, so the whole-text calls below are
        // also checked against chunking.
        CsvLineJoiner plainJoiner(";", VectorPath::Plain);
        const std::string joined = joinAll(text, 1, plainJoiner);
        for (const VectorPath path : availableVectorPaths()) {
            CsvLineJoiner joiner(";", path);
            std::string whole = text;
            whole.resize(joiner.join(whole));
            ASSERT_EQ(whole, joined) << text;
            EXPECT_EQ(joiner.joinedBreaks(), plainJoiner.joinedBreaks()) << text;
            EXPECT_EQ(joiner.quoteOpen(), plainJoiner.quoteOpen()) << text;
        }
        // The joined text is cut at each CR or LF; start = end + 1 makes a CRLF leave an empty
        // line between its two bytes, and after a final break one more empty line is checked.
        for (std::size_t start = 0; start <= joined.size();) {
            const std::size_t end = std::min(joined.find_first_of("\r\n", start), joined.size());
            const std::string_view line = std::string_view(joined).substr(start, end - start);
            std::vector<std::string_view> expected, fields;
            std::string expectedScratch, scratch;
            // Limit 3 makes splitting stop early on lines with more fields, limit 1000 splits all
            // of them.
            for (const std::size_t limit : {std::size_t{3}, std::size_t{1000}}) {
                // The expected fields are built once per limit by the plain path and then compared
                // with every path, Plain included.
                csvSplitFields(line, ";", limit, expected, expectedScratch, VectorPath::Plain);
                for (const VectorPath path : availableVectorPaths()) {
                    csvSplitFields(line, ";", limit, fields, scratch, path);
                    ASSERT_EQ(fields, expected) << line;
                    EXPECT_EQ(csvFieldCount(line, ";", path),
                              csvFieldCount(line, ";", VectorPath::Plain))
                        << line;
                }
            }
            start = end + 1;
        }
    }
}

}  // namespace
}  // namespace rezizeza
