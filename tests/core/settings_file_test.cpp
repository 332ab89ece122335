// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/settings_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "messages.h"
#include "settings/presets.h"
#include "settings/setting_fields.h"
#include "test_support.h"

namespace rezizeza {
namespace {

// Starts from a default record, so every key the text does not name keeps its default; this tests
// the reader without touching the file system.
ImportSettings restored(std::string_view text) {
    ImportSettings s;
    applySettingsText(text, s);
    return s;
}

// Startpos and Ignore start non-empty yet are written empty, so the preset clears them; the exact
// text fixes every key, its spelling and its order in the written file.
TEST(SettingsFile, ProfiCashPresetGivesTheThirteenLines) {
    ImportSettings s;
    s.ed_startpos = "Kopf";
    s.ed_ignore = "x";
    // ASSERT, not EXPECT: if the preset is refused, comparing the text says nothing.
    ASSERT_TRUE(applyPreset(kProfiCash, s));
    EXPECT_EQ(settingsText(s),
              "Name:1\nVorname:2\nKontonummer:21\nBLZ:20\nStrasse:4\nOrt:5\nKommentar:3\n"
              "Verwendungszweck:\nSeparator:,\nIgnore:\nStartpos:\nBreite:\nEncoding:0\nIBAN:"
              "0\nCSV:0\nBereinigen:0\nZahlername:\nBetrag:\nErsteZeileDaten:0\nFenster:\n");
}

TEST(SettingsFile, PresetsLeaveWidthAndEncoding) {
    ImportSettings s;
    s.ed_breite = "80";
    s.pop_Encoding = 3;
    ImportSettings before = s;
    // Index 0 is no preset: the call returns false and the record equals its copy field by field.
    EXPECT_FALSE(applyPreset(0, s));
    EXPECT_EQ(s, before);
    applyPreset(kProfiCash, s);
    EXPECT_EQ(s.ed_breite, "80");
    EXPECT_EQ(s.pop_Encoding, 3);
}

// A record with the separator cleared still writes every key, empty texts as "Key:" and the
// choices and switches as 0.
TEST(SettingsFile, EmptyRecordStillWritesThirteenLines) {
    ImportSettings s;
    s.ed_separator.clear();
    EXPECT_EQ(settingsText(s),
              "Name:\nVorname:\nKontonummer:\nBLZ:\nStrasse:\nOrt:\nKommentar:\n"
              "Verwendungszweck:\nSeparator:\nIgnore:\nStartpos:\nBreite:\nEncoding:0\nIBAN:0\nCSV:"
              "0\nBereinigen:0\nZahlername:\nBetrag:\nErsteZeileDaten:0\nFenster:\n");
}

TEST(SettingsFile, LenientReader) {
    ImportSettings defaults;
    // Empty text changes nothing.
    EXPECT_EQ(restored(""), defaults);
    EXPECT_EQ(restored("Name:3\n").ed_name, "3");
    EXPECT_EQ(restored("Name:3\n").ed_vorname, "");
    // A repeated key does not merge: the last line for it wins, "4" here.
    EXPECT_EQ(restored("Name:1\nOrt:2\nName:4\n").ed_name, "4");
    // The value is everything after the colon, a leading space included.
    EXPECT_EQ(restored("Vorname: 2\n").ed_vorname, " 2");
    // The escape stays as two characters, backslash and t; the reader does not turn it into a Tab.
    EXPECT_EQ(restored("Separator:\\t\n").ed_separator, "\\t");
    // An empty separator reads as ";", unlike every other empty text, which stays empty.
    EXPECT_EQ(restored("Separator:\n").ed_separator, ";");
    EXPECT_EQ(restored("Encoding:3\n").pop_Encoding, 3);
    // A fractional value is cut to its integer part: 2.7 gives 2.
    EXPECT_EQ(restored("Encoding:2.7\n").pop_Encoding, 2);
    // Letters, an empty value, 9 and -1 all fall back to 0, while 3 here and 5 in the save test
    // are kept.
    EXPECT_EQ(restored("Encoding:abc\n").pop_Encoding, 0);
    EXPECT_EQ(restored("Encoding:\n").pop_Encoding, 0);
    EXPECT_EQ(restored("Encoding:9\n").pop_Encoding, 0);
    EXPECT_EQ(restored("Encoding:-1\n").pop_Encoding, 0);
    // The two switches came later: a file without them reads them as off.
    EXPECT_FALSE(restored("Name:1\n").ibanZerlegen);
    EXPECT_FALSE(restored("Name:1\n").csv);
    EXPECT_TRUE(restored("IBAN:1\n").ibanZerlegen);
    EXPECT_TRUE(restored("CSV:1\n").csv);
    // Only "1" turns a switch on; "2" and "ja" read as off.
    EXPECT_FALSE(restored("IBAN:2\nCSV:ja\n").ibanZerlegen);
    EXPECT_FALSE(restored("IBAN:1\nIBAN:0\n").ibanZerlegen);
    // A line without a colon, an unknown key, a comment, a blank line and a key in lower case are
    // each ignored: keys match case by case.
    EXPECT_EQ(restored("Kommentar\nNachname:5\n# note\n\nname:7\n"), defaults);
    // CRLF, a lone CR and a missing final line end each end a value, so "2" comes back without a
    // trailing byte.
    EXPECT_EQ(restored("Name:1\r\nOrt:2\r\n").ed_ort, "2");
    EXPECT_EQ(restored("Name:1\rOrt:2\r").ed_ort, "2");
    EXPECT_EQ(restored("Ort:ohne Zeilenende").ed_ort, "ohne Zeilenende");

    // A file that stops after nine keys leaves the keys after them at their defaults.
    ImportSettings nine = restored(
        "Name:1\nVorname:2\nKontonummer:3\nBLZ:4\nStrasse:5\nOrt:6\nKommentar:7\n"
        "Verwendungszweck:8\nSeparator:,\n");
    EXPECT_EQ(nine.ed_verwendungszweck, "8");
    EXPECT_EQ(nine.ed_separator, ",");
    EXPECT_EQ(nine.ed_startpos, "");
    EXPECT_EQ(nine.ed_ignore, "");
    EXPECT_EQ(nine.ed_breite, "");
    EXPECT_EQ(nine.pop_Encoding, 0);
}

TEST(SettingsFile, ALineEndInAValueNeverStartsAnotherKey) {
    for (const char* lineEnd : {"\n", "\r", "\r\n"}) {
        const std::string end = lineEnd;
        ImportSettings s;
        s.ed_name = "3" + end + "Encoding:5" + end + "Breite:abc";
        s.ed_startpos = "Kontonummer" + end;
        s.ed_separator = end + ";";
        const std::string text = settingsText(s);
        // Twenty keys give twenty LF, one per key: the writer drops the line ends inside values
        // instead of writing them.
        EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 20) << text;
        EXPECT_EQ(text.find('\r'), std::string::npos);
        const ImportSettings back = restored(text);
        // With its line ends gone, the text that looked like two more keys stays inside Name, so
        // Encoding stays 0 and Breite empty.
        EXPECT_EQ(back.ed_name, "3Encoding:5Breite:abc");
        EXPECT_EQ(back.pop_Encoding, 0);
        EXPECT_EQ(back.ed_breite, "");
        // A trailing line end is dropped ("Kontonummer" + end gives "Kontonummer"), and so is a
        // leading one in the separator, leaving ";".
        EXPECT_EQ(back.ed_startpos, "Kontonummer");
        EXPECT_EQ(back.ed_separator, ";");
    }
}

TEST(SettingsFile, SaveThenRestoreGivesBackEveryFieldButThePreset) {
    test::TempDir dir;
    ImportSettings s;
    s.ed_name = "1";
    s.ed_vorname = "Größe 2";
    s.ed_kontonummer = " 3";
    s.ed_blz = "abc";
    s.ed_strasse = "5";
    s.ed_ort = "6";
    s.ed_kommentar = "7";
    s.ed_verwendungszweck = "8";
    s.ed_separator = "\\t";
    s.ed_startpos = "Kontonummer";
    s.ed_ignore = "Summe:";
    s.ed_breite = "80";
    s.pop_Encoding = 5;
    s.pop_preset = 1;
    s.bereinigen = true;
    s.ed_zahlername = "9";
    s.ed_betrag = "10";
    s.ersteZeileDaten = true;
    // Neither folder exists yet; saveSettings creates both.
    const auto file = dir / "sub" / "folder" / kSettingsFileName;  // folders are created
    ASSERT_TRUE(saveSettings(file, s).ok());
    ImportSettings back;
    ASSERT_TRUE(restoreSettings(file, back).ok());
    // The preset index is not saved, so the restored record has it at 0.
    s.pop_preset = 0;
    EXPECT_EQ(back, s);
    // The created folders hold what the user last imported: theirs alone, whatever the umask.
    for (const auto& folder : {dir / "sub", dir / "sub" / "folder"}) {
        // Exactly owner_all, that is read, write and search for the owner and nothing for group or
        // others.
        EXPECT_EQ(std::filesystem::status(folder).permissions(), std::filesystem::perms::owner_all)
            << folder;
    }

    s.ed_separator.clear();
    ASSERT_TRUE(saveSettings(file, s).ok());
    ASSERT_TRUE(restoreSettings(file, back).ok());
    // A cleared separator is saved empty and read back as ";", as at the reader's empty-separator
    // case.
    EXPECT_EQ(back.ed_separator, ";");
}

TEST(SettingsFile, MissingFileKeepsDefaultsAndUnreadableFileIsReported) {
    test::TempDir dir;
    ImportSettings s;
    // A file that does not exist is no error and leaves every default.
    EXPECT_TRUE(restoreSettings(dir / "none.plist", s).ok());
    EXPECT_EQ(s, ImportSettings{});

    // A directory given as the file fails with a message naming the path, and the record stays
    // untouched.
    const Result<RestoredSettings> folder = restoreSettings(dir.path(), s);
    ASSERT_FALSE(folder.ok());
    EXPECT_EQ(germanMessage(folder.error()),
              "Datei " + dir.path().string() +
                  " ist keine gewöhnliche Datei und kann nicht eingelesen werden");
    EXPECT_EQ(s, ImportSettings{});
}

TEST(SettingsFile, LocationFollowsXdgConfigHome) {
    const char* saved = std::getenv("XDG_CONFIG_HOME");
    const std::string previous = saved ? saved : "";
    const std::string home = std::getenv("HOME") ? std::getenv("HOME") : "";
    // An absolute XDG_CONFIG_HOME is used as it is, the file name appended.
    setenv("XDG_CONFIG_HOME", "/tmp/cfg", 1);
    EXPECT_EQ(userSettingsFile(), std::filesystem::path("/tmp/cfg/rezizeza-import.plist"));
    // A relative XDG_CONFIG_HOME is not used; the path falls back to HOME joined with .config.
    setenv("XDG_CONFIG_HOME", "relative/cfg", 1);
    setenv("HOME", "/home/anna", 1);
    EXPECT_EQ(userSettingsFile(),
              std::filesystem::path("/home/anna/.config/rezizeza-import.plist"));
    // The previous variables are put back so later tests in the same process see the environment
    // they started with.
    if (saved)
        setenv("XDG_CONFIG_HOME", previous.c_str(), 1);
    else
        unsetenv("XDG_CONFIG_HOME");
    setenv("HOME", home.c_str(), 1);
}

}  // namespace
}  // namespace rezizeza

namespace rezizeza {
namespace {

// A file of any size is read without delay: what the reader keeps is bounded, the rest of the
// file is not read.
TEST(SettingsFile, AHugeFileIsReadAsFarAsItMatters) {
    test::TempDir dir;
    const auto file = dir / kSettingsFileName;
    test::writeFile(file, "Name:5\n");
    // 1 << 40 bytes, past "Name:5\n"; restoring still succeeds, keeps the one key and returns a
    // warning, since the reader stops after a bounded amount.
    std::filesystem::resize_file(file, std::uintmax_t{1} << 40);  // sparse: a terabyte of nothing
    ImportSettings s;
    const Result<RestoredSettings> restored = restoreSettings(file, s);
    ASSERT_TRUE(restored.ok());
    EXPECT_EQ(s.ed_name, "5");
    ASSERT_TRUE(restored.value().warning);
}

// Every text at the limit, in characters of two bytes, and every choice at its last item: the
// largest file the writer writes reads back whole and without a warning.
TEST(SettingsFile, TheLargestFileReadsBack) {
    test::TempDir dir;
    ImportSettings largest;
    for (const SettingField& field : kSettingFields) {
        // Each text gets half the limit in 'a' with a two-byte "ä" put in front of it, so every
        // text also holds a character of two bytes.
        if (field.text) largest.*field.text = std::string(kMaxSettingValueBytes / 2, 'a');
        if (field.text) (largest.*field.text).replace(0, 0, std::string_view("\u00e4"));
        if (field.flag) largest.*field.flag = true;
        // The index of the last item, items.size() - 1, the largest a choice takes.
        if (field.choice) largest.*field.choice = static_cast<std::int64_t>(field.items.size()) - 1;
    }
    const auto file = dir / kSettingsFileName;
    ASSERT_TRUE(saveSettings(file, largest).ok());
    ImportSettings back;
    const Result<RestoredSettings> restored = restoreSettings(file, back);
    ASSERT_TRUE(restored.ok());
    EXPECT_FALSE(restored.value().warning);
    largest.pop_preset = 0;  // not saved
    EXPECT_EQ(back, largest);
}

// A value too long is cut between two characters, by the writer and by the reader.
TEST(SettingsFile, AValueTooLongIsCutBetweenTwoCharacters) {
    // limit - 1 bytes of 'a', then "ä": the limit falls between the two bytes of "ä", so the cut
    // drops the whole "ä" and "b", leaving limit - 1 bytes.
    const std::string cutInsideUmlaut = std::string(kMaxSettingValueBytes - 1, 'a') + "\u00e4b";
    EXPECT_EQ(withinSettingLimit(cutInsideUmlaut), std::string(kMaxSettingValueBytes - 1, 'a'));
    // Here "ä" ends exactly at the limit, so the cut keeps it and drops only "b".
    const std::string fits = std::string(kMaxSettingValueBytes - 2, 'a') + "\u00e4b";
    EXPECT_EQ(withinSettingLimit(fits), fits.substr(0, kMaxSettingValueBytes));
    ImportSettings s;
    s.ed_ignore = cutInsideUmlaut;
    // The written text read back gives the same limit - 1 bytes.
    EXPECT_EQ(restored(settingsText(s)).ed_ignore, std::string(kMaxSettingValueBytes - 1, 'a'));
}

// An older version saved a pasted text of any length: the reader cuts that value, keeps every
// other setting, and says so once.
TEST(SettingsFile, AValueTooLongInTheFileIsCutAndTheOthersKept) {
    test::TempDir dir;
    const auto file = dir / kSettingsFileName;
    // 2 << 20 bytes, two MiB, per pasted value.
    const std::string pasted(2 << 20, 'x');
    // Startpos ends with CRLF and Ignore with LF, so the cut must hold for both line ends, and the
    // keys after the long values must still be read.
    test::writeFile(
        file, "Name:3\nStartpos:" + pasted + "\r\nIgnore:" + pasted + "\nEncoding:2\nCSV:1\n");
    ImportSettings s;
    const Result<RestoredSettings> restored = restoreSettings(file, s);
    ASSERT_TRUE(restored.ok());
    EXPECT_EQ(s.ed_name, "3");
    EXPECT_EQ(s.ed_startpos, pasted.substr(0, kMaxSettingValueBytes));
    EXPECT_EQ(s.ed_ignore, pasted.substr(0, kMaxSettingValueBytes));
    EXPECT_EQ(s.pop_Encoding, 2);
    EXPECT_TRUE(s.csv);
    ASSERT_TRUE(restored.value().warning);
    // One warning for both long values, naming the file and the 4096-byte limit.
    EXPECT_EQ(germanMessage(*restored.value().warning),
              "Einstellungen aus " + file.string() +
                  ": zu lange Einträge wurden auf 4096 Byte "
                  "gekürzt");
}

}  // namespace
}  // namespace rezizeza
