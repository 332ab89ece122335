// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <string>

#include "messages.h"
#include "recognition/encoding_recognition.h"
#include "recognition/layout_recognition.h"
#include "recognition/recognised_names.h"
#include "test_support.h"
#include "text/mac_roman.h"

namespace rezizeza {
namespace {

using test::encodeWithIconv;

constexpr std::int64_t kLatin1 = 0, kMacRoman = 1, kUtf8 = 2, kUtf16 = 3, kDos = 4, kWindows = 5;

// An address list with two preamble lines and an empty one before its header.
std::string addressList(std::string_view separator = ";") {
    std::string text = "Adressen Müller\nStand Januar\n\n";
    for (const auto* line : {"Name|Vorname|Straße|Ort|Kontonummer|BLZ|Bemerkung|Verwendungszweck",
                             "Müller|Jürgen|Hauptstraße 1|Köln|532013000|37040044|Größe|Miete",
                             "Schäfer|Ute|Weg 2|Düsseldorf|123|10020030||Spende"}) {
        for (const char* c = line; *c; ++c) {
            if (*c == '|') {
                text += separator;
            } else {
                text += *c;
            }
        }
        text += '\n';
    }
    return text;
}

TEST(RecogniseEncoding, FromMarksNulBytesValidityAndPlausibleLetters) {
    const std::string list = addressList();
    const std::string withEuro = "Betrag;Zweck\n5 €;„Miete“ für März\n";
    const struct {
        const char* name;
        std::string bytes;
        std::int64_t encoding;
    } cases[] = {
        {"UTF-8 with mark", "\xEF\xBB\xBF" + list, kUtf8},
        {"UTF-8", list, kUtf8},
        {"UTF-16 little-endian with mark", encodeWithIconv(list, "UTF-16"), kUtf16},
        {"UTF-16 big-endian with mark", "\xFE\xFF" + encodeWithIconv(list, "UTF-16BE"), kUtf16},
        {"UTF-16 without mark", encodeWithIconv(list, "UTF-16LE"), kUtf16},
        {"ISO Latin 1", encodeWithIconv(list, "ISO-8859-1"), kLatin1},
        {"Mac OS Roman", encodeWithIconv(list, "MACINTOSH"), kMacRoman},
        {"DOS Latin 1", encodeWithIconv(list, "CP850"), kDos},
        {"Windows ANSI by its € and quotes", encodeWithIconv(withEuro, "CP1252"), kWindows},
        {"ASCII only: the first item", "Name;Ort\nA;B\n", kLatin1},
        {"UTF-8 cut inside a letter at the sample's end", "Name;Ort\nM\xC3\xBC;K\xC3", kUtf8},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(recogniseEncoding(c.bytes, false), c.encoding) << c.name;
    }
    // The whole file, cut inside a letter: not UTF-8.
    EXPECT_EQ(recogniseEncoding("Name;Ort\nM\xC3\xBC;K\xC3", true), kLatin1);
}

TEST(RecogniseEncoding, MisfitOnlyWhenTheChosenEncodingPlainlyCannotBeRight) {
    const std::string utf8 = "Name;Ort\nMüller;Köln\n";
    const std::string latin1 = encodeWithIconv(utf8, "ISO-8859-1");
    const struct {
        const char* name;
        std::string bytes;
        std::int64_t chosen;
        std::optional<std::int64_t> seeming;
    } cases[] = {
        {"UTF-8 mark read as Latin 1", "\xEF\xBB\xBF" + utf8, kLatin1, kUtf8},
        {"UTF-8 mark read as UTF-8", "\xEF\xBB\xBF" + utf8, kUtf8, std::nullopt},
        {"UTF-16 mark read as UTF-8", encodeWithIconv(utf8, "UTF-16"), kUtf8, kUtf16},
        {"UTF-16 for a file without NUL bytes", latin1, kUtf16, kLatin1},
        {"UTF-8 for Latin 1 bytes", latin1, kUtf8, kLatin1},
        {"Latin 1 for UTF-8 bytes: could be meant", utf8, kLatin1, std::nullopt},
        {"Mac OS Roman for Latin 1 bytes: could be meant", latin1, kMacRoman, std::nullopt},
        {"UTF-8 for ASCII", "Name;Ort\n", kUtf8, std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(encodingMisfit(c.bytes, true, c.chosen), c.seeming) << c.name;
    }
}

TEST(RecogniseColumnName, BankAndAddressListNames) {
    const struct {
        const char* cell;  // UTF-8
        std::optional<Setting> field;
    } cases[] = {
        {"Name", Setting::Name},
        {"NACHNAME", Setting::Name},
        {"Zahlungsempfänger*in", Setting::Name},
        {"Zahlungsempfaenger:in", Setting::Name},
        {"Begünstigter", Setting::Name},
        {"Beguenstigter/Zahlungspflichtiger", Setting::Name},
        {"Auftraggeber / Begünstigter", Setting::Name},
        {"Zahlungspflichtige*r", Setting::Name},
        {"ZahlungsempfÃ¤nger*in", Setting::Name},  // UTF-8 read twice
        {"Payee", Setting::Name},
        {"First name", Setting::Vorname},
        {"Konto-Nr.", Setting::Kontonummer},
        {"Kontonummer/IBAN", Setting::Kontonummer},
        {"IBAN", Setting::Kontonummer},
        {"Bankleitzahl", Setting::BLZ},
        {"BIC (SWIFT-Code)", Setting::BLZ},
        {"Strasse", Setting::Strasse},
        {"Str.", Setting::Strasse},
        {"PLZ Ort", Setting::Ort},
        {"City", Setting::Ort},
        {"Buchungstext", Setting::Kommentar},
        {"Notiz", Setting::Kommentar},
        {"Vorgang/Verwendungszweck", Setting::Verwendungszweck},
        {"Betreff", Setting::Verwendungszweck},
        {"Reference", Setting::Verwendungszweck},
        {"Auftragskonto", std::nullopt},
        {"Kontonummer Auftraggeber", std::nullopt},
        {"Betrag (EUR)", std::nullopt},
        {"Buchungstag", std::nullopt},
        {"Name GmbH", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) {
        const auto match = recogniseColumnName(utf8ToMacRoman(c.cell));
        EXPECT_EQ(match ? std::optional(match->field) : std::nullopt, c.field) << c.cell;
    }
    // A payee in the cell's first part names it more plainly than one in a later part.
    EXPECT_LT(recogniseColumnName(utf8ToMacRoman("Empfänger/Zahlungspflichtiger"))->score,
              recogniseColumnName(utf8ToMacRoman("Auftraggeber/Zahlungsempfänger"))->score);
}

struct Expected {
    std::int64_t encoding;
    std::string separator;
    std::optional<std::size_t> headerLine;
    std::string marker;
    ColumnNumbers columns;  // Name, Vorname, Kontonummer, BLZ, Strasse, Ort, Kommentar, Zweck
    bool iban = false;
    bool csv = false;
};

void expectRecognised(const char* name, std::string_view bytes, const Expected& e,
                      bool complete = true) {
    const Recognition found = recogniseLayout(bytes, complete);
    EXPECT_EQ(found.encoding, e.encoding) << name;
    EXPECT_EQ(found.separator, e.separator) << name;
    EXPECT_EQ(found.headerLine, e.headerLine) << name;
    EXPECT_EQ(found.startMarker, e.marker) << name;
    EXPECT_EQ(found.columns, e.columns) << name;
    EXPECT_EQ(found.ibanZerlegen, e.iban) << name;
    EXPECT_EQ(found.csv, e.csv) << name;
}

TEST(RecogniseLayout, AddressListsInEveryEncodingAndWithEverySeparator) {
    const ColumnNumbers all = {1, 2, 5, 6, 3, 4, 7, 8};
    const struct {
        const char* name;
        std::string bytes;
        Expected expected;
    } cases[] = {
        {"ISO Latin 1",
         encodeWithIconv(addressList(), "ISO-8859-1"),
         {kLatin1, ";", 3, "Name", all}},
        {"Mac OS Roman",
         encodeWithIconv(addressList(), "MACINTOSH"),
         {kMacRoman, ";", 3, "Name", all}},
        {"UTF-8 with mark", "\xEF\xBB\xBF" + addressList(), {kUtf8, ";", 3, "Name", all}},
        {"UTF-16", encodeWithIconv(addressList(), "UTF-16"), {kUtf16, ";", 3, "Name", all}},
        {"DOS Latin 1", encodeWithIconv(addressList(), "CP850"), {kDos, ";", 3, "Name", all}},
        {"Windows ANSI",
         encodeWithIconv("Summe 5 €\n" + addressList(), "CP1252"),
         {kWindows, ";", 4, "Name", all}},
        {"comma", addressList(","), {kUtf8, ",", 3, "Name", all}},
        {"Tab", addressList("\t"), {kUtf8, "\\t", 3, "Name", all}},
        {"bar", addressList("|"), {kUtf8, "|", 3, "Name", all}},
        {"colon", addressList(":"), {kUtf8, ":", 3, "Name", all}},
        {"CRLF line ends", "Name;Ort\r\nA;B\r\n", {kLatin1, ";", 0, "", {1, 0, 0, 0, 0, 2, 0, 0}}},
    };
    for (const auto& c : cases) expectRecognised(c.name, c.bytes, c.expected);
}

TEST(RecogniseLayout, BankExportsWithPayersOwnAccountsIbansAndQuotes) {
    const struct {
        const char* name;
        std::string text;  // UTF-8
        Expected expected;
    } cases[] = {
        {"payer and payee: the payee is the name",
         "Umsätze\n"
         "Buchungstag;Auftraggeber;Empfänger;IBAN;BIC;Verwendungszweck;Betrag\n"
         "01.02.;Ich;Hans Meier;DE89370400440532013000;COBADEFFXXX;Miete;-5\n",
         {kUtf8, ";", 1, "Buchungstag", {3, 0, 4, 5, 0, 0, 0, 6}, true}},
        {"own account never the Kontonummer; header first",
         "\"Auftragskonto\";\"Buchungstext\";\"Verwendungszweck\";"
         "\"Beguenstigter/Zahlungspflichtiger\";\"Kontonummer/IBAN\";\"BIC (SWIFT-Code)\"\n"
         "\"12345678\";\"DAUERAUFTRAG\";\"Miete\";\"Mirko\";\"DE12341234123412341234\";"
         "\"ABCDABCD\"\n",
         {kLatin1, ";", 0, "", {4, 0, 5, 6, 0, 0, 2, 3}, true}},
        {"plain account numbers: no splitting",
         "Name;Konto;BLZ\nA;532013000;37040044\nB;12;10020030\n",
         {kLatin1, ";", 0, "", {1, 0, 2, 3, 0, 0, 0, 0}}},
        {"gender endings",
         "\"Zahlungspflichtige*r\";\"Zahlungsempfänger*in\";\"IBAN\";\"Betrag\"\n"
         "\"Ich\";\"Du\";\"\";\"1\"\n",
         {kUtf8, ";", 0, "", {2, 0, 3, 0, 0, 0, 0, 0}}},
        {"English names",
         "Payee,First name,Account number,Bank code,Street,City,Comment,Reference\n"
         "Doe,John,1,2,Main St,Town,x,y\n",
         {kLatin1, ",", 0, "", {1, 2, 3, 4, 5, 6, 7, 8}}},
        {"quoted separator turns quotes on",
         "Liste\nName;Ort\n\"Meier; Hans\";Bonn\nB;Köln\n",
         {kUtf8, ";", 1, "Name", {1, 0, 0, 0, 0, 2, 0, 0}, false, true}},
        {"quoted line breaks: one line each; the marker from a cell no later line holds",
         "Konto: 1\r\n\r\nName;Konto;Zweck\r\n\"Name GmbH\";1;\"a\nb\"\r\nB;2;\"c\r\nd\"\r\n",
         {kLatin1, ";", 2, "Konto", {1, 0, 2, 0, 0, 0, 0, 3}, false, true}},
        {"a quote left open runs to the end",
         "Name;Zweck\nA;\"offen\nB;x\n",
         {kLatin1, ";", 0, "", {1, 0, 0, 0, 0, 0, 0, 2}, false, true}},
        {"no header: nothing found", "A;B;C\n1;2;3\n", {kLatin1, ";", std::nullopt, "", {}}},
        {"a header that is not the widest line is no header",
         "Name;Ort\nA;B;C\n",
         {kLatin1, ";", std::nullopt, "", {}}},
        {"trailing empty fields do not count",
         "Name;Ort;;\nA;B\n",
         {kLatin1, ";", 0, "", {1, 0, 0, 0, 0, 2, 0, 0}}},
    };
    for (const auto& c : cases) expectRecognised(c.name, c.text, c.expected);
}

TEST(RecogniseLayout, SeparatorTiesAndACutOffSample) {
    const struct {
        const char* name;
        std::string_view text;
        std::string_view separator;
    } cases[] = {
        {"more lines win", "a;b\nc;d\ne,f\n", ";"},
        {"then the more constant count", "a,b;c\nd,e;f;g\nh,i;j\n", ","},
        {"then more fields", "a;b,c,d\ne;f,g,h\n", ","},
        {"then the order listed", "a|b:c\nd|e:f\n", "|"},
        {"quotes respected", "\"a;b\",c\n\"d;e\",f\n", ","},
        {"none at all: the first", "abc\n", ";"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(recogniseLayout(c.text, true).separator, c.separator) << c.name;
    }
    // The sample's last line is cut off: it does not count.
    const std::string_view cut = "Name;Ort\nA;B\nC;D;E;F;G";
    EXPECT_EQ(recogniseLayout(cut, false).headerLine, 0u);
    EXPECT_EQ(recogniseLayout(cut, true).headerLine, std::nullopt);
}

TEST(RecogniseLayout, ReportNamesWhatWasFoundAndWhatNot) {
    Recognition found;
    found.encoding = kUtf8;
    found.separator = "\\t";
    found.headerLine = 4;
    found.columns = {5, 0, 8, 0, 0, 0, 7, 6};
    found.ibanZerlegen = true;
    EXPECT_EQ(recognitionReport(found),
              "Gefunden: Encoding UTF-8, Trennzeichen Tab, Kopfzeile Zeile 5, Name Spalte 5, "
              "Kontonummer Spalte 8, Kommentar Spalte 7, Verwendungszweck Spalte 6, IBAN zerlegen\n"
              "Keine Spalte für Vorname gefunden\nKeine Spalte für BLZ gefunden\n"
              "Keine Spalte für Strasse gefunden\nKeine Spalte für Ort gefunden");
    Recognition everything;
    everything.separator = ";";
    everything.columns = {1, 1, 1, 1, 1, 1, 1, 1};
    everything.csv = true;
    EXPECT_EQ(recognitionReport(everything),
              "Gefunden: Encoding ISOLatin1, Trennzeichen ;, Name Spalte 1, Vorname Spalte 1, "
              "Kontonummer Spalte 1, BLZ Spalte 1, Strasse Spalte 1, Ort Spalte 1, "
              "Kommentar Spalte 1, Verwendungszweck Spalte 1, Anführungszeichen beachten\n"
              "Keine Kopfzeile gefunden");
    EXPECT_EQ(encodingMisfitHint(kUtf8),
              "Die Datei scheint UTF-8 zu sein; „Erkennen“ stellt es ein");
}

}  // namespace
}  // namespace rezizeza
