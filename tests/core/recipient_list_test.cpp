// SPDX-License-Identifier: GPL-3.0-or-later
// A cleaned recipient list: each record through the steps in their order, the other side of a
// payment, a file without a header line, and the list for the window against a real save.
#include "output/recipient_list.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "messages.h"
#include "output/client_file.h"
#include "output/save_summary.h"
#include "output/tidy_blanks.h"
#include "test_support.h"
#include "text/csv_fields.h"
#include "text/mac_roman.h"

namespace rezizeza {
namespace {

using R = LeftOutReason;

const std::atomic<bool> kGoOn{false};

ImportSettings cleaning() {
    ImportSettings s;
    s.ed_name = "1";
    s.ed_vorname = "2";
    s.ed_kontonummer = "3";
    s.ed_blz = "4";
    s.ed_verwendungszweck = "5";
    s.bereinigen = true;
    return s;
}

// One line of the file and what becomes of it; a record is given in UTF-8.
struct Row {
    const char* name;
    std::string line;
    std::optional<LeftOutReason> reason;
    std::string record = {};
};

// In file order: a repeated recipient refers to one written before it.
const std::vector<Row> kRows = {
    {"blanks and Tabs tidied",
     "  Anna   Schmidt ;\tVera\t ;1234567890;10000000; Miete \t Mai ",
     {},
     "CLIENT\tAnna Schmidt, Vera\t1234567890\t10000000\t\t\t\tMiete Mai\n"},
    {"German IBAN split with that switch off, the BIC column ignored",
     "Commerz;;DE89370400440532013000;COBADEFFXXX;",
     {},
     "CLIENT\tCommerz\t532013000\t37040044\t\t\t\t\n"},
    {"German IBAN in lower case with blanks",
     "Kredit;;de02 1203 0000 0000 2020 51;;",
     {},
     "CLIENT\tKredit\t202051\t12030000\t\t\t\t\n"},
    {"foreign IBAN kept, its BLZ empty",
     "Ferien;;AT61 1904 3002 3457 3201;BKAUATWW;",
     {},
     "CLIENT\tFerien\tAT61 1904 3002 3457 3201\t\t\t\t\t\n"},
    {"IBAN with a wrong check digit", "Tippfehler;;DE89370400440532013001;;", R::IbanInvalid},
    {"foreign IBAN with a wrong check digit", "Fremd;;AT611904300234573202;;", R::IbanInvalid},
    {"no name", ";Vera;1234567890;10000000;", R::NoNameOrAccount},
    {"only blanks as the name", "  \t ;;1234567890;10000000;", R::NoNameOrAccount},
    {"no account", "Kontolos;;;10000000;", R::NoNameOrAccount},
    {"IBAN of zeros only", "Null;;DE77 1000 0000 0000 0000 00;;", R::NoNameOrAccount},
    {"a BIC as the BLZ", "Bic;;1234567890;COBADEFFXXX;", R::BlzUnknown},
    {"a BLZ no bank has", "Unbekannt;;1234567890;12345678;", R::BlzUnknown},
    {"a BLZ of seven digits", "Kurz;;1234567890;1000000;", R::BlzUnknown},
    {"no BLZ beside an account", "Ohne;;1234567890;;", R::BlzUnknown},
    // The library's own documentation names 20210200 / 0240334000 as sound; one digit changed
    // fails its method.
    {"account the library documents as sound",
     "Melli;;0240334000;20210200;",
     {},
     "CLIENT\tMelli\t0240334000\t20210200\t\t\t\t\n"},
    {"that account with its check digit changed", "Melli;;0240334001;20210200;", R::AccountInvalid},
    {"text as the account", "Text;;Some Kontonummer;10000000;", R::AccountInvalid},
    {"account with a blank inside", "Blank;;1234 567890;10000000;", R::AccountInvalid},
    {"same recipient in other case with leading zeros", "anna schmidt;VERA;001234567890;10000000;x",
     R::Duplicate},
    {"name and first name in one column, the same as written",
     "Anna Schmidt, Vera;;1234567890;"
     "10000000;",
     R::Duplicate},
    {"same name, another account",
     "Anna Schmidt;Vera;1234567891;10000000;",
     {},
     "CLIENT\tAnna Schmidt, Vera\t1234567891\t10000000\t\t\t\t\n"},
    {"same account without its leading zero", "MELLI;;240334000;20210200;", R::Duplicate},
    {"split IBAN and the same account written plainly", "commerz;;532013000;37040044;",
     R::Duplicate},
    {"umlauts compared in any case",
     "Ärger Ökonom;;7;10000000;",
     {},
     "CLIENT\tÄrger Ökonom\t7\t10000000\t\t\t\t\n"},
    {"umlauts in capitals", "ÄRGER ÖKONOM;;7;10000000;", R::Duplicate},
    {"BLZ 00000000 comes first", "Kasse;;;00000000;", R::ZeroBlz},
};

// Builds one file from a header line and every kRows line, five columns wide. It then walks kRows
// with two cursors: one into the written records and one into list.leftOut. Each row must land at
// its own place in exactly one of the two.
TEST(RecipientList, EachRecordGoesThroughTheStepsInOrder) {
    std::vector<std::string> lines = {"Name;Vorname;Konto;BLZ;Zweck"};
    for (const Row& row : kRows) lines.push_back(row.line);
    // The second argument matches the five columns of these lines.
    const LoadedLines loaded = test::loadedLines(lines, 5);
    const RecipientList list = listRecipients(cleaning(), loaded, kGoOn);
    ASSERT_FALSE(list.rejected);
    ASSERT_FALSE(list.stopped);
    ASSERT_FALSE(list.leftOut.empty());
    EXPECT_EQ(list.leftOut.front().line, 0u);
    EXPECT_EQ(list.leftOut.front().reason, R::FirstRecord);

    std::size_t written = 0;
    // Starts at 1 because entry 0 of leftOut is the header line checked just above.
    std::size_t leftOut = 1;
    for (std::size_t i = 0; i < kRows.size(); ++i) {
        const Row& row = kRows[i];
        SCOPED_TRACE(row.name);
        const std::size_t line = i + 1;
        if (row.reason) {
            ASSERT_LT(leftOut, list.leftOut.size());
            EXPECT_EQ(list.leftOut[leftOut].line, line);
            EXPECT_EQ(list.leftOut[leftOut].reason, *row.reason);
            ++leftOut;
        } else {
            ASSERT_LT(written, list.size());
            // A record comes back without its line end, so one is appended. The UTF-8 expectation
            // passes through test::macRoman so that rows with umlauts compare as the bytes
            // written.
            EXPECT_EQ(std::string(list.record(written)) + "\n", test::macRoman(row.record));
            ++written;
        }
    }
    EXPECT_EQ(written, list.size());
    EXPECT_EQ(leftOut, list.leftOut.size());
    // The counts account for every row once. Of the 26 rows, 7 are written, 1 has a zero BLZ and 4
    // lack a name or account. Another 9 are invalid (2 IbanInvalid, 4 BlzUnknown, 3
    // AccountInvalid) and 5 are duplicates: 7 + 1 + 4 + 9 + 5 = 26.
    EXPECT_EQ(list.counts.written, written);
    EXPECT_EQ(list.counts.skippedZeroBlz, 1u);
    EXPECT_EQ(list.counts.withoutNameOrAccount, 4u);
    EXPECT_EQ(list.counts.invalid, 9u);
    EXPECT_EQ(list.counts.duplicate, 5u);
}

// With bereinigen off, the same lines are written without tidying, IBAN splitting, checks or
// duplicate search. Only the zero-BLZ skip stays.
TEST(RecipientList, SwitchedOffTheSameLinesAreWrittenAsTheyStand) {
    ImportSettings settings = cleaning();
    settings.bereinigen = false;
    std::vector<std::string> lines = {"Name;Vorname;Konto;BLZ;Zweck"};
    for (const Row& row : kRows) lines.push_back(row.line);
    const RecipientList list = listRecipients(settings, test::loadedLines(lines, 5), kGoOn);
    // 26 rows minus the one with BLZ 00000000 gives 25 written, including the rows that cleaning
    // leaves out.
    EXPECT_EQ(list.counts.written, kRows.size() - 1);
    EXPECT_EQ(list.counts.skippedZeroBlz, 1u);
    // Name and first name are still joined with ", ", but every blank and Tab of the input stays
    // in place.
    EXPECT_EQ(list.record(0), test::macRoman("CLIENT\t  Anna   Schmidt , \tVera\t \t1234567890\t"
                                             "10000000\t\t\t\t Miete \t Mai "));
    // The IBAN stays whole in the account field and the BIC column lands in the BLZ field. The
    // literal is plain ASCII, so no macRoman conversion is needed.
    EXPECT_EQ(list.record(1), "CLIENT\tCommerz\tDE89370400440532013000\tCOBADEFFXXX\t\t\t\t");
}

// Lists a bank-export-like file twice, once with a header line and once with the first line taken
// as data. Each time it checks that the list matches the bytes and counts of a real save, and the
// row marks of the summary.
TEST(RecipientList, HoldsTheBytesAndRowsOfTheSaveAndItsCounts) {
    // The made-up savings bank export: the other side of each payment, cleaned.
    const std::vector<std::string> lines = {
        "Konto;Tag;Name;IBAN;BIC;Betrag",
        "A;30.11.;Hausverwaltung Becker GmbH;DE52701500000004711008;MUSKDEMMXXX;-850,00",
        "A;28.11.;Muster Maschinenbau AG;DE09200411330008800005;COBADEHD001;2.450,00",
        "A;25.11.;Anna  Schmidt;DE31120300000001030006;BYLADEM1001;-50,00",
        "A;15.11.;;;;-100,00",
        "A;05.11.;Ferienhaus Alpenblick;AT611904300234573201;BKAUATWW;-320,00",
        "A;03.11.;Tippfehler Handwerk;DE12700500000001234567;BYLADEMMXXX;-75,00",
        "A;31.10.;HAUSVERWALTUNG BECKER GMBH;DE52701500000004711008;MUSKDEMMXXX;-850,00",
        "A;30.09.;;;;0,00",
    };
    // Six columns, as in every line above.
    const LoadedLines loaded = test::loadedLines(lines, 6);
    ImportSettings settings;
    settings.ed_name = "3";
    settings.ed_kontonummer = "4";
    // The BIC column is given as the BLZ column. For German IBANs the BLZ comes from the IBAN, as
    // the kRows row with the BIC column ignored shows.
    settings.ed_blz = "5";
    settings.bereinigen = true;
    // The loop leaves settings.ersteZeileDaten set to true after its last pass, and the checks
    // after it rely on that.
    for (const bool firstLineData : {false, true}) {
        SCOPED_TRACE(firstLineData ? "first line data" : "header line");
        settings.ersteZeileDaten = firstLineData;
        const RecipientList list = listRecipients(settings, loaded, kGoOn);
        test::TempDir dir;
        const Result<ClientFilePlan> plan = planClientFile(settings, loaded);
        ASSERT_TRUE(plan.ok());
        const Result<RecordCounts> saved = writeClientFile(dir / "out.tab", loaded, plan.value());
        ASSERT_TRUE(saved.ok());
        // The window's list holds exactly the bytes writeClientFile saves from planClientFile's
        // plan. What is shown is therefore what a save writes.
        EXPECT_EQ(list.records, test::readFile(dir / "out.tab"));
        EXPECT_EQ(list.size(), saved.value().written);
        EXPECT_EQ(list.counts.invalid, saved.value().invalid);
        EXPECT_EQ(list.counts.duplicate, saved.value().duplicate);
        EXPECT_EQ(list.counts.withoutNameOrAccount, saved.value().withoutNameOrAccount);

        // The status line and the row marks follow the same decisions.
        const SaveSummary summary = summariseSave(settings, loaded);
        EXPECT_EQ(summary.counts.written, list.size());
        const RowFates fates(summary, loaded);
        // Every row is expected Written unless leftOut names it. In that case its fate comes from
        // rowFateOf, indexed by the same file line the row marks use.
        std::vector<RowFate> expected(lines.size(), RowFate::Written);
        for (const LeftOutRow& row : list.leftOut) expected[row.line] = rowFateOf(row.reason);
        for (std::size_t row = 0; row < lines.size(); ++row) {
            EXPECT_EQ(fates.fate(row), expected[row]) << "row " << row;
        }
    }
    // With the header line as data, the 8 lines give 4 written (two Hausverwaltung rows count once
    // and the two empty rows are dropped). They also give 2 without name or account, 2 invalid and
    // 1 duplicate.
    const RecipientList list = listRecipients(settings, loaded, kGoOn);
    // The header line taken as data: "IBAN" is neither an account nor an IBAN.
    EXPECT_EQ(list.leftOut.front().reason, R::AccountInvalid);
    EXPECT_EQ(list.size(), 4u);
    EXPECT_EQ(list.counts.withoutNameOrAccount, 2u);
    EXPECT_EQ(list.counts.invalid, 2u);  // the header line, the typing error
    EXPECT_EQ(list.counts.duplicate, 1u);
}

// Twenty thousand identical lines: the first is the header and the second is written. A flag
// already true before the call ends the listing before any record is written.
TEST(RecipientList, EndsEarlyWhenAskedToStop) {
    std::vector<std::string> lines(20000, "Name;;1;10000000;");
    const LoadedLines loaded = test::loadedLines(lines, 5);
    const std::atomic<bool> stop{true};
    const RecipientList list = listRecipients(cleaning(), loaded, stop);
    EXPECT_TRUE(list.stopped);
    EXPECT_EQ(list.size(), 0u);
    const RecipientList whole = listRecipients(cleaning(), loaded, kGoOn);
    EXPECT_FALSE(whole.stopped);
    EXPECT_EQ(whole.size(), 1u);
    // 20000 lines minus the header minus the one written record gives 19998 duplicates.
    EXPECT_EQ(whole.counts.duplicate, lines.size() - 2);
}

// With both the payer and amount columns set, the amount's sign picks the recipient. A negative
// amount (minus before, after or between blanks) keeps the name column with its first name. A
// positive amount takes the payer column alone. An empty amount counts as outgoing.
TEST(RecipientList, AnIncomingPaymentsRecipientIsItsPayer) {
    struct Case {
        const char* name;
        std::string amount;
        const char* recipient;
    };
    const Case cases[] = {
        {"outgoing, leading minus", "-10,22", "Paul Payee"},
        {"outgoing, trailing minus", "10,22-", "Paul Payee"},
        {"outgoing, minus between blanks", " - 3,00 ", "Paul Payee"},
        {"incoming", "100.000,00", "John Doe"},
        {"incoming with a plus", "+5,00", "John Doe"},
        {"no amount: no payment", "", "Paul Payee"},
    };
    ImportSettings settings;
    settings.ed_name = "2";
    settings.ed_vorname = "3";
    settings.ed_kontonummer = "4";
    settings.ed_zahlername = "1";
    settings.ed_betrag = "5";
    // The single line is data, not a header.
    settings.ersteZeileDaten = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const LoadedLines loaded = test::loadedLines(
            {"John Doe;Paul Payee;Vorname;DE33330333331112223334;" + c.amount}, 5);
        const RecipientList list = listRecipients(settings, loaded, kGoOn);
        ASSERT_EQ(list.size(), 1u);
        const std::string_view record = list.record(0);
        // Only the prefix up to the account is compared. The payer record carries no first name,
        // while the payee record joins Vorname after ", ".
        const std::string expected = c.recipient == std::string("John Doe")
                                         ? "CLIENT\tJohn Doe\tDE33330333331112223334\t"
                                         : "CLIENT\tPaul Payee, Vorname\tDE33330333331112223334\t";
        EXPECT_EQ(record.substr(0, expected.size()), expected);
    }
    // Only one of the two columns set: as before.
    settings.ed_betrag.clear();
    const RecipientList list =
        listRecipients(settings, test::loadedLines({"John Doe;Paul Payee;;K;100,00"}, 5), kGoOn);
    EXPECT_EQ(list.record(0), "CLIENT\tPaul Payee\tK\t\t\t\t\t");
}

// Three columns. Each pass puts one of the payer and amount columns beyond them while the other
// fits. planClientFile names the faulty setting in its message, and listRecipients rejects with
// the same kind of error.
TEST(RecipientList, PayerAndAmountColumnsAreCheckedLikeTheOthers) {
    const LoadedLines loaded = test::loadedLines({"a;b;c", "d;e;f"}, 3);
    for (const auto& [payer, amount, message] :
         {std::tuple("4", "3", "Eintrag in Zahlername zu groß, so viele Spalten gibt es nicht"),
          std::tuple("3", "9", "Eintrag in Betrag zu groß, so viele Spalten gibt es nicht")}) {
        SCOPED_TRACE(message);
        ImportSettings settings;
        settings.ed_name = "1";
        settings.ed_zahlername = payer;
        settings.ed_betrag = amount;
        const Result<ClientFilePlan> plan = planClientFile(settings, loaded);
        ASSERT_FALSE(plan.ok());
        EXPECT_EQ(germanMessage(plan.error()), message);
        EXPECT_EQ(listRecipients(settings, loaded, kGoOn).rejected->kind,
                  Error::Kind::ColumnTooLarge);
    }
}

// tidyBlanks trims blanks and Tabs at both ends and turns each inner run of them into one blank.
// The cases place runs before, across and after eight-byte boundaries, as their names say. Bytes
// above 127 stay as they are.
TEST(TidyBlanks, TrimsAndJoinsRunsAnywhereInLongAndShortValues) {
    const struct {
        const char* name;
        std::string value;
        std::string tidy;
    } cases[] = {
        {"empty", "", ""},
        {"tidy, short", "a b", "a b"},
        {"tidy, long", "Hausverwaltung Becker GmbH", "Hausverwaltung Becker GmbH"},
        {"only blanks", " \t  ", ""},
        {"ends", "\tHausverwaltung Becker GmbH ", "Hausverwaltung Becker GmbH"},
        {"two blanks in the first eight bytes", "Haus  verwaltung Becker",
         "Haus verwaltung Becker"},
        {"two blanks across eight bytes", "Hausverw  altung Becker", "Hausverw altung Becker"},
        {"two blanks in the tail", "Hausverwaltung Becker  GmbH", "Hausverwaltung Becker GmbH"},
        {"a Tab far in", "Hausverwaltung Becker\tGmbH", "Hausverwaltung Becker GmbH"},
        {"blank and Tab", "Hausverwaltung \t Becker GmbH", "Hausverwaltung Becker GmbH"},
        {"bytes above 127 beside blanks", "\x80\xA0  \xFF \x20\xC0", "\x80\xA0 \xFF \xC0"},
    };
    // One buffer serves every call, and each result is compared before the next call can change
    // it.
    std::string room;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(tidyBlanks(c.value, room), c.tidy);
    }
}

// A line found tidy as a whole is one whose values need no tidying: a wrong "tidy" would
// write untidy values, a wrong "untidy" only costs the look at each value.
TEST(TidyBlanks, ALineFoundTidyHasOnlyTidyValues) {
    const struct {
        const char* name;
        std::string line;
        char separator;
        bool tidy;
    } cases[] = {
        {"empty", "", ';', true},
        {"single blanks inside values", "Hans Becker;Am Mühlbach 3;12345 Köln;1234", ';', true},
        {"blank before a separator", "Hans ;Becker", ';', false},
        {"blank after a separator", "Hans; Becker", ';', false},
        {"blank at the line's end", "Hans;Becker ", ';', false},
        {"blank at the line's start", " Hans;Becker", ';', false},
        {"two blanks", "Hans;Am  Mühlbach", ';', false},
        {"a Tab", "Hans;Am\tMühlbach", ';', false},
        {"blank inside quotes", "\"Hans \";Becker", ';', false},
        {"blanks around a doubled quote", "\"Am \"\" Bach\";Becker", ';', false},
        {"quoted, tidy", "\"Hans Becker\";\"Am Mühlbach 3\"", ';', true},
        {"blank and separator across sixteen bytes", "Hausverwaltung ;Becker GmbH", ';', false},
        {"separator and blank across sixteen bytes", "Hausverwaltungs; Becker GmbH", ';', false},
        {"two blanks across sixteen bytes", "Hausverwaltung  Becker GmbH", ';', false},
        {"blank near the end", "Hausverwaltung Becker GmbH;a b;x ;y", ';', false},
        {"a letter as separator", "Hausverwaltung Becker GmbHxa", 'x', true},
        {"blank as separator", "Hans Becker", ' ', false},
        {"Tab as separator", "Hans\tBecker", '\t', false},
    };
    std::vector<std::string_view> fields;
    std::string scratch;
    std::string room;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(valuesAreTidy(c.line, c.separator), c.tidy);
        // An "untidy" answer is allowed to be overcautious, so only "tidy" answers are checked
        // value by value.
        if (!c.tidy) continue;
        // The separator char is passed as a one-character view.
        csvSplitFields(c.line, std::string_view(&c.separator, 1), 100, fields, scratch);
        for (const std::string_view value : fields) EXPECT_EQ(tidyBlanks(value, room), value);
    }
}

// Checks the status and completion texts built from RecordCounts. The cleaning counts show only
// when they are not zero. The written and zero-BLZ counts show even at zero.
TEST(RecipientList, CountsFollowTheStatusLineAndFertig) {
    RecordCounts counts;
    counts.written = 4;
    counts.skippedZeroBlz = 1;
    counts.withoutNameOrAccount = 3;
    counts.invalid = 2;
    counts.duplicate = 12;
    EXPECT_EQ(cleanedCountsText(counts),
              " · 3 ohne Name oder Kontonummer · 2 ungültig · 12 doppelt");
    counts.withoutNameOrAccount = 0;
    counts.invalid = 0;
    // Zero counts for missing and invalid records drop out of the text entirely.
    EXPECT_EQ(cleanedCountsText(counts), " · 12 doppelt");
    EXPECT_EQ(fertigDetails(counts, "/tmp/REZIZEZA.TAB"),
              "4 Empfänger geschrieben, 1 Zeile übersprungen (BLZ 00000000) · 12 doppelt\n"
              "Gespeichert als /tmp/REZIZEZA.TAB");
    SaveSummary summary;
    summary.lines = 20;
    summary.columns = 5;
    summary.counts = counts;
    EXPECT_EQ(saveSummaryText(summary),
              "20 Zeilen · 5 Spalten · Kopfzeile: Zeile 1 · 4 Empfänger · 1 übersprungen (BLZ "
              "00000000) · 12 doppelt");
    // Everything left out: the counts say why, not that no lines follow.
    summary.counts = {};
    // Nothing written: "0 Empfänger" and "0 übersprungen" still show, followed by the count that
    // explains why.
    summary.counts.invalid = 19;
    EXPECT_EQ(saveSummaryText(summary),
              "20 Zeilen · 5 Spalten · Kopfzeile: Zeile 1 · 0 Empfänger · 0 übersprungen (BLZ "
              "00000000) · 19 ungültig");
    // Each of these seven reasons needs a text for the list and a note for its row mark.
    for (const LeftOutReason reason :
         {R::FirstRecord, R::ZeroBlz, R::IbanInvalid, R::NoNameOrAccount, R::BlzUnknown,
          R::AccountInvalid, R::Duplicate}) {
        EXPECT_FALSE(leftOutReasonText(reason).empty());
        EXPECT_FALSE(rowFateNote(rowFateOf(reason), false).empty());
    }
    EXPECT_EQ(leftOutReasonText(R::AccountInvalid), "Kontonummer ungültig");
}

}  // namespace
}  // namespace rezizeza
