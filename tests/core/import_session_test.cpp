// SPDX-License-Identifier: GPL-3.0-or-later
#include "session/import_session.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "messages.h"
#include "scripted_dialogs.h"
#include "settings/settings_file.h"
#include "test_support.h"

namespace rezizeza {
namespace {

using Messages = std::vector<std::string>;
using SaveRequests = std::vector<std::pair<std::filesystem::path, std::string>>;

// Counts what the window would have to show again.
struct CountingView final : SessionView {
    // Counts settingsChanged calls; the tests compare it with a value taken before the call
    // instead of expecting a fixed number.
    int settingsRefreshes = 0;
    int fileRefreshes = 0;
    // Rises only when a read has actually replaced the lines, so a failed read leaves it
    // unchanged.
    int linesReplacements = 0;
    bool readingLines = false;  // between linesAboutToChange and linesReplaced or fileChanged
    void settingsChanged() override { ++settingsRefreshes; }
    // Clearing the flag here means a read that announced new lines and then failed still ends with
    // readingLines false, which the tests check after a vanished file.
    void fileChanged() override {
        readingLines = false;
        ++fileRefreshes;
    }
    void linesAboutToChange() override { readingLines = true; }
    void linesReplaced() override {
        // Fails the test if the session replaces the lines without first calling
        // linesAboutToChange.
        EXPECT_TRUE(readingLines);
        ++linesReplacements;
    }
};

// Each test gets a fresh temporary folder, scripted dialogs, a counting view and a session whose
// settings file sits in a "config" subfolder of that folder. The members are initialized in the
// order they are declared, so dir must stay above settingsFile, and both must stay above session,
// which is built from them.
class SessionTest : public ::testing::Test {
  protected:
    test::TempDir dir;
    test::ScriptedDialogs dialogs;
    CountingView view;
    std::filesystem::path settingsFile = dir / "config" / kSettingsFileName;
    ImportSession session{dialogs, view, settingsFile};

    // Writes bytes under the given name in the temporary folder and returns the path.
    std::filesystem::path addressFile(const std::string& name, std::string_view bytes) {
        const auto file = dir / name;
        test::writeFile(file, bytes);
        return file;
    }
    // Chooses and reads a file through the file button.
    void choose(const std::filesystem::path& file) {
        // Queues the path as the answer of the next open dialog; a dialog with nothing queued
        // counts as cancelled.
        dialogs.openAnswers.push_back(file);
        session.chooseAndRead();
    }
};

// With no file chosen, each of the three calls reports kZuerstDateiAuswaehlen once and no dialog
// is opened, so the test expects three equal messages.
TEST_F(SessionTest, ReadingWithoutAChosenFileAsksForOne) {
    session.readAgain();
    session.readAgain();
    session.save();
    EXPECT_EQ(dialogs.messages, Messages(3, kZuerstDateiAuswaehlen));
    EXPECT_EQ(dialogs.openRequests, 0);
    EXPECT_TRUE(dialogs.saveRequests.empty());
}

TEST_F(SessionTest, FileButtonChoosesAndReads) {
    choose(addressFile("adressen", "a;b;c\n1;2;3\n"));  // any name, no extension needed
    EXPECT_TRUE(dialogs.messages.empty());
    EXPECT_EQ(session.dateiname(), "adressen");
    // Two lines are read, and "a;b;c" has three fields.
    EXPECT_EQ(session.loaded().anz_zeilen(), 2);
    EXPECT_EQ(session.loaded().anz_spalten, 3);
}

// Cancelling after a good choice clears chosenFile, but the label and the lines stay.
// linesReplacements staying at 1 shows the cancel did not touch the lines, and the next readAgain
// asks for a file again.
TEST_F(SessionTest, CancelledDialogForgetsTheFileButKeepsLinesAndLabel) {
    choose(addressFile("a.csv", "a;b\n"));
    session.chooseAndRead();  // unscripted: cancelled
    EXPECT_EQ(dialogs.messages, Messages{kZuerstDateiAuswaehlen});
    EXPECT_FALSE(session.chosenFile());
    EXPECT_EQ(session.dateiname(), "a.csv");
    EXPECT_EQ(session.loaded().anz_zeilen(), 1);
    EXPECT_EQ(view.linesReplacements, 1);
    session.readAgain();
    EXPECT_EQ(dialogs.messages, Messages(2, kZuerstDateiAuswaehlen));
}

// A path from the dialog that does not exist gets the same request to choose a file, not the
// "nicht vorhanden" message that readAgain gives.
TEST_F(SessionTest, ChoosingAVanishedFileAsksAgain) {
    dialogs.openAnswers.push_back(dir / "gone.csv");
    session.chooseAndRead();
    EXPECT_EQ(dialogs.messages, Messages{kZuerstDateiAuswaehlen});
}

TEST_F(SessionTest, RereadUsesTheNewSeparatorAndReportsAVanishedFile) {
    // "a;b,c;d" has three fields with ";" and two with ",", so the column count shows which
    // separator the read used.
    const auto file = addressFile("a.csv", "a;b,c;d\n");
    choose(file);
    EXPECT_EQ(session.loaded().anz_spalten, 3);
    // Editing the separator does not read the file; the next readAgain picks it up.
    session.settings().ed_separator = ",";
    session.readAgain();
    EXPECT_EQ(session.loaded().anz_spalten, 2);
    EXPECT_EQ(dialogs.openRequests, 1);  // no dialog for the re-read

    std::filesystem::remove(file);
    session.readAgain();
    EXPECT_EQ(dialogs.messages, Messages{"Datei " + file.string() + " ist nicht vorhanden"});
    // The one line from the last good read is still there.
    EXPECT_EQ(session.loaded().anz_zeilen(), 1);
    // Only the two completed reads replaced the lines; the vanished file left them alone.
    EXPECT_EQ(view.linesReplacements, 2);
    // Any announcement of new lines was closed again by fileChanged.
    EXPECT_FALSE(view.readingLines);
}

TEST_F(SessionTest, AFileFromOutsideIsChosenAndReadAsFromTheDialog) {
    // A path passed in skips the dialog (openRequests stays 0) but is read just like a dialog
    // answer.
    session.chooseAndRead(addressFile("adressen", "a;b;c\n1;2;3\n"));
    EXPECT_TRUE(dialogs.messages.empty());
    EXPECT_EQ(dialogs.openRequests, 0);
    EXPECT_EQ(session.dateiname(), "adressen");
    EXPECT_EQ(session.loaded().anz_spalten, 3);

    // A folder gets the message it gets from the dialog; a missing file says so.
    std::filesystem::create_directory(dir / "ordner");
    // Three tries follow: a folder given as the dialog's answer, the same folder passed in
    // directly, and a missing file passed in directly.
    dialogs.openAnswers.push_back(dir / "ordner");
    session.chooseAndRead();
    session.chooseAndRead(dir / "ordner");
    session.chooseAndRead(dir / "weg.csv");
    ASSERT_EQ(dialogs.messages.size(), 3u);
    EXPECT_EQ(dialogs.messages[0], dialogs.messages[1]);
    EXPECT_EQ(dialogs.messages[1],
              germanMessage({Error::Kind::NotRegularFile, (dir / "ordner").string()}));
    EXPECT_EQ(dialogs.messages[2], "Datei " + (dir / "weg.csv").string() + " ist nicht vorhanden");
    // The lines stay from the first read, while dateiname already follows the last choice even
    // though its read failed.
    EXPECT_EQ(session.loaded().anz_zeilen(), 2);
    EXPECT_EQ(session.dateiname(), "weg.csv");
}

// The read in three steps ends as readAgain() does, also when the file vanished meanwhile.
TEST_F(SessionTest, AReadApartFromTheSessionEndsAsAReadAgain) {
    const auto file = addressFile("a.csv", "a;b,c;d\n");
    choose(file);
    session.settings().ed_separator = ",";
    // Takes a snapshot of the chosen path and the current settings (separator ",") into a
    // FileRead; without a chosen file it gives nullopt, as the end of the test shows.
    std::optional<FileRead> read = session.prepareReadAgain();
    ASSERT_TRUE(read);
    session.settings().ed_separator = "|";  // typed while the read runs: not this read's
    // performRead is static and works on the FileRead alone, so it can run away from the session
    // without changing loaded().
    ImportSession::performRead(*read);
    EXPECT_EQ(session.loaded().anz_spalten, 3);  // the old lines stay until taken
    // Applies the finished read: two fields from the "," snapshot, and trennzeichen "," rather
    // than the "|" typed afterwards.
    session.takeRead(std::move(*read));
    EXPECT_EQ(session.loaded().anz_spalten, 2);
    EXPECT_EQ(session.loaded().trennzeichen, ",");
    EXPECT_EQ(view.linesReplacements, 2);

    // Prepared while the file exists and performed after it was removed, so the failure shows up
    // only inside performRead and is reported by takeRead.
    read = session.prepareReadAgain();
    std::filesystem::remove(file);
    ImportSession::performRead(*read);
    session.takeRead(std::move(*read));
    EXPECT_EQ(dialogs.messages, Messages{"Datei " + file.string() + " ist nicht vorhanden"});
    EXPECT_EQ(session.loaded().anz_zeilen(), 1);
    // The snapshot's separator "|" is taken over even though the read failed; the old lines stay.
    EXPECT_EQ(session.loaded().trennzeichen, "|");
    EXPECT_EQ(view.linesReplacements, 2);
    EXPECT_FALSE(view.readingLines);

    // A session with no settings file and no chosen file.
    ImportSession fresh{dialogs, view, std::nullopt};
    EXPECT_FALSE(fresh.prepareReadAgain());
    EXPECT_EQ(dialogs.messages.back(), kZuerstDateiAuswaehlen);
}

// Preset 1 sets the separator to ",", clears Startpos, sets the account column to 21 and leaves
// the typed width alone. It then opens the file dialog and reads the chosen file.
TEST_F(SessionTest, ProfiCashPresetFillsFieldsAndReadsTheChosenFile) {
    session.settings().ed_breite = "80";
    session.settings().pop_Encoding = 2;
    session.settings().ed_startpos = "Kopf";
    dialogs.openAnswers.push_back(addressFile("profi.csv", "M\xC3\xBCller,Hans,x,Weg 1,Ort\n"));
    session.choosePreset(1);
    const ImportSettings& s = session.settings();
    EXPECT_EQ(s.ed_separator, ",");
    EXPECT_EQ(s.ed_startpos, "");
    EXPECT_EQ(s.ed_kontonummer, "21");
    EXPECT_EQ(s.ed_breite, "80");
    EXPECT_TRUE(dialogs.messages.empty());
    EXPECT_EQ(session.loaded().anz_spalten, 5);
    EXPECT_EQ(session.loaded().zeilen[0],
              test::macRoman("Müller,Hans,x,Weg 1,Ort"));  // read as UTF-8
    // The width comes from the "80" that the preset left in place.
    EXPECT_EQ(session.loaded().spaltenbreite, 80);
    // At least one refresh is expected, since several settings may change at once.
    EXPECT_GE(view.settingsRefreshes, 1);
}

// If the dialog of a preset is cancelled, the preset's fields stay filled (ed_name "1") and the
// chosen file is cleared. The lines stay, and the message is kKeineDateiAusgewaehlt, not the
// request to choose first.
TEST_F(SessionTest, ProfiCashWithCancelKeepsPresetAndOldLines) {
    choose(addressFile("a.csv", "a;b\n"));
    session.choosePreset(1);  // cancelled
    EXPECT_EQ(dialogs.messages, Messages{kKeineDateiAusgewaehlt});
    EXPECT_EQ(session.settings().ed_name, "1");
    EXPECT_FALSE(session.chosenFile());
    EXPECT_EQ(session.loaded().anz_zeilen(), 1);

    session.choosePreset(0);  // "Selbstdefiniert" changes nothing, asks nothing
    EXPECT_EQ(session.settings().ed_name, "1");
    // Two dialogs: the first choose and the cancelled preset; preset 0 opened none.
    EXPECT_EQ(dialogs.openRequests, 2);
}

TEST_F(SessionTest, ErkennenFillsEverySettingRereadsAndReportsOnce) {
    // Popup indexes for pop_Encoding, as the case names below state.
    constexpr std::int64_t kUtf8 = 2, kUtf16 = 3;
    // A title line and a quoted note spanning two lines come before the header, so the header's
    // line number in the read lines is not fixed; the loop further down finds it.
    const std::string list =
        "Umsätze Januar\n\"Notiz\nüber zwei Zeilen\";x\n"
        "Empfänger;IBAN;BIC;Verwendungszweck\n"
        "Müller;DE89370400440532013000;COBADEFFXXX;Miete\n";
    const struct {
        const char* name;
        std::string bytes;
        std::int64_t encoding;
    } cases[] = {
        {"UTF-8 with mark", "\xEF\xBB\xBF" + list, kUtf8},
        {"UTF-16", test::encodeWithIconv(list, "UTF-16"), kUtf16},
    };
    // Each case starts from stale settings, chooses the file, checks the encoding the first read
    // suggests and then runs recognise on it.
    for (const auto& c : cases) {
        dialogs.messages.clear();
        // Settings from an earlier file: all of them must go, a field not found is cleared.
        ImportSettings& s = session.settings();
        s.pop_Encoding = 0;
        s.ed_separator = ",";
        s.ed_startpos = "Alt";
        s.ed_vorname = "7";
        s.ed_strasse = "9";
        choose(addressFile("export.csv", c.bytes));
        // The first read used pop_Encoding 0, and seemingEncoding names the encoding the bytes
        // point to.
        EXPECT_EQ(session.loaded().seemingEncoding, c.encoding) << c.name;
        // Taken before recognise, to show that recognise refreshes the view.
        const int refreshes = view.settingsRefreshes;

        session.recognise();
        EXPECT_EQ(s.pop_Encoding, c.encoding) << c.name;
        EXPECT_EQ(s.ed_separator, ";") << c.name;
        EXPECT_EQ(s.ed_startpos, "Empfänger") << c.name;
        // Column numbers count from 1: Empfänger is column 1, IBAN column 2 and Verwendungszweck
        // column 4. Fields with no matching column are cleared, even where earlier values were
        // set.
        EXPECT_EQ(s.ed_name, "1") << c.name;
        EXPECT_EQ(s.ed_vorname, "") << c.name;
        EXPECT_EQ(s.ed_kontonummer, "2") << c.name;
        EXPECT_EQ(s.ed_blz, "") << c.name;  // a BIC is no BLZ
        EXPECT_EQ(s.ed_strasse, "") << c.name;
        EXPECT_EQ(s.ed_verwendungszweck, "4") << c.name;
        EXPECT_TRUE(s.ibanZerlegen) << c.name;
        EXPECT_TRUE(s.csv) << c.name;
        EXPECT_GT(view.settingsRefreshes, refreshes) << c.name;

        // Read again in the recognised encoding; the report names the header as the lines
        // read show it.
        const LoadedLines& loaded = session.loaded();
        // After recognise the file is read again in the recognised encoding, so no other encoding
        // is suggested.
        EXPECT_EQ(loaded.seemingEncoding, std::nullopt) << c.name;
        std::size_t header = 0;
        // Finds the header among the re-read lines; its 1-based index must appear as "Kopfzeile
        // Zeile" in the report.
        while (header < loaded.zeilen.size() &&
               loaded.zeilen[header] != test::macRoman("Empfänger;IBAN;BIC;Verwendungszweck")) {
            ++header;
        }
        EXPECT_LT(header, loaded.zeilen.size()) << c.name;
        EXPECT_EQ(dialogs.messages.size(), 1u) << c.name;
        // Skips the message checks when the count is wrong, so that messages[0] is never read from
        // an empty list.
        if (dialogs.messages.size() != 1) continue;
        // The report names the encoding by its popup entry in kEncodingItems and quotes the header
        // cell found for Name.
        EXPECT_NE(dialogs.messages[0].find(
                      "Encoding " + std::string(kEncodingItems[std::size_t(c.encoding)]) +
                      ", Trennzeichen ;, Kopfzeile Zeile " + std::to_string(header + 1) +
                      ", IBAN zerlegen, Anführungszeichen beachten\n"
                      "Name: Spalte 1 „Empfänger“\n"),
                  std::string::npos)
            << dialogs.messages[0];
        // A field with no column gets its own line in the report.
        EXPECT_NE(dialogs.messages[0].find("\nKeine Spalte für Vorname gefunden"),
                  std::string::npos);
    }
}

// For three kinds of file recognise finds no recipient columns. It must then report that once and
// leave the settings, the view and the lines exactly as they were.
TEST_F(SessionTest, ErkennenThatFindsNoRecipientColumnsKeepsEveryField) {
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"the counterparty only in the booking text",
         "Buchungstag;Vorgang;Buchungstext;Umsatz in EUR\n"
         "01.02.2024;Lastschrift;Hans Meier Miete;-5,00\n"},
        {"the holder's own account only",
         "Buchungstag;Betrag;IBAN "
         "Auftragskonto;Kontoinhaber\n01.02.;-5;DE89370400440532013000;Ich\n"},
        {"lines without a steady field count", "Liste\nMeier;Hans\nSchulz;Ute;Köln\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        dialogs.messages.clear();
        choose(addressFile("export.csv", c.bytes));
        ImportSettings& s = session.settings();
        s.pop_Encoding = 5;
        s.ed_separator = ",";
        s.ed_startpos = "Kopf";
        // clientFields() yields member pointers to the client column texts; each field gets a
        // distinct number, so any change would show in the comparison.
        for (std::size_t k = 0; k < kClientFieldCount; ++k) {
            s.*clientFields()[k].text = std::to_string(k + 1);
        }
        s.ed_zahlername = "9";
        s.ed_betrag = "x";
        s.ibanZerlegen = true;
        s.bereinigen = true;
        // A full copy, compared with operator== after recognise.
        const ImportSettings before = s;
        // An unchanged line count shows no re-read took place.
        const std::size_t lines = session.loaded().zeilen.size();
        const int refreshes = view.settingsRefreshes;

        session.recognise();
        EXPECT_EQ(dialogs.messages, Messages{"Keine Spalten für Empfänger erkannt; die "
                                             "Einstellungen bleiben, wie sie sind"});
        EXPECT_EQ(session.settings(), before);
        EXPECT_EQ(view.settingsRefreshes, refreshes);
        EXPECT_EQ(session.loaded().zeilen.size(), lines);
    }
}

// Data from the first line on: recognise sets the encoding and ersteZeileDaten and clears
// Startpos, but keeps the column numbers typed for Name, Konto and BLZ.
TEST_F(SessionTest, ErkennenOnAFileWithoutHeaderKeepsTheTypedColumns) {
    choose(addressFile("liste.csv", "Müller;Jürgen;532013000;37040044\nSchulz;Ute;1;2\n"));
    ImportSettings& s = session.settings();
    s.ed_name = "1";
    s.ed_kontonummer = "3";
    s.ed_blz = "4";
    s.ed_startpos = "Alt";
    session.recognise();
    EXPECT_EQ(s.pop_Encoding, 2);  // UTF-8
    EXPECT_TRUE(s.ersteZeileDaten);
    EXPECT_EQ(s.ed_startpos, "");
    EXPECT_EQ(s.ed_name, "1");
    EXPECT_EQ(s.ed_kontonummer, "3");
    EXPECT_EQ(s.ed_blz, "4");
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0],
              "Gefunden: Encoding UTF-8, Trennzeichen ;, Erste Zeile enthält Daten\n"
              "Keine Kopfzeile gefunden: die Spalten bleiben, wie sie eingetragen sind");
}

// recognise needs a chosen file that can be read. Nothing chosen and a vanished file both give
// kZuerstDateiAuswaehlen, a folder at the path gets the not-a-regular-file message, and the
// settings never change.
TEST_F(SessionTest, ErkennenChangesNothingWithoutAReadableFile) {
    session.settings().ed_name = "5";
    const ImportSettings before = session.settings();
    session.recognise();  // nothing chosen
    EXPECT_EQ(dialogs.messages, Messages{kZuerstDateiAuswaehlen});

    const auto file = addressFile("a.csv", "Name;Ort\nA;B\n");
    choose(file);
    std::filesystem::remove(file);
    session.recognise();  // vanished since
    EXPECT_EQ(dialogs.messages, Messages(2, kZuerstDateiAuswaehlen));

    // The removed file's path now names a folder.
    std::filesystem::create_directory(file);
    session.recognise();  // a folder by that name
    ASSERT_EQ(dialogs.messages.size(), 3u);
    EXPECT_EQ(dialogs.messages[2], "Datei " + file.string() +
                                       " ist keine gewöhnliche Datei und kann nicht eingelesen "
                                       "werden");
    EXPECT_EQ(session.settings(), before);
}

TEST_F(SessionTest, SaveWritesShowsFertigWithDetailsThenKeepsTheSettingsAndEnds) {
    // The row with BLZ 00000000 is skipped, as the details message expects.
    choose(addressFile("a.csv", "Name;BLZ\nM\xFCller;123\nKasse;00000000\n"));
    session.settings().ed_name = "1";
    session.settings().ed_blz = "2";
    // The folder is made so that this save can succeed.
    const auto target = dir / "out" / "REZIZEZA.TAB";
    std::filesystem::create_directory(dir / "out");
    dialogs.saveAnswers.push_back(target);
    session.save();
    // One CLIENT line for the one recipient that was written.
    EXPECT_EQ(test::readFile(target), "CLIENT\tM\x9Fller\t\t123\t\t\t\t\n");
    // The dialog starts in the address file's folder.
    EXPECT_EQ(dialogs.saveRequests, (SaveRequests{{dir / "REZIZEZA.TAB", "text/plain"}}));
    // kFertig is the message, and the count of written and skipped rows together with the path go
    // into the details.
    EXPECT_EQ(dialogs.messages, Messages{kFertig});
    EXPECT_EQ(dialogs.details,
              Messages{"1 Empfänger geschrieben, 1 Zeile übersprungen (BLZ 00000000)\n"
                       "Gespeichert als " +
                       target.string()});
    // A successful save ends the program with status 0.
    EXPECT_EQ(dialogs.endStatuses, std::vector<int>{0});
    EXPECT_EQ(dialogs.confirmations, 0);  // the end comes first
    // The settings are written as part of a successful save and begin with the Name value typed
    // above.
    EXPECT_EQ(test::readFile(settingsFile).substr(0, 15), "Name:1\nVorname:");
}

// Column 3 in a two-column file is rejected before any save dialog, and the program goes on.
TEST_F(SessionTest, RejectedColumnShowsNoDialogAndNoConfirmation) {
    choose(addressFile("a.csv", "a;b\n"));
    session.settings().ed_ort = "3";
    session.save();
    EXPECT_EQ(dialogs.messages, Messages{"Eintrag in Ort zu groß, so viele Spalten gibt es nicht"});
    EXPECT_TRUE(dialogs.saveRequests.empty());
    EXPECT_EQ(dialogs.confirmations, 0);
    EXPECT_TRUE(dialogs.endStatuses.empty());
}

// A cancelled save dialog shows nothing. A save into a missing folder reports the path and the
// cause. In both cases the earlier output file is untouched, the chosen file is kept and nothing
// ends.
TEST_F(SessionTest, CancelledOrFailedSaveKeepsEverythingAndGoesOn) {
    const auto file = addressFile("a.csv", "h\nx\n");
    choose(file);
    session.save();  // save dialog cancelled
    EXPECT_TRUE(dialogs.messages.empty());
    EXPECT_EQ(dialogs.confirmations, 0);
    EXPECT_TRUE(dialogs.endStatuses.empty());
    EXPECT_EQ(session.chosenFile(), file);

    const auto target = dir / "REZIZEZA.TAB";
    test::writeFile(target, "good old file\n");
    dialogs.saveAnswers.push_back(dir / "missing-folder" / "REZIZEZA.TAB");
    session.save();
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0],
              (dir / "missing-folder" / "REZIZEZA.TAB").string() +
                  " konnte nicht gespeichert werden: Datei oder Ordner nicht vorhanden");
    EXPECT_EQ(dialogs.confirmations, 0);
    EXPECT_TRUE(dialogs.endStatuses.empty());
    EXPECT_EQ(test::readFile(target), "good old file\n");
}

// A file with only a header yields no recipients: nothing is written and the old output keeps its
// content.
TEST_F(SessionTest, SaveWithoutRecipientsKeepsTheOldFileAndGoesOn) {
    const auto file = addressFile("kopf.csv", "Name;Konto\n");
    choose(file);
    session.settings().ed_name = "1";
    const auto target = dir / "REZIZEZA.TAB";
    test::writeFile(target, "good old file\n");
    dialogs.saveAnswers.push_back(target);
    session.save();
    EXPECT_EQ(dialogs.messages, Messages{"Keine Empfänger – nichts gespeichert"});
    EXPECT_EQ(dialogs.confirmations, 0);
    EXPECT_TRUE(dialogs.endStatuses.empty());
    EXPECT_EQ(test::readFile(target), "good old file\n");
    // No third entry appears in the folder.
    EXPECT_EQ(test::entriesIn(dir.path()), 2u);  // the address file and the old output
}

// save checks again that the chosen file still exists.
TEST_F(SessionTest, SavingAfterTheFileVanishedAsksForAFile) {
    const auto file = addressFile("a.csv", "a\n");
    choose(file);
    std::filesystem::remove(file);
    session.save();
    EXPECT_EQ(dialogs.messages, Messages{kZuerstDateiAuswaehlen});
}

// Without a settings file, windowOpened leaves the defaults and shows nothing. quit writes every
// key in a fixed order, including empty ones, and a new session on that file gets the values back.
TEST_F(SessionTest, EndingSavesTheThirteenLinesAndTheNextStartRestoresThem) {
    session.windowOpened();  // no file yet: defaults, no message
    EXPECT_TRUE(dialogs.messages.empty());
    EXPECT_EQ(session.settings(), ImportSettings{});
    session.settings().ed_name = "3";
    session.settings().pop_Encoding = 4;
    session.quit();
    EXPECT_EQ(dialogs.endStatuses, std::vector<int>{0});
    // Twenty keys, one per line, booleans as 0 or 1.
    EXPECT_EQ(test::readFile(settingsFile),
              "Name:3\nVorname:\nKontonummer:\nBLZ:\nStrasse:\nOrt:\nKommentar:\n"
              "Verwendungszweck:\nSeparator:;\nIgnore:\nStartpos:\nBreite:\nEncoding:4\nIBAN:"
              "0\nCSV:0\nBereinigen:0\nZahlername:\nBetrag:\nErsteZeileDaten:0\nFenster:\n");

    test::ScriptedDialogs next;
    ImportSession restarted(next, view, settingsFile);
    restarted.windowOpened();
    EXPECT_EQ(restarted.settings().ed_name, "3");
    EXPECT_EQ(restarted.settings().pop_Encoding, 4);
    // The preset is not among the saved keys and comes back as 0.
    EXPECT_EQ(restarted.settings().pop_preset, 0);
    restarted.quit();
    EXPECT_EQ(next.endStatuses, std::vector<int>{0});
}

// A folder at the settings path: windowOpened names the path and keeps the defaults, and quit
// reports the failed write but still ends with status 0.
TEST_F(SessionTest, UnreadableOrUnwritableSettingsFileIsReported) {
    std::filesystem::create_directories(settingsFile);  // a folder where the file should be
    session.windowOpened();
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_NE(dialogs.messages[0].find(settingsFile.string()), std::string::npos);
    EXPECT_EQ(session.settings(), ImportSettings{});

    session.quit();
    ASSERT_EQ(dialogs.messages.size(), 2u);
    EXPECT_EQ(
        dialogs.messages[1].rfind(settingsFile.string() + " konnte nicht gespeichert werden: ", 0),
        0u);
    EXPECT_EQ(dialogs.endStatuses, std::vector<int>{0});
}

// A value too long keeps the other settings and is named once.
TEST_F(SessionTest, ASettingsFileWithAValueTooLongIsReadWithAWarning) {
    std::filesystem::create_directories(settingsFile.parent_path());
    // A Startpos value of 1 << 20 = 1048576 bytes lies between Name and CSV; both of those must
    // still be read.
    test::writeFile(settingsFile, "Name:3\nStartpos:" + std::string(1 << 20, 'x') + "\nCSV:1\n");
    session.windowOpened();
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_NE(dialogs.messages[0].find("gekürzt"), std::string::npos);
    EXPECT_EQ(session.settings().ed_name, "3");
    // The long value is cut to kMaxSettingValueBytes rather than dropped.
    EXPECT_EQ(session.settings().ed_startpos.size(), kMaxSettingValueBytes);
    EXPECT_TRUE(session.settings().csv);
}

// With no settings path (nullopt), starting and quitting read nothing, write nothing and report
// nothing, and the program still ends with 0.
TEST(SessionWithoutSettingsFile, EndsWithoutSaving) {
    test::ScriptedDialogs dialogs;
    CountingView view;
    ImportSession session(dialogs, view, std::nullopt);
    session.windowOpened();
    session.quit();
    EXPECT_TRUE(dialogs.messages.empty());
    EXPECT_EQ(dialogs.endStatuses, std::vector<int>{0});
}

}  // namespace
}  // namespace rezizeza
