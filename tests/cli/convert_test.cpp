// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "run_program.h"
#include "test_support.h"

namespace rezizeza {
namespace {

// Folder of golden pairs, fixed by the build; each test takes its inputs or expected outputs from
// here.
const std::filesystem::path kGolden = REZIZEZA_GOLDEN_DIR;

// gtest builds a new fixture for each test, so each test gets its own TempDir and settings path.
class ConvertTest : public ::testing::Test {
  protected:
    // Serves as the converter's working directory, so relative output names such as "other.tab"
    // and the default REZIZEZA.TAB are written here, and relative inputs are read from here.
    test::TempDir dir;
    // The user's settings file lives here, never in the real home folder.
    std::string configHome = "XDG_CONFIG_HOME=" + (dir / "config").string();

    // Runs the converter in `dir` with the settings path as its only extra variable; the remaining
    // ProgramOptions keep their defaults, so there are no limits, and runProgram waits up to the
    // default 60 seconds.
    test::ProgramRun convert(const std::vector<std::string>& arguments) {
        return test::runProgram(REZIZEZA_CONVERT, arguments, {dir.path().string(), {configHome}});
    }
};

// The options of a golden pair: NAME.args beside NAME.csv and NAME.expected, one per line.
std::vector<std::string> goldenOptions(const std::string& name) {
    // Each line of the .args file becomes one argument exactly as written, with no shell quoting:
    // a line with blanks stays one argument, a carriage return at its end stays in the value, and
    // an empty line yields an empty argument.
    std::vector<std::string> options;
    std::istringstream lines(test::readFile(kGolden / (name + ".args")));
    for (std::string line; std::getline(lines, line);) options.push_back(line);
    return options;
}

// Every NAME.args in the golden folder is one case: its options, then NAME.csv as input and
// NAME.tab as output, which must match NAME.expected byte for byte.
TEST_F(ConvertTest, GoldenFilesByteForByte) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(kGolden)) {
        // The stem drops the extension, so "beispiel.args" yields "beispiel".
        if (entry.path().extension() == ".args") names.push_back(entry.path().stem().string());
    }
    // directory_iterator gives no fixed order; sorting keeps the order of reported failures the
    // same from run to run.
    std::sort(names.begin(), names.end());
    // Without this, a wrong golden folder would run no cases and pass.
    ASSERT_FALSE(names.empty());
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        std::vector<std::string> arguments = goldenOptions(name);
        arguments.push_back((kGolden / (name + ".csv")).string());
        // A relative name, so the output lands in `dir`, the working directory.
        arguments.push_back(name + ".tab");
        const auto run = convert(arguments);
        EXPECT_EQ(run.exitStatus, 0) << run.standardError;
        EXPECT_EQ(test::readFile(dir / (name + ".tab")),
                  test::readFile(kGolden / (name + ".expected")));
    }
}

// With no output file named, the converter writes REZIZEZA.TAB in its working directory and names
// that file at the start of its summary: here 1 recipient written and 1 row skipped for BLZ
// 00000000.
TEST_F(ConvertTest, SaysWhatItWroteToTheDefaultFile) {
    std::vector<std::string> arguments = goldenOptions("beispiel");
    arguments.push_back((kGolden / "beispiel.csv").string());
    const auto run = convert(arguments);
    EXPECT_EQ(run.exitStatus, 0) << run.standardError;
    EXPECT_EQ(run.standardError,
              "REZIZEZA.TAB: 1 Empfänger geschrieben, 1 Zeile mit BLZ 00000000 übersprungen\n");
    EXPECT_EQ(test::readFile(dir / "REZIZEZA.TAB"), test::readFile(kGolden / "beispiel.expected"));
}

// The settings file is looked for under XDG_CONFIG_HOME, one "Key:value" per line; with no options
// at all it alone must give the same output as the golden options for beispiel.
TEST_F(ConvertTest, ReadsTheWindowsSettingsFileUnlessTold) {
    std::filesystem::create_directory(dir / "config");
    test::writeFile(
        dir / "config" / "rezizeza-import.plist",
        "Name:1\nVorname:2\nKontonummer:5\nBLZ:6\nStrasse:3\nOrt:4\nKommentar:0\n"
        "Verwendungszweck:7\nSeparator:;\nIgnore:\nStartpos:Kontonummer\nBreite:\nEncoding:5\n");
    const std::string input = (kGolden / "beispiel.csv").string();
    auto run = convert({input});
    EXPECT_EQ(run.exitStatus, 0) << run.standardError;
    EXPECT_EQ(test::readFile(dir / "REZIZEZA.TAB"), test::readFile(kGolden / "beispiel.expected"));

    // Options override the file; another settings file replaces it.
    run = convert({"--verwendungszweck", "9", input});
    // An option beats the file: column 9 replaces the file's 7, and beispiel.csv has fewer
    // columns, so the run fails with exit status 1.
    EXPECT_EQ(run.exitStatus, 1);
    EXPECT_EQ(
        run.standardError,
        "rezizeza-convert: Eintrag in Verwendungszweck zu groß, so viele Spalten gibt es nicht\n");
    test::writeFile(dir / "other.plist", "Name:2\nSeparator:;\n");
    // --settings replaces the settings file entirely rather than merging with it: only Name
    // (column 2) and the separator are set, so every other field of each record is empty. The
    // saved file is not UTF-8, so the umlaut is a single byte.
    run = convert({"--settings", (dir / "other.plist").string(), input, "other.tab"});
    EXPECT_EQ(run.exitStatus, 0) << run.standardError;
    EXPECT_EQ(test::readFile(dir / "other.tab"),
              "CLIENT\tVorname\t\t\t\t\t\t\nCLIENT\tJ\x9Frgen\t\t\t\t\t\t\nCLIENT\t\t\t\t\t\t\t\n");
}

// REZIZEZA.TAB already exists, and no failure may touch it. Usage errors end with status 2 and a
// "Hilfe:" hint; failures found while running end with 1 and no hint. Several status-2 cases name
// a nonexistent x.csv, so the arguments are checked before any input file is opened.
TEST_F(ConvertTest, FailuresLeaveTheOutputAlone) {
    test::writeFile(dir / "REZIZEZA.TAB", "previous\n");
    const struct {
        const char* name;
        std::vector<std::string> arguments;
        int status;
        std::string message;
    } cases[] = {
        {"missing address file",
         {"fehlt.csv"},
         1,
         "rezizeza-convert: Datei fehlt.csv ist nicht vorhanden\n"},
        {"column too large",
         {"--name", "8", (kGolden / "beispiel.csv").string()},
         1,
         "rezizeza-convert: Eintrag in Name zu groß, so viele Spalten gibt es nicht\n"},
        {"missing settings file",
         {"--settings", "keine.plist", (kGolden / "beispiel.csv").string()},
         1,
         "rezizeza-convert: Datei keine.plist ist nicht vorhanden\n"},
        {"no address file",
         {},
         2,
         "rezizeza-convert: Keine Adressdatei angegeben\nHilfe: rezizeza-convert --help\n"},
        {"unknown option",
         {"--nam", "1", "x.csv"},
         2,
         "rezizeza-convert: Unbekannte Option: --nam\nHilfe: rezizeza-convert --help\n"},
        {"unknown encoding",
         {"--encoding", "latin9", "x.csv"},
         2,
         "rezizeza-convert: Unbekanntes Encoding: latin9\nHilfe: rezizeza-convert --help\n"},
        {"unknown preset",
         {"--preset", "Bank", "x.csv"},
         2,
         "rezizeza-convert: Unbekannte Voreinstellung: Bank\nHilfe: rezizeza-convert --help\n"},
        {"option without value",
         {"x.csv", "--blz"},
         2,
         "rezizeza-convert: Option --blz braucht einen Wert\nHilfe: rezizeza-convert --help\n"},
        {"line end in a value",
         {"--startpos", "Kontonummer\n", (kGolden / "beispiel.csv").string()},
         2,
         "rezizeza-convert: Option --startpos: Der Wert darf keinen Zeilenumbruch enthalten\n"
         "Hilfe: rezizeza-convert --help\n"},
        {"carriage return after =",
         {"--name=1\r", (kGolden / "beispiel.csv").string()},
         2,
         "rezizeza-convert: Option --name: Der Wert darf keinen Zeilenumbruch enthalten\n"
         "Hilfe: rezizeza-convert --help\n"},
        {"no separator",
         {"--separator", "", "--name", "2", (kGolden / "beispiel.csv").string()},
         1,
         "rezizeza-convert: Kein Trennzeichen\n"},
        {"value of a switch",
         {"--iban=1", "x.csv"},
         2,
         "rezizeza-convert: Option --iban nimmt keinen Wert\nHilfe: rezizeza-convert --help\n"},
        {"value of an off form",
         {"--no-csv=0", "x.csv"},
         2,
         "rezizeza-convert: Option --no-csv nimmt keinen Wert\nHilfe: rezizeza-convert --help\n"},
        {"off form of a column",
         {"--no-name", "x.csv"},
         2,
         "rezizeza-convert: Unbekannte Option: --no-name\nHilfe: rezizeza-convert --help\n"},
    };
    // The file is not restored between cases, so a case that overwrote it would also make every
    // later check fail; each failure carries the case name.
    for (const auto& c : cases) {
        const auto run = convert(c.arguments);
        EXPECT_EQ(run.exitStatus, c.status) << c.name;
        EXPECT_EQ(run.standardError, c.message) << c.name;
        EXPECT_EQ(test::readFile(dir / "REZIZEZA.TAB"), "previous\n") << c.name;
    }
}

// Values that are not column numbers only give a warning naming the field, and the dry run still
// ends with 0; " 2 " with blanks around it is accepted as a number.
TEST_F(ConvertTest, ColumnFieldsThatAreNoColumnNumberAreNamed) {
    const auto run = convert({"--dry-run", "--name", "D", "--ort", "-4", "--blz", " 2 ",
                              (kGolden / "beispiel.csv").string()});
    EXPECT_EQ(run.exitStatus, 0);
    EXPECT_NE(run.standardError.find("rezizeza-convert: Name: „D“ ist keine Spaltennummer\n"
                                     "rezizeza-convert: Ort: „-4“ ist keine Spaltennummer\n"),
              std::string::npos)
        << run.standardError;
    // No line mentions BLZ, so the blanks around " 2 " caused no complaint.
    EXPECT_EQ(run.standardError.find("BLZ:"), std::string::npos) << run.standardError;
}

// A bank export: IBANs where the account number belongs, BICs where the BLZ belongs.
constexpr std::string_view kIbanExport =
    "Name;IBAN;BIC\n"
    "Gültig;DE89370400440532013000;COBADEFFXXX\n"
    "Klein mit Blanks;de02 1203 0000 0000 2020 51;BYLADEM1001\n"
    "Prüfziffer falsch;DE89370400440532013001;COBADEFFXXX\n"
    "Ausland;AT611904300234573201;BKAUATWW\n"
    "Alte Nummer;532013000;37040044\n"
    "Kasse;DE89370400440532013000;00000000\n";

// The BLZ column holds BICs, so the Kasse row with 00000000 is skipped under both settings. With
// --iban a German IBAN with a correct check number is split: DE89 3704 0044 0532 0130 00 gives BLZ
// 37040044 and account 0532013000, shown as 532013000. Lower case and blanks are accepted. The
// wrong check number and the Austrian IBAN stay as they are, and these two make up the count.
TEST_F(ConvertTest, IbansAreSplitOnlyWhenAskedAndTheRestCounted) {
    test::writeFile(dir / "export.csv", kIbanExport);
    const std::vector<std::string> columns = {"--encoding",    "UTF-8", "--name", "1",
                                              "--kontonummer", "2",     "--blz",  "3"};
    // Each case by every spelling: of two opposite switches the later wins.
    const struct {
        const char* name;
        std::vector<std::vector<std::string>> spellings;
        // The saved file is compared after test::macRoman; the dry run's standard output is
        // compared as it stands.
        std::string records;  // UTF-8
        std::string summary;
    } cases[] = {
        {"off: unchanged",
         {{}, {"--iban", "--no-iban"}},
         "CLIENT\tGültig\tDE89370400440532013000\tCOBADEFFXXX\t\t\t\t\n"
         "CLIENT\tKlein mit Blanks\tde02 1203 0000 0000 2020 51\tBYLADEM1001\t\t\t\t\n"
         "CLIENT\tPrüfziffer falsch\tDE89370400440532013001\tCOBADEFFXXX\t\t\t\t\n"
         "CLIENT\tAusland\tAT611904300234573201\tBKAUATWW\t\t\t\t\n"
         "CLIENT\tAlte Nummer\t532013000\t37040044\t\t\t\t\n",
         "REZIZEZA.TAB: 5 Empfänger geschrieben, 1 Zeile mit BLZ 00000000 übersprungen\n"},
        {"--iban: German ones split, the others kept and counted",
         {{"--iban"}, {"--no-iban", "--iban"}},
         "CLIENT\tGültig\t532013000\t37040044\t\t\t\t\n"
         "CLIENT\tKlein mit Blanks\t202051\t12030000\t\t\t\t\n"
         "CLIENT\tPrüfziffer falsch\tDE89370400440532013001\tCOBADEFFXXX\t\t\t\t\n"
         "CLIENT\tAusland\tAT611904300234573201\tBKAUATWW\t\t\t\t\n"
         "CLIENT\tAlte Nummer\t532013000\t37040044\t\t\t\t\n",
         "REZIZEZA.TAB: 5 Empfänger geschrieben, 1 Zeile mit BLZ 00000000 übersprungen, "
         "2 IBAN nicht zerlegt\n"},
    };
    // Every spelling of a case must give the same records and the same summary.
    for (const auto& c : cases) {
        for (const auto& options : c.spellings) {
            SCOPED_TRACE(c.name + (" " + ::testing::PrintToString(options)));
            std::vector<std::string> arguments = columns;
            arguments.insert(arguments.end(), options.begin(), options.end());
            arguments.push_back("export.csv");
            const auto run = convert(arguments);
            EXPECT_EQ(run.exitStatus, 0) << c.name << run.standardError;
            EXPECT_EQ(run.standardError, c.summary) << c.name;
            EXPECT_EQ(test::readFile(dir / "REZIZEZA.TAB"), test::macRoman(c.records)) << c.name;

            // A dry run shows the same records as UTF-8 and saves nothing.
            std::filesystem::remove(dir / "REZIZEZA.TAB");
            // Only --dry-run is added; all other arguments are the ones just used to save.
            arguments.insert(arguments.begin(), "--dry-run");
            const auto dry = convert(arguments);
            EXPECT_EQ(dry.exitStatus, 0) << c.name << dry.standardError;
            EXPECT_EQ(dry.standardOutput, c.records) << c.name;
            // The dry run's summary swaps "REZIZEZA.TAB: 5 Empfänger geschrieben, " for its own
            // prefix and keeps the rest from "1 Zeile" on, e.g. "Probelauf, nichts gespeichert: 5
            // Empfänger, 1 Zeile mit BLZ 00000000 übersprungen".
            EXPECT_EQ(dry.standardError, "Probelauf, nichts gespeichert: 5 Empfänger, " +
                                             c.summary.substr(c.summary.find("1 Zeile")))
                << c.name;
            // The file was removed before the dry run, so this proves the dry run creates nothing.
            EXPECT_FALSE(std::filesystem::exists(dir / "REZIZEZA.TAB")) << c.name;
        }
    }
}

TEST_F(ConvertTest, DryRunShowsOnlyWhatFollowsTheLastStartLine) {
    // Far more than one buffer of records before the later header line, so that the spooled
    // records have reached the disk before they are thrown away.
    std::string text = "Kopf;Konto\n";
    for (int i = 0; i < 100'000; ++i) text += "Vorher;" + std::to_string(i) + "\n";
    text += "Kopf;Konto\nB;2\nC;3\n";
    test::writeFile(dir / "lang.csv", text);
    const auto run = convert({"--dry-run", "--startpos", "Kopf", "--name", "1", "--vorname", "0",
                              "--kontonummer", "2", "lang.csv"});
    EXPECT_EQ(run.exitStatus, 0) << run.standardError;
    // Only the two records after the later header remain.
    EXPECT_EQ(run.standardOutput, "CLIENT\tB\t2\t\t\t\t\t\nCLIENT\tC\t3\t\t\t\t\t\n");
    EXPECT_EQ(run.standardError,
              "rezizeza-convert: Datenanfang kommt in Zeile 1 und Zeile 100002 vor; die letzte "
              "gilt\nProbelauf, nichts gespeichert: 2 Empfänger, 0 Zeilen mit BLZ 00000000 "
              "übersprungen\n");
}

TEST_F(ConvertTest, AutoRecognisesThenOptionsOverride) {
    // Windows-1252 with a preamble, a quoted separator and a payer beside the payee.
    test::writeFile(dir / "umsaetze.csv",
                    "Ums\xE4tze Girokonto\r\n\r\n"
                    "Buchungstag;Auftraggeber;Empf\xE4nger;IBAN;BIC;Verwendungszweck\r\n"
                    "01.02.;Ich;\"M\xFCller; Hans\";DE89370400440532013000;COBADEFFXXX;"
                    "Miete 5 \x80\r\n"
                    "02.02.;Ich;Kasse;DE89370400440532013001;X;Bar\r\n");
    test::writeFile(dir / "REZIZEZA.TAB", "previous\n");
    auto run = convert({"--auto", "--no-clean", "--dry-run", "umsaetze.csv"});
    EXPECT_EQ(run.exitStatus, 0) << run.standardError;
    EXPECT_EQ(run.standardError,
              "Gefunden: Encoding WindowsANSI, Trennzeichen ;, Kopfzeile Zeile 3, IBAN zerlegen, "
              "Anführungszeichen beachten, Empfängerliste bereinigen\n"
              "Name: Spalte 3 „Empfänger“\nKontonummer: Spalte 4 „IBAN“\n"
              "Verwendungszweck: Spalte 6 „Verwendungszweck“\n"
              "Keine Spalte für Vorname gefunden\nKeine Spalte für BLZ gefunden\n"
              "Keine Spalte für Strasse gefunden\nKeine Spalte für Ort gefunden\n"
              "Keine Spalte für Kommentar gefunden\n"
              "Probelauf, nichts gespeichert: 2 Empfänger, 0 Zeilen mit BLZ 00000000 "
              "übersprungen, 1 IBAN nicht zerlegt\n");
    // Without the quote-aware reader the quoted separator splits the name; the records follow
    // the rules whatever reader is in place, so only their start is checked here. The BIC
    // column feeds nothing.
    EXPECT_TRUE(run.standardOutput.starts_with("CLIENT\tM\xC3\xBCller")) << run.standardOutput;
    // The second IBAN's check number is wrong, so it stays unsplit and is the one counted; the BLZ
    // field is empty because no column was found for it.
    EXPECT_NE(run.standardOutput.find("CLIENT\tKasse\tDE89370400440532013001\t\t"),
              std::string::npos)
        << run.standardOutput;
    EXPECT_EQ(test::readFile(dir / "REZIZEZA.TAB"), "previous\n");

    // Every explicit option wins over what was found.
    run = convert({"--auto", "--no-clean", "--dry-run", "--name", "2", "--blz", "5",
                   "--verwendungszweck", "0", "umsaetze.csv"});
    EXPECT_EQ(run.exitStatus, 0) << run.standardError;
    // Options replace only the fields they name: name from column 2, BLZ from the BIC column,
    // purpose empty. The account number still comes from the IBAN column that detection found.
    EXPECT_NE(run.standardOutput.find("CLIENT\tIch\tDE89370400440532013001\tX\t\t\t\t\n"),
              std::string::npos)
        << run.standardOutput;
}

// In each file, auto detection finds no column for the recipient. The run must then fail with
// status 1, print no records, and leave both the settings and the old output as they were, whether
// or not it is a dry run.
TEST_F(ConvertTest, AutoThatFindsNoRecipientColumnsWritesNothing) {
    const struct {
        const char* name;
        std::string text;
    } cases[] = {
        {"an address list without header", "Meier;Hans;532013000;37040044\nSchulz;Ute;1;2\n"},
        {"a credit-card statement",
         "Kreditkarte;4111 **** **** 1111\n\n"
         "Belegdatum;Buchungsdatum;Beschreibung;Betrag (EUR);Ursprünglicher Betrag\n"
         "01.02.2024;02.02.2024;ONLINE SHOP;-12,00;-12,00\n"},
        {"the counterparty only in the booking text",
         ";\"Umsätze Girokonto\";\"Zeitraum: 30 Tage\";\n\"Neuer Kontostand\";\"1,00 EUR\";\n\n"
         "\"Buchungstag\";\"Wertstellung (Valuta)\";\"Vorgang\";\"Buchungstext\";"
         "\"Umsatz in EUR\";\n"
         "\"01.02.2024\";\"01.02.2024\";\"Lastschrift\";\"Auftraggeber: Hans Meier "
         "Buchungstext: Miete\";\"-5,00\";\n"},
        {"the holder's own account only",
         "Buchungstag;Umsatzart;Buchungstext;Betrag;Auftraggeberkonto;"
         "Bankleitzahl Auftraggeberkonto;IBAN Auftraggeberkonto\n"
         "01.02.2024;Lastschrift;Miete Hans Meier;-5,00;532013000;37040044;"
         "DE89370400440532013000\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::writeFile(dir / "umsaetze.csv", c.text);
        // Rewritten for each case so that every case starts from the same old output.
        test::writeFile(dir / "REZIZEZA.TAB", "previous\n");
        for (const bool dryRun : {true, false}) {
            std::vector<std::string> arguments{"--auto", "umsaetze.csv"};
            if (dryRun) arguments.insert(arguments.begin(), "--dry-run");
            const auto run = convert(arguments);
            EXPECT_EQ(run.exitStatus, 1);
            EXPECT_EQ(run.standardOutput, "");
            EXPECT_EQ(run.standardError,
                      "rezizeza-convert: Keine Spalten für Empfänger erkannt; die Einstellungen "
                      "bleiben, wie sie sind\n");
            EXPECT_EQ(test::readFile(dir / "REZIZEZA.TAB"), "previous\n");
        }
    }
    // Columns given as options make such a file usable; one without header holds only data.
    test::writeFile(dir / "liste.csv", cases[0].text);
    const auto run = convert(
        {"--auto", "--dry-run", "--name", "1", "--kontonummer", "3", "--blz", "4", "liste.csv"});
    EXPECT_EQ(run.exitStatus, 0) << run.standardError;
    EXPECT_TRUE(run.standardError.starts_with(
        "Gefunden: Encoding ISOLatin1, Trennzeichen ;, Erste Zeile enthält Daten\n"
        "Keine Kopfzeile gefunden: die Spalten bleiben, wie sie eingetragen sind\n"))
        << run.standardError;
}

TEST_F(ConvertTest, AutoKeepsEveryRecordWhenADataLineFarOnHoldsAHeading) {
    std::string text = "Export vom 01.02.2024\n\n\nName;Vorname;Kontonummer;BLZ;Verwendungszweck\n";
    for (int i = 0; i < 10'000; ++i) {
        text += i == 8'000
                    ? std::string("Schulz;Ute;123;37040044;Name geaendert lt. Schreiben\n")
                    : "Meier " + std::to_string(i) + ";Hans;" + std::to_string(532013000 + i) +
                          ";37040044;Beitrag 2024 fuer Mitgliedschaft im Verein\n";
    }
    test::writeFile(dir / "mitglieder.csv", text);
    const auto run = convert({"--auto", "--no-clean", "--dry-run", "mitglieder.csv"});
    EXPECT_EQ(run.exitStatus, 0) << run.standardError;
    EXPECT_TRUE(run.standardError.starts_with(
        "Gefunden: Encoding ISOLatin1, Trennzeichen ;, Kopfzeile Zeile 4\n"))
        << run.standardError;
    EXPECT_NE(run.standardError.find("Probelauf, nichts gespeichert: 10000 Empfänger,"),
              std::string::npos)
        << run.standardError;
    EXPECT_EQ(run.standardError.find("Datenanfang"), std::string::npos) << run.standardError;
}

TEST_F(ConvertTest, StartMarkerTwiceOrNowhereAndAnOpenQuoteAreNamed) {
    test::writeFile(dir / "liste.csv", "Kopf\nName;Konto\nA;1\nName;Konto\nB;\"2\nC;3\n");
    auto run = convert({"--dry-run", "--csv", "--startpos", "Name", "--name", "1", "--kontonummer",
                        "2", "liste.csv"});
    EXPECT_EQ(run.exitStatus, 0) << run.standardError;
    EXPECT_EQ(run.standardError,
              "rezizeza-convert: Datenanfang kommt in Zeile 2 und Zeile 4 vor; die letzte gilt\n"
              "rezizeza-convert: Ein Anführungszeichen in Zeile 5 ist bis zum Dateiende offen: "
              "der Rest der Datei ist ein Feld\n"
              "Probelauf, nichts gespeichert: 1 Empfänger, 0 Zeilen mit BLZ 00000000 "
              "übersprungen\n");
    // Without --csv, a marker found nowhere only gives a warning, the first line serves as the
    // header, and the run still succeeds.
    run = convert({"--dry-run", "--startpos", "Kontonr", "--name", "1", "liste.csv"});
    EXPECT_EQ(run.exitStatus, 0) << run.standardError;
    EXPECT_TRUE(run.standardError.starts_with(
        "rezizeza-convert: Datenanfang „Kontonr“ kommt in der Datei nicht vor – die erste Zeile "
        "gilt als Kopfzeile\n"))
        << run.standardError;
}

// With --clean, 7 recipients are written, and 3 without name or account, 1 invalid and 4 repeated
// are left out: 7 + 3 + 1 + 4 = 15, the number written when cleaning is undone.
TEST_F(ConvertTest, CleanLeavesOutUnsoundAndRepeatedRecipientsAndSaysSo) {
    // A made-up savings bank export with sound accounts, repeated payees, fees and balances.
    const std::vector<std::string> arguments = {"--encoding",
                                                "ISOLatin1",
                                                "--csv",
                                                "--name",
                                                "12",
                                                "--kontonummer",
                                                "13",
                                                "--blz",
                                                "14",
                                                "--verwendungszweck",
                                                "5",
                                                "--clean",
                                                (kGolden / "sparkasse-camt-erfunden.csv").string()};
    const std::string counts =
        "0 Zeilen mit BLZ 00000000 übersprungen, 1 IBAN nicht zerlegt · "
        "3 ohne Name oder Kontonummer · 1 ungültig · 4 doppelt\n";
    auto run = convert(arguments);
    EXPECT_EQ(run.exitStatus, 0) << run.standardError;
    EXPECT_EQ(run.standardError, "REZIZEZA.TAB: 7 Empfänger geschrieben, " + counts);
    EXPECT_EQ(test::readFile(dir / "REZIZEZA.TAB"),
              test::readFile(kGolden / "sparkasse-camt-bereinigt.expected"));

    // The later of two opposite switches wins.
    std::vector<std::string> undone = arguments;
    // Put just before the input path, so --no-clean comes after --clean and, being later, wins.
    undone.insert(undone.end() - 1, "--no-clean");
    run = convert(undone);
    EXPECT_EQ(run.exitStatus, 0) << run.standardError;
    EXPECT_EQ(run.standardError,
              "REZIZEZA.TAB: 15 Empfänger geschrieben, 0 Zeilen mit BLZ 00000000 übersprungen\n");
}

// Zero recipients is a failure with status 1 in both modes. The counts come first, with neither
// the file-name prefix nor the dry-run prefix. In kopf.csv the only row has BLZ 00000000; in
// unsauber.csv one row lacks a name and the other counts as invalid.
TEST_F(ConvertTest, NoRecipientWritesNothingAndFails) {
    test::writeFile(dir / "kopf.csv", "Name;Konto;BLZ\nKasse;1;00000000\n");
    test::writeFile(dir / "unsauber.csv", "Name;Konto;BLZ\nA;1;12345678\n;2;10000000\n");
    const struct {
        const char* name;
        std::vector<std::string> arguments;
        std::string counts;
    } cases[] = {
        {"only a header line",
         {"kopf.csv"},
         "0 Empfänger, 1 Zeile mit BLZ 00000000 übersprungen\n"},
        {"everything left out by the cleaning",
         {"--clean", "unsauber.csv"},
         "0 Empfänger, 0 Zeilen mit BLZ 00000000 übersprungen · 1 ohne Name oder Kontonummer · "
         "1 ungültig\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (const bool dryRun : {false, true}) {
            SCOPED_TRACE(dryRun ? "dry run" : "save");
            // Rewritten on each pass so that each check starts from the same old output.
            test::writeFile(dir / "REZIZEZA.TAB", "previous\n");
            std::vector<std::string> arguments = {"--name", "1",     "--kontonummer",
                                                  "2",      "--blz", "3"};
            if (dryRun) arguments.push_back("--dry-run");
            arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
            const auto run = convert(arguments);
            EXPECT_EQ(run.exitStatus, 1);
            EXPECT_EQ(run.standardOutput, "");
            EXPECT_EQ(run.standardError,
                      c.counts + "rezizeza-convert: Keine Empfänger – nichts gespeichert\n");
            EXPECT_EQ(test::readFile(dir / "REZIZEZA.TAB"), "previous\n");
            // Three entries, the two inputs and the old output, so a failed run leaves no other
            // file behind in the working directory.
            EXPECT_EQ(test::entriesIn(dir.path()), 3u);  // the inputs and the old output only
        }
    }
}

// --help prints the German usage line to standard output and ends with 0; each option named here
// must appear indented by two blanks and followed by a blank, as in an option list.
TEST_F(ConvertTest, HelpIsGerman) {
    const auto run = convert({"--help"});
    EXPECT_EQ(run.exitStatus, 0);
    EXPECT_NE(
        run.standardOutput.find("Aufruf: rezizeza-convert [OPTIONEN] ADRESSDATEI [AUSGABEDATEI]"),
        std::string::npos);
    for (const char* option : {"--auto", "--dry-run", "--iban", "--csv"}) {
        EXPECT_NE(run.standardOutput.find(std::string("  ") + option + " "), std::string::npos)
            << option;
    }
}

}  // namespace
}  // namespace rezizeza
