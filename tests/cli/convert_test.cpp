// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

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

TEST_F(ConvertTest, WorkedExampleByteForByte) {
    const auto run = convert({"--encoding",
                              "WindowsANSI",
                              "--startpos",
                              "Kontonummer",
                              "--name",
                              "1",
                              "--vorname",
                              "2",
                              "--strasse",
                              "3",
                              "--ort",
                              "4",
                              "--kontonummer",
                              "5",
                              "--blz",
                              "6",
                              "--kommentar",
                              "0",
                              "--verwendungszweck",
                              "7",
                              (kGolden / "beispiel.csv").string()});
    EXPECT_EQ(run.exitStatus, 0) << run.standardError;
    EXPECT_EQ(run.standardError,
              "REZIZEZA.TAB: 1 Empfänger geschrieben, 1 Zeile mit BLZ 00000000 übersprungen\n");
    EXPECT_EQ(test::readFile(dir / "REZIZEZA.TAB"), test::readFile(kGolden / "beispiel.expected"));
}

TEST_F(ConvertTest, ProfiCashPresetWithEncodingIndexAndOutputFile) {
    const auto run = convert({"--preset", "Profi-Cash", "--encoding=0",
                              (kGolden / "profi-cash.csv").string(), "kunden.tab"});
    EXPECT_EQ(run.exitStatus, 0) << run.standardError;
    EXPECT_EQ(test::readFile(dir / "kunden.tab"), test::readFile(kGolden / "profi-cash.expected"));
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
    };
    for (const auto& c : cases) {
        const auto run = convert(c.arguments);
        EXPECT_EQ(run.exitStatus, c.status) << c.name;
        EXPECT_EQ(run.standardError, c.message) << c.name;
        EXPECT_EQ(test::readFile(dir / "REZIZEZA.TAB"), "previous\n") << c.name;
    }
}

TEST_F(ConvertTest, HelpIsGerman) {
    const auto run = convert({"--help"});
    EXPECT_EQ(run.exitStatus, 0);
    EXPECT_NE(
        run.standardOutput.find("Aufruf: rezizeza-convert [OPTIONEN] ADRESSDATEI [AUSGABEDATEI]"),
        std::string::npos);
}

}  // namespace
}  // namespace rezizeza
