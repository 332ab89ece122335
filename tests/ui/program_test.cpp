// SPDX-License-Identifier: GPL-3.0-or-later
#include "program.h"

#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>

#include "fenster1.h"
#include "ui_test_support.h"

using rezizeza::ui::Fenster1;

namespace {

// Twenty seconds after the loop starts, the program is made to end with kGaveUp, a status no test
// expects, so a dialog left unanswered fails a comparison instead of hanging the run.
constexpr int kGiveUpAfterMs = 20000;
constexpr int kGaveUp = 99;

// Returns the first top-level Fenster1, or null when none is open; runWith's user step
// dereferences it, so the program must have shown its window before the loop runs the queued step.
Fenster1* mainWindow() {
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (auto* fenster1 = qobject_cast<Fenster1*>(window)) return fenster1;
    }
    return nullptr;
}

// Selecting all first makes the typed text replace what the field held; typing key by key emits
// textEdited, which Fenster1 listens to and setText would not emit.
void typeInto(QWidget& window, const char* field, const QString& text) {
    auto* edit = named<QLineEdit>(window, field);
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, text);
}

// Runs the real program; `user` acts once the event loop runs.
int runWith(const std::filesystem::path& settingsFile, std::function<void(Fenster1&)> user) {
    // A zero delay queues the step until runProgram has started the event loop.
    QTimer::singleShot(0, qApp, [user] { user(*mainWindow()); });
    QTimer giveUp;
    giveUp.setSingleShot(true);
    QObject::connect(&giveUp, &QTimer::timeout, qApp, [] { QCoreApplication::exit(kGaveUp); });
    giveUp.start(kGiveUpAfterMs);
    // The status is the program's own exit code, or kGaveUp when the timer ended it.
    return rezizeza::ui::runProgram(*qApp, settingsFile);
}

// One line per setting, with Name set to 9 and the rest empty or zero; the tests compare the saved
// file with this text after applying their expected edits.
const std::string kSettings =
    "Name:9\nVorname:\nKontonummer:\nBLZ:\nStrasse:\nOrt:\nKommentar:\nVerwendungszweck:\n"
    "Separator:;\nIgnore:\nStartpos:\nBreite:\nEncoding:0\nIBAN:0\nCSV:0\nBereinigen:0\nZahlername:"
    "\nBetrag:\nErsteZeileDaten:0\n";

}  // namespace

class ProgramTest : public QObject {
    Q_OBJECT

  private slots:
    void endeSavesTheSettingsAndEndsWithZero();
    void closingTheMainWindowSavesTheSettingsAndEndsWithZero();
    void successfulSaveEndsAfterFertigKeepingTheSettings();
    void aFileNamedAtTheStartIsRead();

  private:
    // Shared by all tests and removed at the end; each test uses its own file name inside it.
    QTemporaryDir dir_;
};

void ProgramTest::endeSavesTheSettingsAndEndsWithZero() {
    const std::filesystem::path settingsFile = dir_.filePath(u8("ende.plist")).toStdString();
    writeFile(settingsFile, kSettings);
    QString restoredName;
    const int status = runWith(settingsFile, [&](Fenster1& window) {
        restoredName = named<QLineEdit>(window, "ed_name")->text();
        typeInto(window, "ed_ort", u8("3"));
        QTest::mouseClick(named<QPushButton>(window, "btn_quit"), Qt::LeftButton);
    });
    QCOMPARE(status, 0);
    // The name field shows the 9 read from the settings file.
    QCOMPARE(restoredName, u8("9"));
    std::string expected = kSettings;
    // "Ort:\n" becomes "Ort:3\n"; every other line must come back unchanged.
    expected.replace(expected.find("Ort:"), 4, "Ort:3");
    // withoutWindowPlace drops the Fenster line, whose values depend on the display.
    QCOMPARE(withoutWindowPlace(readFile(settingsFile)), expected);
}

void ProgramTest::closingTheMainWindowSavesTheSettingsAndEndsWithZero() {
    const std::filesystem::path settingsFile = dir_.filePath(u8("close.plist")).toStdString();
    writeFile(settingsFile, kSettings);
    const int status = runWith(settingsFile, [](Fenster1& window) {
        typeInto(window, "ed_ort", u8("3"));
        // close() goes through Fenster1::closeEvent, which quits the session like the Ende button.
        window.close();
    });
    QCOMPARE(status, 0);
    std::string expected = kSettings;
    expected.replace(expected.find("Ort:"), 4, "Ort:3");
    QCOMPARE(withoutWindowPlace(readFile(settingsFile)), expected);
}

// The real dialogs, answered as a user would: pick the file, save, confirm "Fertig".
void ProgramTest::successfulSaveEndsAfterFertigKeepingTheSettings() {
    const std::filesystem::path folder = dir_.path().toStdString();
    const auto settingsFile = folder / "save.plist";
    const auto addressFile = folder / "adressen.txt";
    const auto clientFile = folder / "REZIZEZA.TAB";
    writeFile(settingsFile, kSettings);
    writeFile(addressFile, "Name;Ort\nMeier;Bonn\nKrause;Ulm\n");

    // Filled by the dialog answerer and read after runProgram returns.
    QStringList messages;
    QStringList details;
    bool confirmationShown = false;
    QTimer answerDialogs;
    // Polls every 10 ms: each file dialog and message box runs its own modal loop, so only a timer
    // can answer them while the user step waits inside the click.
    connect(&answerDialogs, &QTimer::timeout, this, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        // Bestaetigung names itself wBestaetigung; this test expects it never to appear.
        if (modal && modal->objectName() == u8("wBestaetigung")) confirmationShown = true;
        // Each visible message box is recorded with its details and then accepted.
        if (auto* box = qobject_cast<QMessageBox*>(modal); box && box->isVisible()) {
            messages << box->text();
            details << box->informativeText();
            box->accept();
        } else if (auto* files = qobject_cast<QFileDialog*>(modal); files && files->isVisible()) {
            // The open dialog gets the address file, the save dialog the client file.
            const bool saving = files->acceptMode() == QFileDialog::AcceptSave;
            // Typed into the name field as a user would; selectFile() skips a focused field.
            named<QLineEdit>(*files, "fileNameEdit")
                ->setText(QString::fromStdString((saving ? clientFile : addressFile).string()));
            // QFileDialog narrows accept(); the dialog's own check still runs.
            static_cast<QDialog*>(files)->accept();
        }
    });
    answerDialogs.start(10);

    // The file is chosen before the fields are typed, so the written rows and the saved settings
    // both reflect the typed values.
    const int status = runWith(settingsFile, [](Fenster1& window) {
        QTest::mouseClick(named<QPushButton>(window, "btn_datei"), Qt::LeftButton);
        typeInto(window, "ed_name", u8("1"));
        typeInto(window, "ed_ort", u8("2"));
        QTest::mouseClick(named<QPushButton>(window, "btn_save"), Qt::LeftButton);
    });
    QCOMPARE(status, 0);
    // Exactly one message box appeared.
    QCOMPARE(messages, QStringList{u8("Fertig")});
    // Two recipients for the two data rows below the header line, then the path the save dialog
    // was given.
    QCOMPARE(details, QStringList{u8("2 Empfänger geschrieben, 0 Zeilen übersprungen (BLZ "
                                     "00000000)\nGespeichert als ") +
                                  QString::fromStdString(clientFile.string())});
    QVERIFY(!confirmationShown);
    // One tab-separated CLIENT line per data row, in file order, with Meier and Bonn or Krause and
    // Ulm in their fields.
    QCOMPARE(readFile(clientFile), std::string("CLIENT\tMeier\t\t\t\tBonn\t\t\n"
                                               "CLIENT\tKrause\t\t\t\tUlm\t\t\n"));
    std::string expected = kSettings;
    // "Name:9" becomes "Name:1" and "Ort:" becomes "Ort:2"; both typed values are kept after the
    // save.
    expected.replace(expected.find("Name:9"), 6, "Name:1");
    expected.replace(expected.find("Ort:"), 4, "Ort:2");
    QCOMPARE(withoutWindowPlace(readFile(settingsFile)), expected);
}

void ProgramTest::aFileNamedAtTheStartIsRead() {
    const std::filesystem::path folder = dir_.path().toStdString();
    writeFile(folder / "start.csv", "Name;Ort\nMeier;Bonn\n");
    // With only the program name there is no file; a second argument is taken as the path.
    QCOMPARE(rezizeza::ui::addressFileArgument({u8("rezizeza-import")}), std::nullopt);
    const auto named = rezizeza::ui::addressFileArgument(
        {u8("rezizeza-import"), QString::fromStdString((folder / "start.csv").string())});
    QCOMPARE(named, std::optional(folder / "start.csv"));

    // The read comes once the window is on screen; the program ends when it came.
    std::int64_t lines = 0;
    // The watcher ends the loop itself with 0 once the session has read, so the read is checked
    // inside the running program.
    std::string shownName;
    QTimer watch;
    connect(&watch, &QTimer::timeout, this, [&] {
        Fenster1* window = mainWindow();
        // Until the window exists and the session reports a read, each tick does nothing.
        if (!window || !window->session().hasRead()) return;
        lines = window->session().loaded().anz_zeilen();
        shownName = window->session().dateiname();
        QCoreApplication::exit(0);
    });
    watch.start(10);
    QTimer giveUp;
    giveUp.setSingleShot(true);
    connect(&giveUp, &QTimer::timeout, qApp, [] { QCoreApplication::exit(kGaveUp); });
    // Without this, a read that never comes would hang the test.
    giveUp.start(kGiveUpAfterMs);
    // The settings file start.plist was never written.
    QCOMPARE(rezizeza::ui::runProgram(*qApp, folder / "start.plist", named), 0);
    // Two lines: the header and the one data row of start.csv.
    QCOMPARE(lines, 2);
    // The shown name is the file name without its folder.
    QCOMPARE(shownName, std::string("start.csv"));
}

// QTEST_MAIN builds the QApplication, so qApp is set before any test runs.
QTEST_MAIN(ProgramTest)
#include "program_test.moc"
