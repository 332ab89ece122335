// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/import_settings.h"

#include <gtest/gtest.h>

namespace rezizeza {
namespace {

// A fresh record has all eight column texts empty, so each gives column 0; the separator is ";",
// the other texts are empty and both popups are 0.
TEST(ImportSettings, NewRecordHoldsTheDefaults) {
    const ImportSettings s;
    for (const std::string* column :
         {&s.ed_name, &s.ed_vorname, &s.ed_kontonummer, &s.ed_blz, &s.ed_strasse, &s.ed_ort,
          &s.ed_kommentar, &s.ed_verwendungszweck}) {
        EXPECT_EQ(*column, "");
        EXPECT_EQ(spaltennummer(*column), 0);
    }
    EXPECT_EQ(s.ed_separator, ";");
    EXPECT_EQ(s.ed_startpos, "");
    EXPECT_EQ(s.ed_ignore, "");
    EXPECT_EQ(s.ed_breite, "");
    EXPECT_EQ(s.pop_Encoding, 0);
    EXPECT_EQ(s.pop_preset, 0);
}

// spaltennummer takes an optional blank and sign and then the leading digits, stopping at the
// first other character ("7.9" gives 7, "1e3" gives 1). Text without digits gives 0, and values
// beyond the 64-bit range are clamped to INT64_MAX or INT64_MIN.
TEST(ImportSettings, ColumnNumberRule) {
    const struct {
        const char* text;
        std::int64_t expected;
    } cases[] = {
        {"7", 7},
        {"7.9", 7},
        {"12abc", 12},
        {"-3", -3},
        {"abc", 0},
        {"", 0},
        {"2.9", 2},
        {"-2.5", -2},
        {"3.", 3},
        {"0", 0},
        {"+4", 4},
        {" 5", 5},
        {"-", 0},
        {".5", 0},
        {"1e3", 1},
        {"99999999999999999999", INT64_MAX},
        {"-99999999999999999999", INT64_MIN},
        {"9223372036854775807", INT64_MAX},
        {"-9223372036854775808", INT64_MIN},
    };
    for (const auto& c : cases)
        EXPECT_EQ(spaltennummer(c.text), c.expected) << '"' << c.text << '"';
}

// Only the exact two characters backslash and t become a Tab; "\n", a doubled backslash or a
// trailing blank stay as typed.
TEST(ImportSettings, SeparatorRule) {
    EXPECT_EQ(trennzeichenAus("\\t"), "\t");
    EXPECT_EQ(trennzeichenAus("\\n"), "\\n");
    EXPECT_EQ(trennzeichenAus("\\\\t"), "\\\\t");
    EXPECT_EQ(trennzeichenAus(";;"), ";;");
    EXPECT_EQ(trennzeichenAus(""), "");
    EXPECT_EQ(trennzeichenAus("\\t "), "\\t ");
}

// A number with blanks around it is rounded ("80.6" gives 81), and an exponent counts ("1e2" gives
// 100). Empty input, words, 0, negative values, inf, "99999999999", a percent sign or an inner
// blank all give 150.
TEST(ImportSettings, ColumnWidthRule) {
    const struct {
        const char* text;
        int pixels;
    } cases[] = {
        {"80", 80},       {" 60 ", 60}, {"80.6", 81},         {"150", 150}, {"", 150},
        {"breit", 150},   {"0", 150},   {"-20", 150},         {"+80", 80},  {"1e2", 100},
        {"10000", 10000}, {"inf", 150}, {"99999999999", 150}, {"50%", 150}, {"8 0", 150},
    };
    for (const auto& c : cases)
        EXPECT_EQ(spaltenbreiteAus(c.text), c.pixels) << '"' << c.text << '"';
}

}  // namespace
}  // namespace rezizeza
