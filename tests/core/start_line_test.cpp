// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "output/client_records.h"

namespace rezizeza {
namespace {

LineStore storeOf(const std::vector<std::string>& lines) {
    LineStore store;
    for (const std::string& line : lines) store.append(line);
    return store;
}

// The rule itself, line by line: the first and the last line holding the marker.
MarkedLines linesWith(const std::vector<std::string>& lines, const std::string& marker) {
    MarkedLines marked;
    for (std::size_t i = 0; i < lines.size() && !marker.empty(); ++i) {
        if (lines[i].find(marker) == std::string::npos) continue;
        if (!marked.first) marked.first = i;
        marked.last = i;
    }
    return marked;
}

TEST(StartLine, MarkerMustLieWithinOneLine) {
    const std::string longLine(40, 'x');
    const struct {
        const char* name;
        std::vector<std::string> lines;
        std::string marker;
        std::size_t expected;
    } cases[] = {
        {"marker split over two lines is no match",
         {"a", "Konto", "nummer", "b"},
         "Kontonummer",
         0},
        {"split match after a real one", {"Kontonummer", "Konto", "nummer"}, "Kontonummer", 0},
        {"match at the very end", {longLine, longLine + "Kontonummer"}, "Kontonummer", 1},
        {"match at the very start", {"Kontonummer" + longLine, longLine}, "Kontonummer", 0},
        {"one-byte marker", {longLine, "K", longLine, ""}, "K", 1},
        {"marker longer than every line", {"ab", "cd"}, "abcd", 0},
        {"empty lines around", {"", longLine + "BLZ" + longLine, "", ""}, "BLZ", 1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(findStartLine(storeOf(c.lines), MarkerSearch(c.marker)), c.expected) << c.name;
    }
}

// Every way of looking at the bytes, with lines short and long against the blocks they are
// searched in.
TEST(StartLine, FindsTheFirstAndLastLinesThatContainTheMarker) {
    std::mt19937 random(11);
    std::uniform_int_distribution<int> letter(0, 2);
    for (const VectorPath path : availableVectorPaths()) {
        for (int round = 0; round < 300; ++round) {
            std::vector<std::string> lines(random() % 12);
            const std::size_t longest = round % 3 == 0 ? 300 : 50;
            for (std::string& line : lines) {
                for (std::size_t k = random() % longest; k > 0; --k) {
                    line.push_back(static_cast<char>('a' + letter(random)));
                }
            }
            for (const std::string marker :
                 {"a", "ab", "abc", "cba", "aaaa", "abcabcabcabcabcabcab"}) {
                const MarkedLines found = MarkerSearch(marker, path).markedLinesIn(storeOf(lines));
                const MarkedLines expected = linesWith(lines, marker);
                EXPECT_EQ(found.first, expected.first) << "round " << round << ", marker " << marker
                                                       << ", path " << vectorPathName(path);
                EXPECT_EQ(found.last, expected.last) << "round " << round << ", marker " << marker
                                                     << ", path " << vectorPathName(path);
            }
        }
    }
}

// Text where the marker's first and last bytes stand everywhere but the marker nowhere, until
// the last line: the search must still find it (and stay linear, which the benchmark shows).
TEST(StartLine, TextMadeToLookLikeTheMarkerEverywhere) {
    const std::string half(60, 'a');
    const std::string marker = half + "b" + half;
    for (const VectorPath path : availableVectorPaths()) {
        std::vector<std::string> lines(20, std::string(20000, 'a'));
        EXPECT_EQ(findStartLine(storeOf(lines), MarkerSearch(marker, path)), 0u);
        lines.insert(lines.begin() + 7, "x" + marker);
        lines.push_back(std::string(500, 'a'));
        EXPECT_EQ(findStartLine(storeOf(lines), MarkerSearch(marker, path)), 7u);
        // The budget is spent before the marker: the lines after it are searched one by one.
        lines.push_back(marker);
        const MarkedLines marked = MarkerSearch(marker, path).markedLinesIn(storeOf(lines));
        EXPECT_EQ(marked.first, 7u);
        EXPECT_EQ(marked.last, lines.size() - 1);
    }
}

}  // namespace
}  // namespace rezizeza
