// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <utility>
#include <vector>

#include "input/laden.h"
#include "messages.h"
#include "recognition/encoding_recognition.h"
#include "recognition/file_recognition.h"
#include "recognition/header_cells.h"
#include "recognition/layout_recognition.h"
#include "test_support.h"
#include "text/mac_roman.h"

namespace rezizeza {
namespace {

using test::encodeWithIconv;

// Indices that recogniseEncoding, encodingMisfit and Recognition::encoding use for the encodings.
// An ASCII-only file gives index 0, the first item.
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

// Each case is encoded through iconv and must come back as its encoding. Passing false marks the
// bytes as a sample that may be cut off, so a UTF-8 letter cut at the very end still counts as
// UTF-8.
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

// encodingMisfit returns the encoding the bytes seem to have only when the chosen one cannot fit:
// a mark of another encoding, no NUL bytes for UTF-16, or bytes invalid as UTF-8. Choices that
// could be meant give nothing, such as Latin 1 for UTF-8 bytes.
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

// One heading at a time: spelling variants of the vocabulary's words and their combinations.
TEST(ReadHeaderCell, SpellingVariantsRolesAndKinds) {
    using K = HeaderKind;
    using S = HeaderSide;
    const struct {
        const char* cell;  // UTF-8
        std::optional<std::pair<K, S>> read;
    } cases[] = {
        {"Name", std::pair{K::Name, S::Unnamed}},
        {"NACHNAME", std::pair{K::Name, S::Unnamed}},
        {"Zahlungsempfänger*in", std::pair{K::Name, S::Payee}},
        {"Zahlungsempfaenger:in", std::pair{K::Name, S::Payee}},
        {"ZahlungsempfÃ¤nger*in", std::pair{K::Name, S::Payee}},  // UTF-8 read twice
        {"Zahlungspflichtige*r", std::pair{K::Name, S::Payer}},
        {"Begünstigte/r", std::pair{K::Name, S::Payee}},
        {"Name des Begünstigten", std::pair{K::Name, S::Payee}},
        {"Empfängername", std::pair{K::Name, S::Payee}},
        {"Name Zahlungsbeteiligter", std::pair{K::Name, S::Other}},
        {"IBAN Zahlungsbeteiligter", std::pair{K::Account, S::Other}},
        {"BIC (SWIFT-Code) Zahlungsbeteiligter", std::pair{K::Bic, S::Other}},
        {"Empfänger-IBAN", std::pair{K::Account, S::Payee}},
        {"Kontonummer des Empfängers", std::pair{K::Account, S::Payee}},
        {"Kontonummer Auftraggeber", std::pair{K::Account, S::Payer}},
        {"Auftraggeber / Begünstigter", std::pair{K::Name, S::PayerFirst}},
        {"Empfänger/Zahlungspflichtiger", std::pair{K::Name, S::PayeeFirst}},
        {"Beguenstigter/Zahlungspflichtiger", std::pair{K::Name, S::PayeeFirst}},
        {"Partner Name", std::pair{K::Name, S::Other}},
        {"Partner Iban", std::pair{K::Account, S::Other}},
        {"Gegenkonto", std::pair{K::Account, S::Other}},
        {"Counterparty", std::pair{K::Name, S::Other}},
        {"Payee", std::pair{K::Name, S::Payee}},
        {"IBAN / Kontonummer", std::pair{K::Account, S::Unnamed}},
        {"Konto-Nr.", std::pair{K::Account, S::Unnamed}},
        {"BIC", std::pair{K::Bic, S::Unnamed}},
        {"SWIFT", std::pair{K::Bic, S::Unnamed}},
        {"Bankleitzahl", std::pair{K::Blz, S::Unnamed}},
        {"IBAN Auftragskonto", std::pair{K::Account, S::Own}},
        {"Bankleitzahl Auftraggeberkonto", std::pair{K::Blz, S::Own}},
        {"Auftragskonto", std::pair{K::Account, S::Own}},
        {"Kontoinhaber", std::pair{K::Name, S::Own}},
        {"Betrag (€)", std::pair{K::Amount, S::Unnamed}},
        {"Betrag (EUR)", std::pair{K::Amount, S::Unnamed}},
        {"Umsatz in EUR", std::pair{K::Amount, S::Unnamed}},
        {"Amount", std::pair{K::Amount, S::Unnamed}},
        {"Buchungstag", std::pair{K::Date, S::Unnamed}},
        {"Vorgang/Verwendungszweck", std::pair{K::Purpose, S::Unnamed}},
        {"PLZ Ort", std::pair{K::City, S::Unnamed}},
        {"Str.", std::pair{K::Street, S::Unnamed}},
        {"Gläubiger-ID", std::pair{K::Detail, S::Unnamed}},
        {"Saldo (€)", std::pair{K::Detail, S::Unnamed}},
        {"Name 1", std::pair{K::Name, S::Unnamed}},
        {"Name2", std::pair{K::Name, S::Unnamed}},
        {"Empfaenger 1", std::pair{K::Name, S::Payee}},
        {"Verwendungszweck 12", std::pair{K::Purpose, S::Unnamed}},
        {"Bankverbindung IBAN", std::pair{K::Account, S::Unnamed}},
        {"Name 123", std::nullopt},  // a number, not one of several columns
        {"Bankverbindung", std::nullopt},
        {"IBAN-Nr. 1", std::pair{K::Account, S::Unnamed}},
        {"IBAN-Nummer", std::pair{K::Account, S::Unnamed}},
        {"Kunden-Nr.", std::nullopt},
        {"Hausnummer", std::nullopt},
        {"Name GmbH", std::nullopt},
        {"Betrag für Versandkosten", std::nullopt},
        {"Saldo nach Buchung", std::nullopt},
        {"Empfänger E-Mail-Adresse", std::nullopt},
        {"Abweichender Empfänger", std::nullopt},
        {"Account Name", std::nullopt},  // two kinds: the export's name of the holder's account
        {"des", std::nullopt},
        {"12345678", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) {
        const auto read = readHeaderCell(utf8ToMacRoman(c.cell));
        EXPECT_EQ(read ? std::optional(std::pair{read->kind, read->side}) : std::nullopt, c.read)
            << c.cell;
    }
    // A trailing colon marks a preamble label rather than a heading.
    EXPECT_TRUE(isLabel("Kontonummer: "));
    EXPECT_FALSE(isLabel("Kontonummer"));
}

// The fields (and payer and amount columns) a header line gives, column by column.
std::vector<std::string> fieldsByColumn(const Recognition& found, std::size_t columns) {
    std::vector<std::string> fields(columns);
    const auto put = [&](std::int64_t column, const char* name) {
        if (column > 0) fields[static_cast<std::size_t>(column - 1)] = name;
    };
    for (std::size_t k = 0; k < kClientFieldCount; ++k) {
        put(found.columns[k], clientFields()[k].columnName);
    }
    put(found.zahlername, "Zahlername");
    put(found.betrag, "Betrag");
    return fields;
}

// Header lines in the published shapes of the exports, one or more per family of wording.
TEST(RecogniseLayout, HeaderLinesOfBankExportsAndLists) {
    // Short names keep the expected rows aligned under the headers; _ is empty and stands for a
    // column with no field.
    const std::string N = "Name", V = "Vorname", K = "Kontonummer", B = "BLZ", S = "Strasse",
                      O = "Ort", C = "Kommentar", Z = "Verwendungszweck", P = "Zahlername",
                      A = "Betrag", _;
    const struct {
        const char* name;
        const char* header;  // UTF-8, fields separated by ";"
        std::vector<std::string> fields;
        bool transactions;
    } cases[] = {
        {"cooperative banks, current export",
         "Bezeichnung Auftragskonto;IBAN Auftragskonto;BIC Auftragskonto;Bankname Auftragskonto;"
         "Buchungstag;Valutadatum;Name Zahlungsbeteiligter;IBAN Zahlungsbeteiligter;"
         "BIC (SWIFT-Code) Zahlungsbeteiligter;Buchungstext;Verwendungszweck;Betrag;Waehrung;"
         "Saldo nach Buchung;Bemerkung;Kategorie;Steuerrelevant;Glaeubiger ID;Mandatsreferenz",
         {_, _, _, _, _, _, N, K, _, C, Z, _, _, _, _, _, _, _, _},
         true},
        {"cooperative banks, older export",
         "Buchungstag;Valuta;Auftraggeber/Zahlungsempfänger;Empfänger/Zahlungspflichtiger;"
         "Konto-Nr.;BLZ;Vorgang/Verwendungszweck;Währung;Umsatz; ",
         {_, _, _, N, K, B, Z, _, _, _},
         true},
        {"savings banks, CAMT CSV",
         "Auftragskonto;Buchungstag;Valutadatum;Buchungstext;Verwendungszweck;Glaeubiger ID;"
         "Mandatsreferenz;Kundenreferenz (End-to-End);Sammlerreferenz;Lastschrift "
         "Ursprungsbetrag;Auslagenersatz Ruecklastschrift;Beguenstigter/Zahlungspflichtiger;"
         "Kontonummer/IBAN;BIC (SWIFT-Code);Betrag;Waehrung;Info",
         {_, _, _, C, Z, _, _, _, _, _, _, N, K, _, _, _, _},
         true},
        {"savings banks, MT940 CSV: a BLZ column is a BLZ",
         "Auftragskonto;Buchungstag;Valutadatum;Buchungstext;Verwendungszweck;"
         "Beguenstigter/Zahlungspflichtiger;Kontonummer;BLZ;Betrag;Waehrung;Info",
         {_, _, _, C, Z, N, K, B, _, _, _},
         true},
        {"DKB, old export",
         "Buchungstag;Wertstellung;Buchungstext;Auftraggeber / Begünstigter;Verwendungszweck;"
         "Kontonummer;BLZ;Betrag (EUR);Gläubiger-ID;Mandatsreferenz;Kundenreferenz;",
         {_, _, C, N, Z, K, B, _, _, _, _, _},
         true},
        {"DKB, new export: payer and payee apart",
         "Buchungsdatum;Wertstellung;Status;Zahlungspflichtige*r;Zahlungsempfänger*in;"
         "Verwendungszweck;Umsatztyp;IBAN;Betrag (€);Gläubiger-ID;Mandatsreferenz;Kundenreferenz",
         {_, _, _, P, N, Z, C, K, A, _, _, _},
         true},
        {"direct bank: payer and payee in one column",
         "Buchung;Valuta;Auftraggeber/Empfänger;Buchungstext;Verwendungszweck;Saldo;Währung;"
         "Betrag;Währung",
         {_, _, N, C, Z, _, _, _, _},
         true},
        {"commercial bank: the holder's account only",
         "Buchungstag;Wertstellung;Umsatzart;Buchungstext;Betrag;Währung;Auftraggeberkonto;"
         "Bankleitzahl Auftraggeberkonto;IBAN Auftraggeberkonto;Kategorie",
         {_, _, _, C, _, _, _, _, _, _},
         true},
        {"commercial bank: payee or payer, IBAN, BIC, debit and credit",
         "Buchungstag;Wert;Umsatzart;Begünstigter / Auftraggeber;Verwendungszweck;IBAN;BIC;"
         "Kundenreferenz;Mandatsreferenz ;Gläubiger ID;Fremde Gebühren;Betrag;Abweichender "
         "Empfänger;Anzahl der Aufträge;Anzahl der Schecks;Soll;Haben;Währung",
         {_, _, C, N, Z, K, _, _, _, _, _, _, _, _, _, _, _, _},
         true},
        {"direct bank: payer and payee apart, no accounts",
         "Buchungstag;Wertstellung;Umsatzart;Buchungsdetails;Auftraggeber;Empfänger;Betrag (€);"
         "Saldo (€)",
         {_, _, C, Z, P, N, A, _},
         true},
        {"direct bank: the counterparty only in the booking text",
         "Buchungstag;Wertstellung (Valuta);Vorgang;Buchungstext;Umsatz in EUR;",
         {_, _, _, C, _, _},
         true},
        {"mobile bank, German",
         "Datum;Empfänger;Kontonummer;Transaktionstyp;Verwendungszweck;"
         "Betrag (EUR);Betrag (Fremdwährung);Fremdwährung;Wechselkurs",
         {_, N, K, _, Z, _, _, _, _},
         true},
        {"mobile bank, English",
         "Booking Date;Value Date;Partner Name;Partner Iban;Type;Payment Reference;Account Name;"
         "Amount (EUR);Original Amount;Original Currency;Exchange Rate",
         {_, _, N, K, C, Z, _, _, _, _, _},
         true},
        {"English budgeting export", "Date;Payee;Account;Amount;Memo", {_, N, K, _, Z}, true},
        {"English counterparty", "Counterparty;IBAN;Amount;Description", {N, K, _, Z}, true},
        {"money-transfer service: payer and payee apart",
         "ID;Date;Amount;Currency;Description;Payment Reference;Running Balance;Payer Name;"
         "Payee Name;Payee Account Number;Merchant",
         {_, _, A, _, _, Z, _, P, N, K, _},
         true},
        {"payment service",
         "Datum;Uhrzeit;Zeitzone;Name;Typ;Status;Währung;Brutto;Gebühr;Netto;Absender "
         "E-Mail-Adresse;Empfänger E-Mail-Adresse;Transaktionscode;Betreff;Hinweis",
         {_, _, _, N, C, _, _, _, _, _, _, _, _, Z, _},
         true},
        {"address list",
         "Name;Vorname;Straße;PLZ Ort;Kontonummer;BLZ;Bemerkung;Verwendungszweck",
         {N, V, S, O, K, B, C, Z},
         false},
        {"address list, English and spelt-out umlauts",
         "Last name;First name;Street;City;IBAN;BIC;Notes;Reference",
         {N, V, S, O, K, _, C, Z},
         false},
        {"address list with one field's heading among contact details",
         "Anrede;Name;E-Mail;Telefon;PLZ;Land",
         {_, N, _, _, _, _},
         false},
        {"business software's address list: numbered name lines",
         "Kundennummer;Name 1;Name 2;Straße;PLZ;Ort;Bankverbindung IBAN;BIC",
         {_, N, _, S, _, O, K, _},
         false},
        {"numbered lines, the second first", "Name 2;Name 1;Ort", {_, N, O}, false},
        {"bank export: payee in numbered lines",
         "Buchungsdatum;Valuta;Empfaenger 1;Empfaenger 2;Verwendungszweck;Betrag;Waehrung",
         {_, _, N, _, Z, _, _},
         true},
        {"member list: roles on accounts, BIC beside",
         "Nachname;Vorname;Kontonummer des Empfängers;Bankleitzahl;SWIFT;Zweck",
         {N, V, K, B, _, Z},
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string text = c.header;
        // For example, five fields give a data line of four separators.
        text += "\n" + std::string(c.fields.size() - 1, ';') + "\n";
        const Recognition found = recogniseLayout(text, true);
        ASSERT_EQ(found.headerLine, 0u);
        EXPECT_EQ(fieldsByColumn(found, c.fields.size()), c.fields);
        EXPECT_EQ(found.bereinigen, c.transactions);
    }
}

// The full result one input should give. Flags not named in a case stay false.
struct Expected {
    std::int64_t encoding;
    std::string separator;
    std::optional<std::size_t> headerLine;
    std::string marker;
    ColumnNumbers columns;  // Name, Vorname, Kontonummer, BLZ, Strasse, Ort, Kommentar, Zweck
    bool iban = false;
    bool csv = false;
    bool ersteZeileDaten = false;
};

// Compares every field of the recognition, so a case fails on any stray finding, not only on the
// one it is named for.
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
    EXPECT_EQ(found.ersteZeileDaten, e.ersteZeileDaten) << name;
}

TEST(RecogniseLayout, AddressListsInEveryEncodingAndWithEverySeparator) {
    // The address list's header gives Name 1, Vorname 2, Kontonummer 5, BLZ 6, Straße 3, Ort 4,
    // Bemerkung as Kommentar 7 and Verwendungszweck 8.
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
        {"payer and payee: the payee is the name, a BIC nothing",
         "Umsätze\n"
         "Buchungstag;Auftraggeber;Empfänger;IBAN;BIC;Verwendungszweck;Betrag\n"
         "01.02.;Ich;Hans Meier;DE89370400440532013000;COBADEFFXXX;Miete;-5\n",
         {kUtf8, ";", 1, "Buchungstag", {3, 0, 4, 0, 0, 0, 0, 6}, true}},
        {"own account never the Kontonummer; header first",
         "\"Auftragskonto\";\"Buchungstext\";\"Verwendungszweck\";"
         "\"Beguenstigter/Zahlungspflichtiger\";\"Kontonummer/IBAN\";\"BIC (SWIFT-Code)\"\n"
         "\"12345678\";\"DAUERAUFTRAG\";\"Miete\";\"Mirko\";\"DE12341234123412341234\";"
         "\"ABCDABCD\"\n",
         {kLatin1, ";", 0, "", {4, 0, 5, 0, 0, 0, 2, 3}, true}},
        {"plain account numbers: no splitting",
         "Name;Konto;BLZ\nA;532013000;37040044\nB;12;10020030\n",
         {kLatin1, ";", 0, "", {1, 0, 2, 3, 0, 0, 0, 0}}},
        {"gender endings",
         "\"Zahlungspflichtige*r\";\"Zahlungsempfänger*in\";\"IBAN\";\"Betrag\"\n"
         "\"Ich\";\"Du\";\"\";\"1\"\n",
         {kUtf8, ";", 0, "", {2, 0, 3, 0, 0, 0, 0, 0}}},
        {"the marker is a text no other line holds, before or after the header",
         "Kontonummer:;DE89370400440532013000\nBuchungstag:;heute\n\n"
         "Buchungstag;Auftraggeber / Begünstigter;Kontonummer;BLZ\n"
         "01.02.;Hans;532013000;37040044\n02.02.;Kontonummer fehlt;;\n",
         {kUtf8, ";", 3, "Auftraggeber / Begünstigter", {2, 0, 3, 4, 0, 0, 0, 0}}},
        {"the whole header line when every cell recurs",
         "Liste\nName;Konto\nName;1\nA;Konto\n",
         {kLatin1, ";", 1, "Name;Konto", {1, 0, 2, 0, 0, 0, 0, 0}}},
        {"English names",
         "Payee,First name,Account number,Bank code,Street,City,Comment,Reference\n"
         "Doe,John,1,2,Main St,Town,x,y\n",
         {kLatin1, ",", 0, "", {1, 2, 3, 4, 5, 6, 7, 8}}},
        {"quoted separator turns quotes on",
         "Liste\nName;Ort\n\"Meier; Hans\";Bonn\nB;Köln\n",
         {kUtf8, ";", 1, "Name", {1, 0, 0, 0, 0, 2, 0, 0}, false, true}},
        {"quoted line breaks: one line each; the marker from a cell no other line holds",
         "Konto: 1\r\n\r\nName;Konto;Zweck\r\n\"Name GmbH\";1;\"a\nb\"\r\nB;2;\"c\r\nd\"\r\n",
         {kLatin1, ";", 2, "Zweck", {1, 0, 2, 0, 0, 0, 0, 3}, false, true}},
        {"a quote left open runs to the end",
         "Name;Zweck\nA;\"offen\nB;x\n",
         {kLatin1, ";", 0, "", {1, 0, 0, 0, 0, 0, 0, 2}, false, true}},
        {"no header, steady fields: the first line holds data",
         "A;B;C\n1;2;3\n",
         {kLatin1, ";", std::nullopt, "", {}, false, false, true}},
        {"no header, unsteady fields: nothing found",
         "Liste\nA;B;C\n1;2\n",
         {kLatin1, ";", std::nullopt, "", {}}},
        {"a wider data line still follows its header",
         "Name;Ort\nA;B;C\n",
         {kLatin1, ";", 0, "", {1, 0, 0, 0, 0, 2, 0, 0}}},
        {"preamble labels and the holder's own account are no header",
         "Kontoinhaber;Max Muster;IBAN;DE89370400440532013000\nKonto:;1\n\n"
         "Datum;Text;Summe;Wer\n01.02.;Miete;-5;Hans\n",
         {kLatin1, ";", std::nullopt, "", {}, false, false, false}},
        {"the last header-like line before the data",
         "Name;Konto\nAnfang\nName;Ort;Konto\nA;B;1\nC;D;2\nName;Konto\n",
         {kLatin1, ";", 2, "Ort", {1, 0, 3, 0, 0, 2, 0, 0}}},
        {"trailing empty fields do not count",
         "Name;Ort;;\nA;B\n",
         {kLatin1, ";", 0, "", {1, 0, 0, 0, 0, 2, 0, 0}}},
    };
    // Each case goes through the same full comparison.
    for (const auto& c : cases) expectRecognised(c.name, c.text, c.expected);
}

// Separator ties are broken first by the number of lines holding it, then by the steadier count,
// then by more fields, then by list order. A file with none gets ";".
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
    const std::string_view cut = "A;B\nC;D\nName;Ort";
    EXPECT_EQ(recogniseLayout(cut, false).headerLine, std::nullopt);
    EXPECT_EQ(recogniseLayout(cut, true).headerLine, 2u);
}

// Line numbers are stored from 0 and reported from 1: headerLine 4 reads as "Zeile 5". Found
// fields are listed with their column and heading, in field order, followed by each field without
// a column.
TEST(RecogniseLayout, ReportNamesWhatWasFoundAndWhatNot) {
    Recognition found;
    found.encoding = kUtf8;
    found.separator = "\\t";
    found.headerLine = 4;
    found.headerCells = {
        "Buchungstag",      "Zahlungspflichtige*r", "",    "Betrag (€)", "Name Zahlungsbeteiligter",
        "Verwendungszweck", "Buchungstext",         "IBAN"};
    // In Expected's order: Name 5, Kontonummer 8, Kommentar 7, Zweck 6; the rest are not found.
    found.columns = {5, 0, 8, 0, 0, 0, 7, 6};
    found.zahlername = 2;
    found.betrag = 4;
    found.ibanZerlegen = true;
    found.bereinigen = true;
    EXPECT_EQ(recognitionReport(found),
              "Gefunden: Encoding UTF-8, Trennzeichen Tab, Kopfzeile Zeile 5, IBAN zerlegen, "
              "Empfängerliste bereinigen\n"
              "Name: Spalte 5 „Name Zahlungsbeteiligter“\nKontonummer: Spalte 8 „IBAN“\n"
              "Kommentar: Spalte 7 „Buchungstext“\nVerwendungszweck: Spalte 6 „Verwendungszweck“\n"
              "Zahlername: Spalte 2 „Zahlungspflichtige*r“\nBetrag: Spalte 4 „Betrag (€)“\n"
              "Keine Spalte für Vorname gefunden\nKeine Spalte für BLZ gefunden\n"
              "Keine Spalte für Strasse gefunden\nKeine Spalte für Ort gefunden");
    // Left at its defaults apart from the separator and quotes, the report names ISOLatin1 and no
    // header.
    Recognition none;
    none.separator = ";";
    none.csv = true;
    EXPECT_EQ(recognitionReport(none),
              "Gefunden: Encoding ISOLatin1, Trennzeichen ;, Anführungszeichen beachten\n"
              "Keine Kopfzeile gefunden");
    none.ersteZeileDaten = true;
    EXPECT_EQ(recognitionReport(none),
              "Gefunden: Encoding ISOLatin1, Trennzeichen ;, Erste Zeile enthält Daten, "
              "Anführungszeichen beachten\n"
              "Keine Kopfzeile gefunden: die Spalten bleiben, wie sie eingetragen sind");
    EXPECT_EQ(encodingMisfitHint(kUtf8),
              "Die Datei scheint UTF-8 zu sein; „Erkennen“ stellt es ein");
    EXPECT_EQ(openQuoteNote(6),
              "Ein Anführungszeichen in Zeile 7 ist bis zum Dateiende offen: der Rest der Datei "
              "ist ein Feld");
    // An empty marker, or the same line given twice, gives no note. Two different lines are both
    // named, 1-based, with the last one valid. An empty list says the marker is missing.
    EXPECT_EQ(startMarkerNote("", {}), std::nullopt);
    EXPECT_EQ(startMarkerNote("Name", {2, 2}), std::nullopt);
    EXPECT_EQ(startMarkerNote("Name", {3, 8004}),
              "Datenanfang kommt in Zeile 4 und Zeile 8005 vor; die letzte gilt");
    EXPECT_EQ(startMarkerNote("Kontonr", {}),
              "Datenanfang „Kontonr“ kommt in der Datei nicht vor – die erste Zeile gilt als "
              "Kopfzeile");
}

// Pieces of headings, separators, quotes, line ends and bytes of every encoding, shuffled: the
// reading of headings must answer, and in time, whatever the cells hold.
TEST(RecogniseLayout, AnyBytesGetAnAnswer) {
    // Fixed seed 19 makes every run draw the same 300 inputs. Each input holds fewer than 400
    // pieces, and the complete flag alternates between rounds.
    const std::vector<std::string> pieces = {
        "Name", "Empf", "\xC3\xA4", "nger",        "*in",   "/",    ";", ",", "\"",  "\n",
        "\r\n", "IBAN", "Zahlungs", "beteiligter", "(",     ")",    ":", " ", "des", "\xC3",
        "\x80", "\xFF", "Betrag",   "Auftrags",    "konto", "\x01", "e", "s", "in",  "r"};
    std::mt19937 random(19);
    for (int round = 0; round < 300; ++round) {
        std::string bytes;
        for (auto n = random() % 400; n > 0; --n) bytes += pieces[random() % pieces.size()];
        const Recognition found = recogniseLayout(bytes, round % 2 == 0);
        EXPECT_FALSE(found.separator.empty()) << bytes;
        // A result never both names a header line and treats the first line as data.
        EXPECT_FALSE(found.headerLine && found.ersteZeileDaten) << bytes;
    }
}

// A data line far beyond the sample that holds the header's first cell: the marker must be a
// text that no line of the whole file holds but the header. From the sample alone that is the
// whole header line; once every line was read, a cell no other line holds.
TEST(RecogniseFile, TheStartMarkerIsUniqueInTheWholeFile) {
    std::string text = "Export\nName;Vorname;Kontonummer;Verwendungszweck\n";
    for (int i = 0; i < 10'000; ++i) {
        text += "Meier;Hans;" + std::to_string(532013000 + i) + ";Miete " + std::to_string(i) +
                " Januar und Februar, Abschlag fuer Nebenkosten und Heizung\n";
        if (i == 8'000) text += "Schulz;Ute;1;Name geaendert lt. Schreiben\n";
        if (i == 9'000) text += "Vorname;Ute;2;x\n";
    }
    // Ensures the recurring lines lie more than 256 KiB into the file.
    ASSERT_GT(text.size(), 256u * 1024);
    test::TempDir dir;
    const auto file = dir / "lang.csv";
    // Recognises the file, loads every line with the recognised settings, then settles the marker
    // against all of them. Before settling, the marker must be the whole header line.
    const auto settle = [&](const std::string& bytes) {
        test::writeFile(file, bytes);
        Result<Recognition> found = recogniseFile(file);
        EXPECT_TRUE(found.ok());
        EXPECT_EQ(found.value().headerLine, 1u);
        EXPECT_EQ(found.value().startMarker, "Name;Vorname;Kontonummer;Verwendungszweck");
        ImportSettings settings;
        applyRecognition(found.value(), settings);
        LoadedLines loaded;
        EXPECT_TRUE(laden(file, settings, loaded).ok());
        settleStartMarker(found.value(), loaded.zeilen);
        return found.value().startMarker;
    };
    // "Name" and "Vorname" recur in data lines, so "Kontonummer" is the first cell that no other
    // line holds.
    EXPECT_EQ(settle(text), "Kontonummer");
    // Every cell tried recurs: the whole header line stays.
    EXPECT_EQ(settle(text + "Kontonummer;Verwendungszweck;3;4\n"),
              "Name;Vorname;Kontonummer;Verwendungszweck");
}

}  // namespace
}  // namespace rezizeza
