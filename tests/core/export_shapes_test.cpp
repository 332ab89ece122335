// SPDX-License-Identifier: GPL-3.0-or-later
// One transaction export in the shapes exports really come in: recognition must find the same
// columns in each, and with cleaning off every line after the header gives a record.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "input/laden.h"
#include "output/client_stream.h"
#include "recognition/file_recognition.h"
#include "string_sink.h"
#include "test_support.h"

namespace rezizeza {
namespace {

// One export variant. The flags after popupIndex default to false, so the initialisers in the test
// set them by position in declaration order: bom, crlf, quoted, trailingSeparator, preamble,
// balances, strayQuote, euro.
struct Shape {
    const char* name;
    const char* encoding;  // iconv name
    // The encoding index recognition must report for this shape; a negative value skips that
    // check, as in the ISO-8859-15 shape.
    std::int64_t popupIndex;
    bool bom = false;
    bool crlf = false;
    bool quoted = false;  // every field in quotes
    bool trailingSeparator = false;
    bool preamble = false;    // account data before the header
    bool balances = false;    // balance lines after the data
    bool strayQuote = false;  // a quote inside an unquoted field
    bool euro = false;        // a purpose with € and typographic quotes
};

// Builds the export as UTF-8 text with ';' between fields, and the caller re-encodes it. All rows
// are collected first so quoting, the trailing separator and line ends apply alike to preamble,
// header, data and balance rows.
std::string exportText(const Shape& shape) {
    std::vector<std::vector<std::string>> rows;
    if (shape.preamble) {
        rows.push_back({"Umsatzanzeige", "erstellt am 04.01.2024"});
        rows.push_back({"IBAN:", "DE02120300000000202051"});
        rows.push_back({"Kontoinhaber:", "Max Muster"});
        // An empty row writes no field and is spared the trailing separator, so it becomes a bare
        // line end.
        rows.push_back({});
    }
    rows.push_back({"Bezeichnung Auftragskonto", "IBAN Auftragskonto", "BIC Auftragskonto",
                    "Buchungstag", "Valutadatum", "Name Zahlungsbeteiligter",
                    "IBAN Zahlungsbeteiligter", "BIC (SWIFT-Code) Zahlungsbeteiligter",
                    "Buchungstext", "Verwendungszweck", "Betrag", "Waehrung",
                    "Saldo nach Buchung"});
    // Only the second data row changes with euro, so every other field stays the same in all
    // shapes.
    const std::string purpose = shape.euro ? "Strom „Tarif B“ 5 €" : "Strom Tarif B";
    // The inner quotes stay unescaped; the test later expects the record to hold "Hans Hansi
    // Meier" with them gone.
    const std::string stray = shape.strayQuote ? "Hans \"Hansi\" Meier" : "Hans Meier";
    // This first data row's counterparty name and IBAN are what the output must begin with.
    rows.push_back({"Girokonto", "DE02120300000000202051", "BYLADEM1001", "02.01.2024",
                    "02.01.2024", "Jürgen Müller", "DE89370400440532013000", "COBADEFFXXX",
                    "Überweisung", "Miete Januar", "-500,00", "EUR", "1.000,00"});
    rows.push_back({"Girokonto", "DE02120300000000202051", "BYLADEM1001", "03.01.2024",
                    "03.01.2024", "Größe GmbH", "DE89370400440532013000", "COBADEFFXXX",
                    "Lastschrift", purpose, "-50,00", "EUR", "950,00"});
    rows.push_back({"Girokonto", "DE02120300000000202051", "BYLADEM1001", "04.01.2024",
                    "04.01.2024", stray, "DE89370400440532013000", "COBADEFFXXX", "Gutschrift",
                    "Rückzahlung", "20,00", "EUR", "970,00"});
    // Balance rows leave most fields empty, yet with cleaning off each must still yield a record.
    if (shape.balances) {
        rows.push_back({});
        rows.push_back(
            {"", "", "", "01.01.2024", "", "", "", "", "", "Anfangssaldo", "1.500,00", "EUR", ""});
        rows.push_back(
            {"", "", "", "04.01.2024", "", "", "", "", "", "Endsaldo", "970,00", "EUR", ""});
    }
    // The BOM goes before every row; the test strips it and writes it back around the encoding
    // step.
    std::string text = shape.bom ? "\xEF\xBB\xBF" : "";
    for (const auto& row : rows) {
        for (std::size_t k = 0; k < row.size(); ++k) {
            if (k > 0) text += ';';
            // Empty fields stay unquoted even in quoted shapes, so an empty field never becomes
            // "".
            text += shape.quoted && !row[k].empty() ? "\"" + row[k] + "\"" : row[k];
        }
        // Example: a 13-field row gets 13 separators, ending in "1.000,00;". Empty rows stay
        // empty.
        if (shape.trailingSeparator && !row.empty()) text += ';';
        text += shape.crlf ? "\r\n" : "\n";
    }
    return text;
}

TEST(ExportShapes, SameColumnsAndARecordForEveryLineAfterTheHeader) {
    // Example: the Windows-1252 shape sets crlf, quoted and euro by position and leaves the rest
    // false.
    const Shape shapes[] = {
        {"UTF-8, LF, no quotes", "UTF-8", 2},
        {"UTF-8 with BOM, CRLF, every field quoted", "UTF-8", 2, true, true, true},
        {"ISO-8859-1, a separator after the last field", "ISO-8859-1", 0, false, false, false,
         true},
        {"ISO-8859-15 with €", "ISO-8859-15", -1, false, true, false, false, false, false, false,
         false},
        {"Windows-1252 with € and typographic quotes, quoted", "CP1252", 5, false, true, true,
         false, false, false, false, true},
        {"account data before the header", "UTF-8", 2, false, false, false, false, true},
        {"balance lines after the data", "ISO-8859-1", 0, false, true, false, false, false, true},
        {"a stray quote inside an unquoted field", "UTF-8", 2, false, false, false, false, false,
         false, true},
        {"everything at once", "CP1252", 5, false, true, true, true, true, true, false, true},
    };
    // One path is reused, and each shape overwrites the file.
    test::TempDir dir;
    const auto file = dir / "umsaetze.csv";
    for (const Shape& shape : shapes) {
        SCOPED_TRACE(shape.name);
        std::string text = exportText(shape);
        // The BOM is cut off before iconv and written back as raw bytes, so it stays exactly these
        // three bytes ahead of any target encoding, single-byte ones included.
        const bool bom = text.starts_with("\xEF\xBB\xBF");
        if (bom) text.erase(0, 3);
        test::writeFile(file,
                        (bom ? "\xEF\xBB\xBF" : "") + test::encodeWithIconv(text, shape.encoding));
        const Result<Recognition> found = recogniseFile(file);
        ASSERT_TRUE(found.ok());
        const Recognition& r = found.value();
        // Negative popupIndex: the encoding is not checked for this shape.
        if (shape.popupIndex >= 0) {
            EXPECT_EQ(r.encoding, shape.popupIndex);
        }
        EXPECT_EQ(r.separator, ";");
        EXPECT_EQ(r.headerLine, shape.preamble ? 4u : 0u);
        // The same column numbers are expected in every shape, whatever the quoting, line ends or
        // extra rows.
        EXPECT_EQ(r.columns, (ColumnNumbers{6, 0, 7, 0, 0, 0, 9, 10}));
        EXPECT_TRUE(r.bereinigen);
        EXPECT_TRUE(r.ibanZerlegen);

        ImportSettings settings;
        applyRecognition(r, settings);
        // Recognition switches cleaning on; turning it off afterwards makes every line after the
        // header count as a record.
        settings.bereinigen = false;
        LoadedLines loaded;
        // The lines are loaded only to know how many there are.
        ASSERT_TRUE(laden(file, settings, loaded).ok());
        Result<RegularFile> opened = RegularFile::open(file);
        ASSERT_TRUE(opened.ok());
        test::StringSink out;
        // The file is read a second time through RegularFile and streamed into the string sink.
        const Result<Conversion> converted = streamClientRecords(opened.value(), settings, out);
        ASSERT_TRUE(converted.ok());
        EXPECT_EQ(converted.value().headerLine, r.headerLine.value_or(0));
        // Example: the plain shape loads the header plus three data lines, 4 in all; with
        // headerLine 0 that is 4 - 0 - 1 = 3 records.
        EXPECT_EQ(converted.value().counts.written,
                  loaded.zeilen.size() - converted.value().headerLine - 1);
        // The other side's name and account, never the holder's own.
        EXPECT_TRUE(out.bytes.starts_with("CLIENT\t" + test::macRoman("Jürgen Müller") +
                                          "\t532013000\t37040044\t"))
            << out.bytes;
        // This is the tail of the holder's own IBAN, which every data row carries in its second
        // column.
        EXPECT_EQ(out.bytes.find("0000202051"), std::string::npos);
        // The stray quotes are dropped from the name, and the text is compared in the sink's Mac
        // Roman bytes.
        EXPECT_NE(out.bytes.find("CLIENT\t" + test::macRoman(shape.strayQuote ? "Hans Hansi Meier"
                                                                              : "Hans Meier")),
                  std::string::npos)
            << out.bytes;
        // A stray quote in an unquoted field must not leave a quoted field open at the end of the
        // file.
        EXPECT_EQ(converted.value().openQuoteLine, std::nullopt);
    }
}

}  // namespace
}  // namespace rezizeza
