// SPDX-License-Identifier: GPL-3.0-or-later
#include "text/fields.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace rezizeza {
namespace {

using Fields = std::vector<std::string_view>;

Fields split(std::string_view line, std::string_view separator, std::size_t limit,
             VectorPath path) {
    Fields fields;
    splitFields(line, separator, limit, fields, path);
    return fields;
}

TEST(Fields, SplitCutsAtTheSeparatorUpToTheLimit) {
    const struct {
        std::string_view line, separator;
        std::size_t limit;
        Fields expected;
    } cases[] = {
        {"a;b;;c", ";", 10, {"a", "b", "", "c"}},
        {"a;b;;c", ";", 2, {"a", "b"}},
        {";", ";", 10, {"", ""}},
        {"", ";", 10, {""}},
        {"a;b", "", 10, {"a;b"}},
        {"a;b", ";", 0, {}},
        {"a<->b<->", "<->", 10, {"a", "b", ""}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(split(c.line, c.separator, c.limit, activeVectorPath()), c.expected)
            << c.line << " at " << c.separator << ", limit " << c.limit;
    }
}

// Lines of every length around the block sizes, separators at random places (several in a
// block, one as the last byte of a block), cut with every limit up to past the field count.
TEST(Fields, EveryVectorPathSplitsAsThePlainLoop) {
    std::mt19937 random(3);
    for (int k = 0; k < 400; ++k) {
        std::string line(static_cast<std::size_t>(k % 200), 'a');
        for (char& c : line) {
            if (random() % 9 == 0) c = ';';
        }
        const auto most = static_cast<std::size_t>(fieldCount(line, ";")) + 1;
        for (std::size_t limit = 1; limit <= most; ++limit) {
            const Fields plain = split(line, ";", limit, VectorPath::Plain);
            for (const VectorPath path : availableVectorPaths()) {
                ASSERT_EQ(split(line, ";", limit, path), plain)
                    << line << ", limit " << limit << ", path " << vectorPathName(path);
            }
        }
    }
}

}  // namespace
}  // namespace rezizeza
