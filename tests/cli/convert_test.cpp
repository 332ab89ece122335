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

const std::filesystem::path kGolden = REZIZEZA_GOLDEN_DIR;

class ConvertTest : public ::testing::Test {
  protected:
    test::TempDir dir;
    // The user's settings file lives here, never in the real home folder.
    std::string configHome = "XDG_CONFIG_HOME=" + (dir / "config").string();

    test::ProgramRun convert(const std::vector<std::string>& arguments) {
        return test::runProgram(REZIZEZA_CONVERT, arguments, {dir.path().string(), {configHome}});
    }
};

// The options of a golden pair: NAME.args beside NAME.csv and NAME.expected, one per line.
std::vector<std::string> goldenOptions(const std::string& name) {
    std::vector<std::string> options;
    std::istringstream lines(test::readFile(kGolden / (name + ".args")));
    for (std::string line; std::getline(lines, line);) options.push_back(line);
    return options;
}

TEST_F(ConvertTest, GoldenFilesByteForByte) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(kGolden)) {
        if (entry.path().extension() == ".args") names.push_back(entry.path().stem().string());
    }
    std::sort(names.begin(), names.end());
    ASSERT_FALSE(names.empty());
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        std::vector<std::string> arguments = goldenOptions(name);
        arguments.push_back((kGolden / (name + ".csv")).string());
        arguments.push_back(name + ".tab");
        const auto run = convert(arguments);
        EXPECT_EQ(run.exitStatus, 0) << run.standardError;
        EXPECT_EQ(test::readFile(dir / (name + ".tab")),
                  test::readFile(kGolden / (name + ".expected")));
    }
}

TEST_F(ConvertTest, SaysWhatItWroteToTheDefaultFile) {
    std::vector<std::string> arguments = goldenOptions("beispiel");
    arguments.push_back((kGolden / "beispiel.csv").string());
    const auto run = convert(arguments);
    EXPECT_EQ(run.exitStatus, 0) << run.standardError;
    EXPECT_EQ(run.standardError,
              "REZIZEZA.TAB: 1 Empfänger geschrieben, 1 Zeile mit BLZ 00000000 übersprungen\n");
    EXPECT_EQ(test::readFile(dir / "REZIZEZA.TAB"), test::readFile(kGolden / "beispiel.expected"));
}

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
    EXPECT_EQ(run.exitStatus, 1);
    EXPECT_EQ(
        run.standardError,
        "rezizeza-convert: Eintrag in Verwendungszweck zu groß, so viele Spalten gibt es nicht\n");
    test::writeFile(dir / "other.plist", "Name:2\nSeparator:;\n");
    run = convert({"--settings", (dir / "other.plist").string(), input, "other.tab"});
    EXPECT_EQ(run.exitStatus, 0) << run.standardError;
    EXPECT_EQ(test::readFile(dir / "other.tab"),
              "CLIENT\tVorname\t\t\t\t\t\t\nCLIENT\tJ\x9Frgen\t\t\t\t\t\t\nCLIENT\t\t\t\t\t\t\t\n");
}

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
        {"value of a switch",
         {"--iban=1", "x.csv"},
         2,
         "rezizeza-convert: Option --iban nimmt keinen Wert\nHilfe: rezizeza-convert --help\n"},
    };
    for (const auto& c : cases) {
        const auto run = convert(c.arguments);
        EXPECT_EQ(run.exitStatus, c.status) << c.name;
        EXPECT_EQ(run.standardError, c.message) << c.name;
        EXPECT_EQ(test::readFile(dir / "REZIZEZA.TAB"), "previous\n") << c.name;
    }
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

TEST_F(ConvertTest, IbansAreSplitOnlyWhenAskedAndTheRestCounted) {
    test::writeFile(dir / "export.csv", kIbanExport);
    const std::vector<std::string> columns = {"--encoding",    "UTF-8", "--name", "1",
                                              "--kontonummer", "2",     "--blz",  "3"};
    const struct {
        const char* name;
        std::vector<std::string> options;
        std::string records;  // UTF-8
        std::string summary;
    } cases[] = {
        {"off: unchanged",
         {},
         "CLIENT\tGültig\tDE89370400440532013000\tCOBADEFFXXX\t\t\t\t\n"
         "CLIENT\tKlein mit Blanks\tde02 1203 0000 0000 2020 51\tBYLADEM1001\t\t\t\t\n"
         "CLIENT\tPrüfziffer falsch\tDE89370400440532013001\tCOBADEFFXXX\t\t\t\t\n"
         "CLIENT\tAusland\tAT611904300234573201\tBKAUATWW\t\t\t\t\n"
         "CLIENT\tAlte Nummer\t532013000\t37040044\t\t\t\t\n",
         "REZIZEZA.TAB: 5 Empfänger geschrieben, 1 Zeile mit BLZ 00000000 übersprungen\n"},
        {"--iban: German ones split, the others kept and counted",
         {"--iban"},
         "CLIENT\tGültig\t532013000\t37040044\t\t\t\t\n"
         "CLIENT\tKlein mit Blanks\t202051\t12030000\t\t\t\t\n"
         "CLIENT\tPrüfziffer falsch\tDE89370400440532013001\tCOBADEFFXXX\t\t\t\t\n"
         "CLIENT\tAusland\tAT611904300234573201\tBKAUATWW\t\t\t\t\n"
         "CLIENT\tAlte Nummer\t532013000\t37040044\t\t\t\t\n",
         "REZIZEZA.TAB: 5 Empfänger geschrieben, 1 Zeile mit BLZ 00000000 übersprungen, "
         "2 IBAN nicht zerlegt\n"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> arguments = columns;
        arguments.insert(arguments.end(), c.options.begin(), c.options.end());
        arguments.push_back("export.csv");
        const auto run = convert(arguments);
        EXPECT_EQ(run.exitStatus, 0) << c.name << run.standardError;
        EXPECT_EQ(run.standardError, c.summary) << c.name;
        EXPECT_EQ(test::readFile(dir / "REZIZEZA.TAB"), test::macRoman(c.records)) << c.name;

        // A dry run shows the same records as UTF-8 and saves nothing.
        std::filesystem::remove(dir / "REZIZEZA.TAB");
        arguments.insert(arguments.begin(), "--dry-run");
        const auto dry = convert(arguments);
        EXPECT_EQ(dry.exitStatus, 0) << c.name << dry.standardError;
        EXPECT_EQ(dry.standardOutput, c.records) << c.name;
        EXPECT_EQ(dry.standardError, "Probelauf, nichts gespeichert: 5 Empfänger, " +
                                         c.summary.substr(c.summary.find("1 Zeile")))
            << c.name;
        EXPECT_FALSE(std::filesystem::exists(dir / "REZIZEZA.TAB")) << c.name;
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
    EXPECT_EQ(run.standardOutput, "CLIENT\tB\t2\t\t\t\t\t\nCLIENT\tC\t3\t\t\t\t\t\n");
    EXPECT_EQ(
        run.standardError,
        "Probelauf, nichts gespeichert: 2 Empfänger, 0 Zeilen mit BLZ 00000000 übersprungen\n");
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
    auto run = convert({"--auto", "--dry-run", "umsaetze.csv"});
    EXPECT_EQ(run.exitStatus, 0) << run.standardError;
    EXPECT_EQ(run.standardError,
              "Gefunden: Encoding WindowsANSI, Trennzeichen ;, Kopfzeile Zeile 3, Name Spalte 3, "
              "Kontonummer Spalte 4, BLZ Spalte 5, Verwendungszweck Spalte 6, IBAN zerlegen, "
              "Anführungszeichen beachten\n"
              "Keine Spalte für Vorname gefunden\nKeine Spalte für Strasse gefunden\n"
              "Keine Spalte für Ort gefunden\nKeine Spalte für Kommentar gefunden\n"
              "Probelauf, nichts gespeichert: 2 Empfänger, 0 Zeilen mit BLZ 00000000 "
              "übersprungen, 1 IBAN nicht zerlegt\n");
    // Without the quote-aware reader the quoted separator splits the name; the records follow
    // the rules whatever reader is in place, so only their start is checked here.
    EXPECT_TRUE(run.standardOutput.starts_with("CLIENT\tM\xC3\xBCller")) << run.standardOutput;
    EXPECT_NE(run.standardOutput.find("CLIENT\tKasse\tDE89370400440532013001\tX\t"),
              std::string::npos)
        << run.standardOutput;
    EXPECT_EQ(test::readFile(dir / "REZIZEZA.TAB"), "previous\n");

    // Every explicit option wins over what was found.
    run =
        convert({"--auto", "--dry-run", "--name", "2", "--verwendungszweck", "0", "umsaetze.csv"});
    EXPECT_EQ(run.exitStatus, 0) << run.standardError;
    EXPECT_NE(run.standardOutput.find("CLIENT\tIch\tDE89370400440532013001\tX\t\t\t\t\n"),
              std::string::npos)
        << run.standardOutput;
}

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
