// SPDX-License-Identifier: GPL-3.0-or-later
#include "fenster1.h"

#include <QAbstractItemModel>
#include <QAbstractItemModelTester>
#include <QAccessible>
#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDropEvent>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QSet>
#include <QSignalSpy>
#include <QTabBar>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <fstream>
#include <memory>

#include "fenster1_design.h"
#include "menue.h"
#include "preview_model.h"
#include "scripted_dialogs.h"
#include "setting_controls.h"
#include "settings/setting_fields.h"
#include "settings/settings_file.h"
#include "ui_test_support.h"

using rezizeza::test::ScriptedDialogs;
using rezizeza::ui::ControlDesign;
using rezizeza::ui::ControlKind;
using rezizeza::ui::Fenster1;
using rezizeza::ui::Menue;

namespace {

// A main window with scripted dialogs and its settings file in a fresh folder.
struct Harness {
    // Members are built in declaration order, so the temporary folder exists before folder and
    // settingsFile are derived from its path.
    QTemporaryDir dir;
    std::filesystem::path folder{dir.path().toStdString()};
    std::filesystem::path settingsFile = folder / "rezizeza-import.plist";
    // The window is given these dialogs by reference. Declaring them first means they are built
    // before the window and destroyed after it.
    ScriptedDialogs dialogs;
    Fenster1 window{dialogs, new Menue, settingsFile};
    // Every change of the preview model, in every test, is checked against the model rules.
    QAbstractItemModelTester previewTester{
        window.centralWidget()->findChild<QTableView*>(QStringLiteral("Listbox1"))->model(),
        QAbstractItemModelTester::FailureReportingMode::QtTest};

    // The designed controls are children of the central widget. The status line is not among them
    // and is looked up on the window instead (see statusText).
    QWidget& canvas() { return *window.centralWidget(); }
    template <typename T>
    T* control(const char* name) {
        // Every lookup starts at the content widget, so a control is found there by its design
        // name.
        return named<T>(canvas(), name);
    }
    // Returns whatever model the list shows at the moment. After the recipient tab is chosen, this
    // is no longer the preview model.
    QAbstractItemModel& preview() { return *control<QTableView>("Listbox1")->model(); }
    // Keyboard tests need an active window; otherwise key clicks and shortcuts reach no focused
    // widget.
    bool showActive() {
        window.show();
        return QTest::qWaitForWindowActive(&window);
    }
    // Resizes the window so that its content area gets `content` (or the nearest allowed).
    void resizeContent(QSize content) { window.resize(window.size() + content - canvas().size()); }
    // Focus comes first, then select-all, so the typed keys replace the old text and take the same
    // path through the field's edit signals as a user's keystrokes.
    void typeInto(const char* field, const QString& text) {
        QLineEdit* edit = control<QLineEdit>(field);
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, text);
    }
};

// The text fields in screen order. This is also the tab order checked below and the order of the
// expected values in restoredSettingsShowInTheControls.
const char* const kTextFieldOrder[] = {"ed_name",      "ed_vorname",          "ed_kontonummer",
                                       "ed_blz",       "ed_strasse",          "ed_ort",
                                       "ed_kommentar", "ed_verwendungszweck", "ed_separator",
                                       "ed_ignore",    "ed_startpos",         "ed_breite"};

// The address list of the worked example, in ISO 8859-1.
const std::string kAdressen =
    "Adressliste Stand Januar\n"
    "Name;Vorname;Stra\xDF"
    "e;Ort;Kontonummer;BLZ;Zweck\n"
    "M\xFCller;J\xFCrgen;Hauptstra\xDF"
    "e 5;12345 Musterstadt;1234567890;10020030;Miete\n"
    "Kasse;;;;0;00000000;\n";

// Gives the visible text of a control according to its class; any other class, such as the table
// view, gives an empty string.
QString textOf(const QWidget& control) {
    if (auto* label = qobject_cast<const QLabel*>(&control)) return label->text();
    if (auto* button = qobject_cast<const QPushButton*>(&control)) return button->text();
    if (auto* edit = qobject_cast<const QLineEdit*>(&control)) return edit->text();
    if (auto* popup = qobject_cast<const QComboBox*>(&control)) return popup->currentText();
    if (auto* box = qobject_cast<const QCheckBox*>(&control)) return box->text();
    return {};
}

// The three label kinds differ only in alignment or wrapping, so all are plain QLabel. The
// trailing empty string covers a value outside the enum and makes the class comparison fail.
const char* classOf(ControlKind kind) {
    switch (kind) {
        case ControlKind::PushButton:
            return "QPushButton";
        case ControlKind::Label:
        case ControlKind::LabelRight:
        case ControlKind::LabelWrapped:
            return "QLabel";
        case ControlKind::LineEdit:
            return "QLineEdit";
        case ControlKind::Popup:
            return "QComboBox";
        case ControlKind::ListBox:
            return "QTableView";
        case ControlKind::CheckBox:
            return "QCheckBox";
    }
    return "";
}

// Lists every item in order, whichever one is current.
QStringList itemsOf(const QComboBox& popup) {
    QStringList items;
    for (int i = 0; i < popup.count(); ++i) items << popup.itemText(i);
    return items;
}

}  // namespace

class Fenster1Test : public QObject {
    Q_OBJECT

  private slots:
    void controlsHaveTheirDesignValues_data();
    void controlsHaveTheirDesignValues();
    void windowFrame();
    void startsWithDefaultsAndAnEmptyPreview();
    void controlsFollowTheAnchoredEdges_data();
    void controlsFollowTheAnchoredEdges();
    void tabVisitsTheTextFieldsInScreenOrder();
    void exactlyNineControlsHaveToolTips();
    void screenReadersHearWhatEachFieldIsFor();
    void returnAndEscapeInFieldsPressNoButton();
    void editsChangeTheSettingsAtOnce();
    void restoredSettingsShowInTheControls();
    void presetFillsTheControlsOnce();
    void linesWithoutSeparatorShowWholeInOneColumn();
    void openShortcutWithoutFileAsksForOneWithoutDialog();
    void wholeRunWritesTheClientFileAndKeepsTheSettings();
    void endingSavesTheThirteenSettingsLines_data();
    void endingSavesTheThirteenSettingsLines();
    void closingTheWindowEndsLikeEnde();
    void statusLineAndPreviewShowWhatASaveWouldDo();
    void statusLineWarnsInsteadOfCounting_data();
    void statusLineWarnsInsteadOfCounting();
    void encodingThatCannotFitIsHinted();
    void unsplitIbansAndAnOpenQuoteFollowTheCounts();
    void cancelledChoiceOrVanishedFileLeavesThePreviewAlone();
    void lineEndsNeverReachASetting();
    void aPasteBeyondTheSettingsLimitIsCutAndSaid();
    void hugeCellsAreCut();
    void keyboardSearchLooksOnlyAShortWayAhead();
    void tooWideAListIsCutToWhatCanBeDrawn();
    void switchesAreBoundToTheirSettings();
    void recipientViewShowsWhatASaveWritesAndWhy();
    void erkennenRecognisesByButtonAndShortcut();
    void headingMenuSetsTheFieldOfAColumn();
    void readingSettingsReadTheFileAgain();
    void mistakesAreNamedInTheStatusLine();
    void aDroppedFileIsChosenAndRead();
    void sizeAndPlaceAreKeptBetweenRuns();
};

// One row per designed control, named after the control so that a failure says which one. The
// count check fails the whole data set if a design is added or lost.
void Fenster1Test::controlsHaveTheirDesignValues_data() {
    QTest::addColumn<int>("row");
    const auto designs = rezizeza::ui::fenster1Controls();
    QCOMPARE(designs.size(), 47u);
    for (std::size_t i = 0; i < designs.size(); ++i) {
        QTest::newRow(designs[i].name) << static_cast<int>(i);
    }
}

void Fenster1Test::controlsHaveTheirDesignValues() {
    QFETCH(int, row);
    // Each row builds its own window, so no row sees changes made by another.
    const ControlDesign& design = rezizeza::ui::fenster1Controls()[static_cast<std::size_t>(row)];
    Harness h;
    const QWidget* control = h.control<QWidget>(design.name);
    // The meta-object gives the exact class name, so a control of a different class fails here.
    QCOMPARE(u8(control->metaObject()->className()), u8(classOf(design.kind)));
    QCOMPARE(control->geometry(), design.geometry);
    // A popup shows its first item.
    const QString text = design.kind == ControlKind::Popup
                             ? qobject_cast<const QComboBox*>(control)->itemText(0)
                             : u8(design.text);
    // For popups the expected text is the first item, not the design text.
    QCOMPARE(textOf(*control), text);
    // A pixel size of 0 in the design means the font is left as it is.
    if (design.pixelSize > 0) QCOMPARE(control->font().pixelSize(), design.pixelSize);
    // Every designed control starts enabled.
    QVERIFY(control->isEnabled());
}

void Fenster1Test::windowFrame() {
    Harness h;
    QCOMPARE(h.window.windowTitle(), u8("Brelvan Rezizeza-Import v1.0.0"));
    // The window can be minimised but not maximised.
    QVERIFY(!(h.window.windowFlags() & Qt::WindowMaximizeButtonHint));
    QVERIFY(h.window.windowFlags() & Qt::WindowMinimizeButtonHint);
    QVERIFY(h.showActive());
    // Once shown, the content area has the design size.
    QCOMPARE(h.canvas().size(), QSize(839, 528));
    // Only direct children of the content widget are counted, and one more is expected than the 47
    // designed controls.
    QCOMPARE(h.canvas().findChildren<QWidget*>(Qt::FindDirectChildrenOnly).size(), 48);
    // Right-aligned labels end flush before their fields.
    QVERIFY(h.control<QLabel>("Label14")->alignment() & Qt::AlignRight);
    QVERIFY(h.control<QLabel>("Label9")->alignment() & Qt::AlignRight);
    // Label11, by contrast, is left-aligned.
    QVERIFY(h.control<QLabel>("Label11")->alignment() & Qt::AlignLeft);
}

void Fenster1Test::startsWithDefaultsAndAnEmptyPreview() {
    Harness h;
    // Every text field starts empty except the separator, which holds ";".
    for (const char* field : kTextFieldOrder) {
        QCOMPARE(h.control<QLineEdit>(field)->text(),
                 field == std::string_view("ed_separator") ? u8(";") : QString());
    }
    QCOMPARE(h.control<QLabel>("StaticText3")->text(), QString());
    // Without lines, the preview still reports one column and no rows.
    QCOMPARE(h.preview().columnCount(), 1);
    QCOMPARE(h.preview().rowCount(), 0);
    QCOMPARE(itemsOf(*h.control<QComboBox>("pop_Encoding")),
             QStringList({u8("ISOLatin1"), u8("MacRoman"), u8("UTF-8"), u8("UTF-16"),
                          u8("DOSLatin1"), u8("WindowsANSI")}));
    QCOMPARE(itemsOf(*h.control<QComboBox>("pop_preset")),
             QStringList({u8("Selbstdefiniert"), u8("Profi-Cash")}));
    // The preset popup starts on its first item.
    QCOMPARE(h.control<QComboBox>("pop_preset")->currentIndex(), 0);
}

void Fenster1Test::controlsFollowTheAnchoredEdges_data() {
    QTest::addColumn<QSize>("requested");
    QTest::addColumn<QSize>("content");
    QTest::addColumn<QString>("control");
    QTest::addColumn<QRect>("geometry");

    // tooSmall lies below the smallest allowed content size of 806×512, so the window stops there.
    // wider and higher each add 100 pixels to one side of the design size 839×528.
    const QSize tooSmall(700, 400), smallest(806, 512), wider(939, 528), higher(839, 628);
    // Listbox1 follows all four edges. At the design size it is 800×203, so at the smallest size
    // it loses 33 and 16 pixels (767×187), and it grows by 100 in width or height in the wider and
    // higher rows.
    QTest::newRow("smallest Listbox1")
        << tooSmall << smallest << u8("Listbox1") << QRect(19, 243, 767, 187);
    QTest::newRow("smallest ed_name")
        << tooSmall << smallest << u8("ed_name") << QRect(497, 36, 68, 22);
    // ed_name keeps its width and follows the right edge: x is 530 at the design width, 497 (530 −
    // 33) at the smallest size and 630 when 100 wider.
    QTest::newRow("wider ed_name") << wider << wider << u8("ed_name") << QRect(630, 36, 68, 22);
    QTest::newRow("wider btn_save") << wider << wider << u8("btn_save") << QRect(658, 488, 171, 20);
    QTest::newRow("wider Listbox1") << wider << wider << u8("Listbox1") << QRect(19, 243, 900, 203);
    // ed_startpos follows only the bottom edge: y 458 at height 528 becomes 558 at 628, while x
    // stays 249 in the wider row.
    QTest::newRow("wider ed_startpos")
        << wider << wider << u8("ed_startpos") << QRect(249, 458, 59, 22);
    QTest::newRow("higher Listbox1")
        << higher << higher << u8("Listbox1") << QRect(19, 243, 800, 303);
    QTest::newRow("higher ed_startpos")
        << higher << higher << u8("ed_startpos") << QRect(249, 558, 59, 22);
    QTest::newRow("higher btn_quit")
        << higher << higher << u8("btn_quit") << QRect(750, 588, 69, 20);
    QTest::newRow("higher ed_name") << higher << higher << u8("ed_name") << QRect(530, 36, 68, 22);
    // btn_datei is anchored top and left, so it stays at 20,145 however the window grows.
    QTest::newRow("higher btn_datei")
        << higher << higher << u8("btn_datei") << QRect(20, 145, 179, 20);
}

void Fenster1Test::controlsFollowTheAnchoredEdges() {
    QFETCH(QSize, requested);
    QFETCH(QSize, content);
    QFETCH(QString, control);
    QFETCH(QRect, geometry);
    Harness h;
    QVERIFY(h.showActive());
    h.resizeContent(requested);
    // The window system applies a resize later, so the size is polled until it arrives.
    QTRY_COMPARE(h.canvas().size(), content);
    QCOMPARE(h.control<QWidget>(control.toUtf8().constData())->geometry(), geometry);
}

void Fenster1Test::tabVisitsTheTextFieldsInScreenOrder() {
    Harness h;
    QVERIFY(h.showActive());
    // Focus starts on the first field, and each of the other eleven fields must then be reached by
    // one Tab each, in order.
    h.control<QLineEdit>("ed_name")->setFocus();
    QStringList visited{QApplication::focusWidget()->objectName()};
    for (std::size_t i = 1; i < std::size(kTextFieldOrder); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        visited << QApplication::focusWidget()->objectName();
    }
    QStringList expected;
    for (const char* name : kTextFieldOrder) expected << u8(name);
    QCOMPARE(visited, expected);
}

void Fenster1Test::exactlyNineControlsHaveToolTips() {
    const QMap<QString, QString> toolTips{
        {u8("btn_quit"), u8("Beendet das Programm")},
        {u8("btn_save"),
         u8("Damit werden die Buchungen an Brelvan übertragen und in die Kontenmappe "
            "importiert.")},
        {u8("btn_datei"), u8("Hiermit können Sie die zu importierende Datei auswählen.")},
        {u8("Label11"),
         u8("Hier kann man eine Zeichenkette angeben, ab der der Inhalt der Datei erst beachtet "
            "werden soll. Alle Zeichen vor dem Vorkommen dieser Zeichenkette werden ignoriert.")},
        {u8("Label12"),
         u8("Hier kann man einen Text eingeben, der beim Importieren ignoriert werden soll.")},
        {u8("Label13"),
         u8("Hier kann man festlegen, wie breit jede Spalte nach dem Einladen angezeigt werden "
            "soll.")},
        {u8("StaticText21"),
         u8("Hier kann festgelegt werden, in welchem Encoding die Importdatei vorliegt.")},
        {u8("Label14"),
         u8("Wenn es eine eigene Spalte für eine Soll-Buchung gibt, kann diese hier angegeben "
            "werden.")},
        {u8("Label15"),
         u8("Hier lassen sich einige Einstellungen passend zu bestimmten Dateien passend "
            "vornehmen")},
    };
    Harness h;
    int withToolTip = 0;
    // Every direct child is checked. value() gives an empty string for a name not in the map, so a
    // control outside the nine must have no tooltip at all.
    for (const QWidget* control : h.canvas().findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        QCOMPARE(control->toolTip(), toolTips.value(control->objectName()));
        if (!control->toolTip().isEmpty()) ++withToolTip;
    }
    QCOMPARE(withToolTip, 9);
}

void Fenster1Test::screenReadersHearWhatEachFieldIsFor() {
    Harness h;
    QVERIFY(h.showActive());
    QSet<QString> names;
    // Only text fields and popups are checked. Each needs a non-empty accessible name, and a
    // failure reports its object name.
    for (QWidget* control : h.canvas().findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (!qobject_cast<QLineEdit*>(control) && !qobject_cast<QComboBox*>(control)) continue;
        const QString name =
            QAccessible::queryAccessibleInterface(control)->text(QAccessible::Name);
        QVERIFY2(!name.isEmpty(), qPrintable(control->objectName()));
        names.insert(name);
    }
    QCOMPARE(names.size(), 16);  // fourteen fields and two popups, each told apart
    QCOMPARE(QAccessible::queryAccessibleInterface(h.control<QLineEdit>("ed_kontonummer"))
                 ->text(QAccessible::Name),
             u8("Spaltennummer für Kontonummer"));

    // The preview announces its column headings.
    h.dialogs.openAnswers.push_back(h.folder / "a.csv");
    // The file is written after its path is queued but before the click, since the button reads it
    // at once.
    std::ofstream(h.folder / "a.csv") << "a;b;c\n";
    QTest::mouseClick(h.control<QPushButton>("btn_datei"), Qt::LeftButton);
    QAccessibleInterface* table =
        QAccessible::queryAccessibleInterface(h.control<QTableView>("Listbox1"));
    QCOMPARE(table->text(QAccessible::Name), u8("Vorschau der Adressdatei"));
    QAccessibleTableInterface* cells = table->tableInterface();
    QVERIFY(cells);
    QCOMPARE(cells->columnCount(), 3);
    QAccessibleTableCellInterface* cell = cells->cellAt(0, 1)->tableCellInterface();
    QVERIFY(cell);
    // Headings count from 1, so the second column is announced as "2".
    QCOMPARE(cell->columnHeaderCells().value(0)->text(QAccessible::Name), u8("2"));
}

void Fenster1Test::returnAndEscapeInFieldsPressNoButton() {
    Harness h;
    QVERIFY(h.showActive());
    // A spy watches every push button under the content widget. The spies are held by pointer
    // because a QSignalSpy can be neither copied nor moved.
    std::vector<std::unique_ptr<QSignalSpy>> spies;
    for (QPushButton* button : h.canvas().findChildren<QPushButton*>()) {
        spies.push_back(std::make_unique<QSignalSpy>(button, &QPushButton::clicked));
    }
    // Return, keypad Enter and Escape are pressed in every field.
    for (const char* name : kTextFieldOrder) {
        QLineEdit* field = h.control<QLineEdit>(name);
        field->setFocus();
        QTest::keyClick(field, Qt::Key_Return);
        QTest::keyClick(field, Qt::Key_Enter);
        QTest::keyClick(field, Qt::Key_Escape);
    }
    // No button was clicked, no message was shown, the program was not ended and the window is
    // still open.
    for (const auto& spy : spies) QCOMPARE(spy->count(), 0);
    QVERIFY(h.dialogs.messages.empty());
    QVERIFY(h.dialogs.endStatuses.empty());
    QVERIFY(h.window.isVisible());
}

void Fenster1Test::editsChangeTheSettingsAtOnce() {
    Harness h;
    QVERIFY(h.showActive());
    // The settings change while typing; no focus change or Return is needed.
    h.typeInto("ed_name", u8("3"));
    h.typeInto("ed_separator", u8("\\t"));
    h.typeInto("ed_startpos", u8("Straße"));
    h.control<QComboBox>("pop_Encoding")->setCurrentIndex(2);
    const rezizeza::ImportSettings& settings = h.window.session().settings();
    QCOMPARE(settings.ed_name, std::string("3"));
    // A typed backslash-t stays the two characters as typed: the settings keep the text, not a
    // tab.
    QCOMPARE(settings.ed_separator, std::string("\\t"));
    QCOMPARE(settings.ed_startpos, std::string("Straße"));
    QCOMPARE(settings.pop_Encoding, 2);
    QCOMPARE(settings.pop_preset, 0);
}

void Fenster1Test::restoredSettingsShowInTheControls() {
    Harness h;
    writeFile(h.settingsFile,
              "Name:1\nVorname:2\nKontonummer:5\nBLZ:6\nStrasse:3\nOrt:4\nKommentar:\n"
              "Verwendungszweck:7\nSeparator:,\nIgnore:x\nStartpos:Stra\xC3\x9F"
              "e\n"
              "Breite:80\nEncoding:3\n");
    // Restoring happens in windowOpened, after the file was written. Startpos is written as UTF-8
    // bytes and shows as Straße.
    h.window.session().windowOpened();
    // Matched index by index with kTextFieldOrder: Kommentar is empty, and the rest appear as
    // written in the file.
    const char* const expected[] = {"1", "2", "5", "6", "3",      "4",
                                    "",  "7", ",", "x", "Straße", "80"};
    for (std::size_t i = 0; i < std::size(kTextFieldOrder); ++i) {
        QCOMPARE(h.control<QLineEdit>(kTextFieldOrder[i])->text(), u8(expected[i]));
    }
    // Encoding:3 selects the fourth item.
    QCOMPARE(h.control<QComboBox>("pop_Encoding")->currentText(), u8("UTF-16"));
    QCOMPARE(h.control<QComboBox>("pop_preset")->currentText(), u8("Selbstdefiniert"));
    // A file without the later keys is restored without any message.
    QVERIFY(h.dialogs.messages.empty());
}

void Fenster1Test::presetFillsTheControlsOnce() {
    Harness h;
    // The preset asks for a file to open. The queued cancel answers that request and produces the
    // "no file chosen" message.
    h.dialogs.openAnswers.push_back(std::nullopt);
    h.control<QComboBox>("pop_preset")->setCurrentIndex(1);
    QCOMPARE(h.control<QLineEdit>("ed_separator")->text(), u8(","));
    QCOMPARE(h.control<QLineEdit>("ed_kontonummer")->text(), u8("21"));
    QCOMPARE(h.control<QComboBox>("pop_preset")->currentIndex(), 1);
    // Showing the preset's values must not run the preset again.
    QCOMPARE(h.dialogs.openRequests, 1);
    QCOMPARE(h.dialogs.messages, std::vector<std::string>{"Keine Datei ausgewählt"});
}

void Fenster1Test::linesWithoutSeparatorShowWholeInOneColumn() {
    Harness h;
    const auto file = h.folder / "liste";
    // The default separator ";" does not occur in the file, so each line stays one cell.
    writeFile(file, "M\xFCller Hans\nSchulz Eva\n");
    h.dialogs.openAnswers.push_back(file);
    QTest::mouseClick(h.control<QPushButton>("btn_datei"), Qt::LeftButton);
    QCOMPARE(h.preview().rowCount(), 2);
    QCOMPARE(h.preview().columnCount(), 1);
    // With no separator found, the single heading is empty rather than "1".
    QCOMPARE(h.preview().headerData(0, Qt::Horizontal).toString(), QString());
    QCOMPARE(h.preview().index(0, 0).data().toString(), u8("Müller Hans"));
}

void Fenster1Test::openShortcutWithoutFileAsksForOneWithoutDialog() {
    Harness h;
    QVERIFY(h.showActive());
    // Ctrl+O on the window before any file is chosen gives the message instead of an open dialog.
    QTest::keyClick(&h.window, Qt::Key_O, Qt::ControlModifier);
    QCOMPARE(h.dialogs.messages, std::vector<std::string>{"Zuerst Datei auswählen"});
    QCOMPARE(h.dialogs.openRequests, 0);
}

void Fenster1Test::wholeRunWritesTheClientFileAndKeepsTheSettings() {
    Harness h;
    const std::string savedSettings =
        "Name:\nVorname:\nKontonummer:\nBLZ:\nStrasse:\nOrt:\nKommentar:\nVerwendungszweck:\n"
        "Separator:;\nIgnore:\nStartpos:\nBreite:80\nEncoding:0\n";
    // The saved settings set only Separator, Breite and Encoding, and windowOpened restores them
    // before the window is shown.
    writeFile(h.settingsFile, savedSettings);
    h.window.session().windowOpened();
    QVERIFY(h.showActive());

    const auto addressFile = h.folder / "adressen.csv";
    writeFile(addressFile, kAdressen);
    h.dialogs.openAnswers.push_back(addressFile);
    QTest::mouseClick(h.control<QPushButton>("btn_datei"), Qt::LeftButton);
    QCOMPARE(h.control<QLabel>("StaticText3")->text(), u8("adressen.csv"));
    // Four lines and seven columns: the widest line has seven fields, and the first line's single
    // field leaves its other cells empty.
    QCOMPARE(h.preview().rowCount(), 4);
    QCOMPARE(h.preview().columnCount(), 7);
    QCOMPARE(h.preview().headerData(0, Qt::Horizontal).toString(), u8("1"));
    QCOMPARE(h.preview().headerData(6, Qt::Horizontal).toString(), u8("7"));
    QCOMPARE(h.preview().index(0, 0).data().toString(), u8("Adressliste Stand Januar"));
    QCOMPARE(h.preview().index(0, 1).data().toString(), QString());
    QCOMPARE(h.preview().index(2, 0).data().toString(), u8("Müller"));
    QCOMPARE(h.preview().index(2, 2).data().toString(), u8("Hauptstraße 5"));
    // Breite:80 from the settings becomes the width of the columns, checked here on the last one.
    QCOMPARE(h.control<QTableView>("Listbox1")->horizontalHeader()->sectionSize(6), 80);

    h.typeInto("ed_name", u8("1"));
    h.typeInto("ed_vorname", u8("2"));
    h.typeInto("ed_strasse", u8("3"));
    h.typeInto("ed_ort", u8("4"));
    h.typeInto("ed_kontonummer", u8("5"));
    h.typeInto("ed_blz", u8("6"));
    h.typeInto("ed_verwendungszweck", u8("7"));
    h.typeInto("ed_startpos", u8("Kontonummer"));
    const auto clientFile = h.folder / "ausgabe" / "REZIZEZA.TAB";
    // The save dialog's answer lies in a subfolder, which must exist before saving.
    std::filesystem::create_directory(clientFile.parent_path());
    h.dialogs.saveAnswers.push_back(clientFile);
    QTest::mouseClick(h.control<QPushButton>("btn_save"), Qt::LeftButton);

    // The proposed file lies next to the address file, not in the subfolder chosen later.
    QCOMPARE(h.dialogs.saveRequests, (std::vector<std::pair<std::filesystem::path, std::string>>{
                                         {h.folder / "REZIZEZA.TAB", "text/plain"}}));
    QCOMPARE(h.dialogs.messages, std::vector<std::string>{"Fertig"});
    QCOMPARE(h.dialogs.details,
             std::vector<std::string>{"1 Empfänger geschrieben, 1 Zeile übersprungen (BLZ "
                                      "00000000)\nGespeichert als " +
                                      clientFile.string()});
    // A finished save ends the program with status 0.
    QCOMPARE(h.dialogs.endStatuses, std::vector<int>{0});
    // The expected client record is a single tab-separated line.
    QCOMPARE(readFile(clientFile),
             std::string("CLIENT\tM\x9Fller, J\x9Frgen\t1234567890\t10020030\tHauptstra\xA7"
                         "e 5\t12345 Musterstadt\t\tMiete\n"));
    // What was typed is kept for next time.
    QCOMPARE(withoutWindowPlace(readFile(h.settingsFile)),
             std::string("Name:1\nVorname:2\nKontonummer:5\nBLZ:6\nStrasse:3\nOrt:4\nKommentar:\n"
                         "Verwendungszweck:7\nSeparator:;\nIgnore:\nStartpos:Kontonummer\n"
                         "Breite:80\nEncoding:0\nIBAN:0\nCSV:0\nBereinigen:0\nZahlername:\nBetrag:"
                         "\nErsteZeileDaten:0\n"));
}

void Fenster1Test::endingSavesTheThirteenSettingsLines_data() {
    // The Ende button is clicked in one row, and the Beenden shortcut is used in the other.
    QTest::addColumn<bool>("byMenu");
    QTest::newRow("Ende") << false;
    QTest::newRow("Beenden") << true;
}

void Fenster1Test::endingSavesTheThirteenSettingsLines() {
    QFETCH(bool, byMenu);
    Harness h;
    h.window.session().windowOpened();
    QVERIFY(h.showActive());
    h.typeInto("ed_name", u8("4"));
    h.typeInto("ed_strasse", u8("7"));
    h.typeInto("ed_separator", u8("\\t"));
    h.typeInto("ed_breite", u8("80"));
    h.control<QComboBox>("pop_Encoding")->setCurrentIndex(2);
    if (byMenu) {
        // Ctrl+Q is sent to the window itself.
        QTest::keyClick(&h.window, Qt::Key_Q, Qt::ControlModifier);
    } else {
        QTest::mouseClick(h.control<QPushButton>("btn_quit"), Qt::LeftButton);
    }
    // Either way, the program ends with status 0 and the settings file is written.
    QCOMPARE(h.dialogs.endStatuses, std::vector<int>{0});
    QCOMPARE(
        withoutWindowPlace(readFile(h.settingsFile)),
        std::string(
            "Name:4\nVorname:\nKontonummer:\nBLZ:\nStrasse:7\nOrt:\nKommentar:\n"
            "Verwendungszweck:\nSeparator:\\t\nIgnore:\nStartpos:\nBreite:80\n"
            "Encoding:2\nIBAN:0\nCSV:0\nBereinigen:0\nZahlername:\nBetrag:\nErsteZeileDaten:0\n"));
}

void Fenster1Test::closingTheWindowEndsLikeEnde() {
    Harness h;
    QVERIFY(h.showActive());
    h.typeInto("ed_name", u8("4"));
    // Closing the window takes the same path as Ende: the program ends with 0 and the settings are
    // saved.
    h.window.close();
    QCOMPARE(h.dialogs.endStatuses, std::vector<int>{0});
    // Only the first line is checked, where the typed column shows as Name:4.
    QCOMPARE(readFile(h.settingsFile).substr(0, 7), std::string("Name:4\n"));
}

// Reads `bytes` as the chosen address file through the file button.
void readThroughFileButton(Harness& h, const std::string& bytes) {
    // Always the same file name, so a second call within one test overwrites the first file.
    const auto file = h.folder / "adressen.csv";
    writeFile(file, bytes);
    h.dialogs.openAnswers.push_back(file);
    QTest::mouseClick(h.control<QPushButton>("btn_datei"), Qt::LeftButton);
}

// The status line lies outside the content widget, so it is looked up on the whole window.
QString statusText(Harness& h) { return h.window.findChild<QLabel*>(u8("statusZeile"))->text(); }

void Fenster1Test::statusLineAndPreviewShowWhatASaveWouldDo() {
    Harness h;
    QVERIFY(h.showActive());
    auto* status = h.window.findChild<QLabel*>(u8("statusZeile"));
    // Before any file, the status line says none is chosen, and its accessible name carries the
    // same text for screen readers.
    QCOMPARE(status->text(), u8("Keine Datei ausgewählt"));
    QCOMPARE(QAccessible::queryAccessibleInterface(status)->text(QAccessible::Name),
             u8("Keine Datei ausgewählt"));

    readThroughFileButton(h, kAdressen);
    QTRY_COMPARE(status->text(), u8("4 Zeilen · 7 Spalten · Kopfzeile: Zeile 1 · 3 Empfänger · "
                                    "0 übersprungen (BLZ 00000000)"));
    h.typeInto("ed_name", u8("1"));
    h.typeInto("ed_blz", u8("6"));
    h.typeInto("ed_kontonummer", u8("5"));
    h.typeInto("ed_startpos", u8("Kontonummer"));
    QTRY_COMPARE(status->text(), u8("4 Zeilen · 7 Spalten · Kopfzeile: Zeile 2 · 1 Empfänger · "
                                    "1 übersprungen (BLZ 00000000)"));

    // Line 1 comes before the header, line 2 is the header, line 3 is written, line 4 skipped.
    QAbstractItemModel& preview = h.preview();
    // Dimmed means the palette's disabled text colour, compared exactly.
    const QColor dimmed = QApplication::palette().color(QPalette::Disabled, QPalette::Text);
    QCOMPARE(preview.index(0, 0).data(Qt::ForegroundRole).value<QColor>(), dimmed);
    QCOMPARE(preview.index(1, 3).data(Qt::ForegroundRole).value<QColor>(), dimmed);
    QVERIFY(preview.index(1, 0).data(Qt::FontRole).value<QFont>().bold());
    // The written line has no foreground colour of its own.
    QVERIFY(!preview.index(2, 0).data(Qt::ForegroundRole).isValid());
    QCOMPARE(preview.index(3, 0).data(Qt::ForegroundRole).value<QColor>(), dimmed);
    QVERIFY(preview.index(3, 0).data(Qt::FontRole).value<QFont>().strikeOut());
    QCOMPARE(preview.index(3, 0).data(Qt::ToolTipRole).toString(),
             u8("Diese Zeile wird übersprungen: BLZ 00000000"));
    QCOMPARE(preview.index(1, 0).data(Qt::ToolTipRole).toString(),
             u8("Kopfzeile: wird nicht geschrieben"));
    QCOMPARE(preview.headerData(1, Qt::Vertical).toString(), u8("2"));
    QCOMPARE(preview.headerData(1, Qt::Vertical, Qt::ToolTipRole).toString(), u8("Kopfzeile"));
    QVERIFY(preview.headerData(1, Qt::Vertical, Qt::FontRole).value<QFont>().bold());
    QCOMPARE(preview.headerData(2, Qt::Vertical).toString(), u8("3"));
    // Headings name the field a column feeds; their tooltip is the header line's text.
    QCOMPARE(preview.headerData(0, Qt::Horizontal).toString(), u8("1 · Name"));
    // Column 5 feeds Kontonummer, so its heading names that field.
    QCOMPARE(preview.headerData(4, Qt::Horizontal).toString(), u8("5 · Kontonummer"));
    // Column 7 feeds no field yet, so its heading is the bare number.
    QCOMPARE(preview.headerData(6, Qt::Horizontal).toString(), u8("7"));
    QCOMPARE(preview.headerData(2, Qt::Horizontal, Qt::ToolTipRole).toString(), u8("Straße"));
}

void Fenster1Test::statusLineWarnsInsteadOfCounting_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("warning");
    // BLZ 8 asks for a column beyond the seven that exist, and a start marker of "Kasse" matches
    // the last line, which leaves no line after the header.
    QTest::newRow("column too large")
        << u8("ed_blz") << u8("8") << u8("Eintrag in BLZ zu groß, so viele Spalten gibt es nicht");
    QTest::newRow("marker in the last line")
        << u8("ed_startpos") << u8("Kasse")
        << u8("Keine Empfänger: nach der Kopfzeile folgen keine Zeilen");
}

void Fenster1Test::statusLineWarnsInsteadOfCounting() {
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QFETCH(QString, warning);
    Harness h;
    QVERIFY(h.showActive());
    readThroughFileButton(h, kAdressen);
    h.typeInto(field.toUtf8().constData(), typed);
    // The warning replaces the recipient count and follows " · ". On failure, the whole status
    // line is printed.
    QTRY_VERIFY2(statusText(h).endsWith(u" · " + warning), qPrintable(statusText(h)));
}

void Fenster1Test::encodingThatCannotFitIsHinted() {
    Harness h;
    QVERIFY(h.showActive());
    // The file is UTF-8 while the popup still says ISOLatin1, so the status line suggests
    // Erkennen.
    readThroughFileButton(h, "\xEF\xBB\xBFName;Ort\nM\xC3\xBCller;Bonn\n");
    QTRY_VERIFY2(
        statusText(h).endsWith(u8(" · Die Datei scheint UTF-8 zu sein; „Erkennen“ stellt es ein")),
        qPrintable(statusText(h)));
}

void Fenster1Test::unsplitIbansAndAnOpenQuoteFollowTheCounts() {
    Harness h;
    QVERIFY(h.showActive());
    // The third line opens a quote that is never closed.
    readThroughFileButton(h, "Name;Konto\nMeier;DE00123456781234567890\n\"Schulz;DE\n");
    h.typeInto("ed_name", u8("1"));
    h.typeInto("ed_kontonummer", u8("2"));
    // With IBAN splitting on, one IBAN is counted as not split.
    QTest::mouseClick(h.control<QCheckBox>("chk_iban"), Qt::LeftButton);
    QTRY_COMPARE(statusText(h), u8("3 Zeilen · 2 Spalten · Kopfzeile: Zeile 1 · 2 Empfänger · 0 "
                                   "übersprungen (BLZ 00000000) · 1 IBAN nicht zerlegt"));
    // CSV is turned on, and then PushButton1 reads the chosen file again, as the vanished-file
    // case below also shows. The open quote now makes the rest of the file one field, and the
    // status line names it.
    QTest::mouseClick(h.control<QCheckBox>("chk_csv"), Qt::LeftButton);
    QTest::mouseClick(h.control<QPushButton>("PushButton1"), Qt::LeftButton);
    QTRY_VERIFY2(statusText(h).endsWith(
                     u8(" · 1 IBAN nicht zerlegt · Ein Anführungszeichen in Zeile 3 ist bis "
                        "zum Dateiende offen: der Rest der Datei ist ein Feld")),
                 qPrintable(statusText(h)));
}

void Fenster1Test::cancelledChoiceOrVanishedFileLeavesThePreviewAlone() {
    Harness h;
    QVERIFY(h.showActive());
    readThroughFileButton(h, kAdressen);
    auto* list = h.control<QTableView>("Listbox1");
    // A changed column width and a selection are the view state that a cancelled choice must keep.
    list->horizontalHeader()->resizeSection(2, 33);
    list->selectRow(2);
    // No answer is queued, so the scripted dialog answers as if cancelled.
    QTest::mouseClick(h.control<QPushButton>("btn_datei"), Qt::LeftButton);  // cancelled
    QCOMPARE(list->horizontalHeader()->sectionSize(2), 33);
    QCOMPARE(list->currentIndex().row(), 2);

    // A vanished file is a failed read that leaves the lines alone.
    h.dialogs.openAnswers.push_back(h.folder / "adressen.csv");
    // The same file is chosen and read again, then removed before PushButton1 re-reads it.
    QTest::mouseClick(h.control<QPushButton>("btn_datei"), Qt::LeftButton);
    std::filesystem::remove(h.folder / "adressen.csv");
    list->horizontalHeader()->resizeSection(2, 33);
    list->selectRow(2);
    QTest::mouseClick(h.control<QPushButton>("PushButton1"), Qt::LeftButton);
    // The failed read names the missing file and leaves the lines, the column width and the
    // selection as they were.
    QTRY_COMPARE(h.dialogs.messages.back(),
                 "Datei " + (h.folder / "adressen.csv").string() + " ist nicht vorhanden");
    QCOMPARE(list->horizontalHeader()->sectionSize(2), 33);
    QCOMPARE(list->currentIndex().row(), 2);
    QCOMPARE(h.preview().rowCount(), 4);
}

void Fenster1Test::aPasteBeyondTheSettingsLimitIsCutAndSaid() {
    Harness h;
    QVERIFY(h.showActive());
    auto* marker = h.control<QLineEdit>("ed_startpos");
    marker->setFocus();
    // Two bytes a character: the field's character limit alone would let 8192 bytes in.
    QApplication::clipboard()->setText(QString(3000, QChar(0xE4)));
    // 3000 × ä is 6000 bytes in UTF-8. The session keeps exactly the byte limit, and the field
    // shows the same cut text.
    QTest::keyClick(marker, Qt::Key_V, Qt::ControlModifier);
    const std::string& kept = h.window.session().settings().ed_startpos;
    QCOMPARE(kept.size(), rezizeza::kMaxSettingValueBytes);
    QCOMPARE(marker->text(), u8(kept.c_str()));
    writeFile(h.folder / "a.csv", "Name\nA\n");
    h.dialogs.openAnswers.push_back(h.folder / "a.csv");
    QTest::mouseClick(h.control<QPushButton>("btn_datei"), Qt::LeftButton);
    // Reading a file then reports the cut in the status line, which names 4096 bytes.
    QTRY_VERIFY(statusText(h).endsWith(u8("Datenanfang auf 4096 Byte gekürzt")));
}

void Fenster1Test::lineEndsNeverReachASetting() {
    Harness h;
    QVERIFY(h.showActive());
    const rezizeza::ImportSettings& settings = h.window.session().settings();
    // Goes through each text setting that has a control, found via the field table and controlOf.
    for (const rezizeza::SettingField& field : rezizeza::kSettingFields) {
        if (!field.text || !rezizeza::ui::controlOf(field.id)) continue;
        QLineEdit* edit = h.control<QLineEdit>(rezizeza::ui::controlOf(field.id));
        edit->setFocus();
        edit->selectAll();
        // The paste contains \n and \r\n breaks and is followed by a typed "!", and only the
        // breaks may be lost. A kept break would start a new Key:value line, such as Encoding:5,
        // in the saved settings file.
        QApplication::clipboard()->setText(u8("3\nEncoding:5\r\nBreite:abc"));
        QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
        QTest::keyClicks(edit, u8("!"));
        QCOMPARE(edit->text(), u8("3Encoding:5Breite:abc!"));
        // The setting is reached through the field's pointer to a member of ImportSettings.
        QCOMPARE(settings.*field.text, std::string("3Encoding:5Breite:abc!"));
    }
}

void Fenster1Test::hugeCellsAreCut() {
    Harness h;
    // The first cell is 3,000,000 bytes long.
    readThroughFileButton(h, std::string(3'000'000, 'x') + ";b\nc;d\n");
    const QString cell = h.preview().index(0, 0).data().toString();
    // The cell is cut to 2000 characters plus the ellipsis, 2001 in all; the second cell is left
    // untouched.
    QCOMPARE(cell.size(), 2001);
    QVERIFY(cell.endsWith(QChar(u'…')));
    QCOMPARE(h.preview().index(0, 1).data().toString(), u8("b"));
}

void Fenster1Test::keyboardSearchLooksOnlyAShortWayAhead() {
    Harness h;
    QVERIFY(h.showActive());
    std::string lines;
    // Writes 3 × kSearchRows lines of "a", with Meier at row 5 and Zorn at row 2 × kSearchRows.
    for (int i = 0; i < 3 * rezizeza::ui::PreviewModel::kSearchRows; ++i) {
        lines += i == 5                                             ? "Meier\n"
                 : i == 2 * rezizeza::ui::PreviewModel::kSearchRows ? "Zorn\n"
                                                                    : "a\n";
    }
    readThroughFileButton(h, lines);
    auto* list = h.control<QTableView>("Listbox1");
    list->setFocus();
    list->setCurrentIndex(h.preview().index(0, 0));
    // Typing M from row 0 finds Meier, which lies within reach.
    QTest::keyClick(list, Qt::Key_M);
    QCOMPARE(list->currentIndex().row(), 5);
    // Beyond the search's reach: the selection stays.
    QTest::qWait(QApplication::keyboardInputInterval() + 50);
    QTest::keyClick(list, Qt::Key_Z);
    // Zorn lies 2 × kSearchRows − 5 rows below the current row.
    QCOMPARE(list->currentIndex().row(), 5);
}

void Fenster1Test::tooWideAListIsCutToWhatCanBeDrawn() {
    Harness h;
    QVERIFY(h.showActive());
    // 250,000 columns of width 10,000 would need 2.5 billion pixels, more than an int holds.
    h.typeInto("ed_breite", u8("10000"));
    std::string line;
    for (int i = 0; i < 250'000; ++i) line += "x;";
    readThroughFileButton(h, line + "\n");
    auto* list = h.control<QTableView>("Listbox1");
    // Fewer columns are shown, the header length stays positive and within int, and the first cell
    // is still read.
    QVERIFY(h.preview().columnCount() < 250'000);
    const qint64 width = static_cast<qint64>(list->horizontalHeader()->length());
    QVERIFY(width > 0 && width < INT_MAX);
    QCOMPARE(h.preview().index(0, 0).data().toString(), u8("x"));

    // Rows likewise, with the status line saying so.
    rezizeza::LoadedLines many;
    // A model built directly from 100 one-cell lines, checked by its own tester.
    for (int i = 0; i < 100; ++i) many.zeilen.append("a");
    rezizeza::ui::PreviewModel cut(many);
    QAbstractItemModelTester tester(&cut, QAbstractItemModelTester::FailureReportingMode::QtTest);
    // With these limits, the 100 rows are cut to 50 and the model reports the cut.
    cut.limitTo(1000, 20, 100);
    QCOMPARE(cut.rowCount(), 50);
    QVERIFY(cut.rowsCut());
}

void Fenster1Test::recipientViewShowsWhatASaveWritesAndWhy() {
    Harness h;
    QVERIFY(h.showActive());
    // One sound account (the Bundesbank's method takes every number), one repeated, one junk.
    writeFile(h.folder / "liste.csv",
              "Name;Konto;BLZ\nMeier;1234567;10000000\nmeier ;01234567;10000000\nSaldo;;\n");
    h.dialogs.openAnswers.push_back(h.folder / "liste.csv");
    QTest::mouseClick(h.control<QPushButton>("btn_datei"), Qt::LeftButton);
    h.typeInto("ed_name", u8("1"));
    h.typeInto("ed_kontonummer", u8("2"));
    h.typeInto("ed_blz", u8("3"));
    // With cleaning on, the second Meier line counts as a repeat of the first, and the Saldo line
    // has neither name nor account.
    QTest::mouseClick(h.control<QCheckBox>("chk_bereinigen"), Qt::LeftButton);
    QTRY_VERIFY(statusText(h).endsWith(
        u8("1 Empfänger · 0 übersprungen (BLZ 00000000) · 1 ohne Name oder Kontonummer · "
           "1 doppelt")));

    auto* list = h.control<QTableView>("Listbox1");
    QAbstractItemModel* preview = list->model();
    // Choosing the second tab makes the list show a different model, so a tester is attached to
    // that one as well.
    h.control<QTabBar>("tab_ansicht")->setCurrentIndex(1);
    QAbstractItemModelTester tester(list->model(),
                                    QAbstractItemModelTester::FailureReportingMode::QtTest);
    QAbstractItemModel* recipients = list->model();
    QVERIFY(recipients != preview);
    // Four rows: the written recipient first, then each left-out line with its reason, headed by
    // its line number.
    QTRY_COMPARE(recipients->rowCount(), 4);
    const auto cell = [&](int row, int column) {
        return recipients->index(row, column).data().toString();
    };
    QCOMPARE(cell(0, 0), u8("Meier"));
    QCOMPARE(cell(0, 1), u8("1234567"));
    QCOMPARE(cell(0, 2), u8("10000000"));
    QCOMPARE(cell(0, 3), u8("Bundesbank"));
    const QStringList reasons = {u8("Ausgelassen: erster Datensatz ab der Kopfzeile"),
                                 u8("Ausgelassen: doppelt"),
                                 u8("Ausgelassen: ohne Name oder Kontonummer")};
    const QStringList lines = {u8("Zeile 1"), u8("Zeile 3"), u8("Zeile 4")};
    for (int row = 1; row < 4; ++row) {
        QCOMPARE(cell(row, 0), reasons[row - 1]);
        QCOMPARE(recipients->headerData(row, Qt::Vertical).toString(), lines[row - 1]);
    }
    // What the view shows follows the settings at once.
    QTest::mouseClick(h.control<QCheckBox>("chk_bereinigen"), Qt::LeftButton);
    // With cleaning off, the second Meier no longer counts as repeated, so it appears as written.
    QTRY_COMPARE(recipients->rowCount(), 4);
    QTRY_COMPARE(cell(1, 0), u8("meier "));  // untrimmed, as the save writes it
    h.control<QTabBar>("tab_ansicht")->setCurrentIndex(0);
    // The first tab brings the preview model back.
    QCOMPARE(list->model(), preview);
}

void Fenster1Test::switchesAreBoundToTheirSettings() {
    Harness h;
    QVERIFY(h.showActive());
    auto* iban = h.control<QCheckBox>("chk_iban");
    auto* csv = h.control<QCheckBox>("chk_csv");
    QCOMPARE(QAccessible::queryAccessibleInterface(csv)->text(QAccessible::Name),
             u8("Anführungszeichen beachten (CSV)"));
    // Clicking the IBAN box changes only its own setting.
    QTest::mouseClick(iban, Qt::LeftButton);
    QVERIFY(h.window.session().settings().ibanZerlegen);
    QVERIFY(!h.window.session().settings().csv);

    writeFile(h.settingsFile,
              "Name:\nVorname:\nKontonummer:\nBLZ:\nStrasse:\nOrt:\nKommentar:\n"
              "Verwendungszweck:\nSeparator:;\nIgnore:\nStartpos:\nBreite:\nEncoding:0\n"
              "IBAN:0\nCSV:1\n");
    // Re-reading the settings file moves the boxes to IBAN:0 and CSV:1.
    h.window.session().windowOpened();
    QVERIFY(!iban->isChecked());
    QVERIFY(csv->isChecked());
    // Tab from Breite goes on to the IBAN box.
    QCOMPARE(h.control<QWidget>("ed_breite")->nextInFocusChain(), static_cast<QWidget*>(iban));
}

void Fenster1Test::erkennenRecognisesByButtonAndShortcut() {
    Harness h;
    QVERIFY(h.showActive());
    h.control<QLineEdit>("ed_name")->setFocus();  // a field's own keys leave the shortcut alone
    // Ctrl+R before any file is read.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_R, Qt::ControlModifier);
    // A button's shortcut presses it visibly, a moment later.
    QTRY_COMPARE(h.dialogs.messages, std::vector<std::string>{"Zuerst Datei auswählen"});
    // A comma-separated file, while the separator setting is still ";".
    readThroughFileButton(h, "Name,Vorname,Kontonummer,BLZ\nMeier,Eva,123,10020030\n");
    QTest::mouseClick(h.control<QPushButton>("btn_erkennen"), Qt::LeftButton);
    // After the earlier message, Erkennen adds its finding as a second one.
    QCOMPARE(h.dialogs.messages.size(), 2u);
    QVERIFY2(h.dialogs.messages.back().starts_with("Gefunden:"), h.dialogs.messages.back().c_str());
    // Erkennen sets the comma as separator and Vorname to column 2, as in the header line.
    QCOMPARE(h.control<QLineEdit>("ed_separator")->text(), u8(","));
    QCOMPARE(h.control<QLineEdit>("ed_vorname")->text(), u8("2"));
    // The status line then counts one recipient.
    QTRY_VERIFY2(statusText(h).contains(u8("1 Empfänger")), qPrintable(statusText(h)));
}

// The open heading menu's items, "✓" before those checked.
QStringList menuItems(const QMenu& menu) {
    // Separators appear as "—", and checked items get a leading "✓".
    QStringList items;
    for (const QAction* action : menu.actions()) {
        if (action->isSeparator()) {
            items << u8("—");
        } else {
            items << (action->isChecked() ? u8("✓") : QString()) + action->text();
        }
    }
    return items;
}

QMenu* openHeadingMenu() {
    // The heading menu is the active popup. Any other popup gives null, so QTRY keeps waiting.
    QMenu* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    return menu && menu->objectName() == u8("spaltenMenue") ? menu : nullptr;
}

void pick(QMenu& menu, const QString& item) {
    for (QAction* action : menu.actions()) {
        if (action->text() == item) {
            // Triggering the action does what a click would. Closing the menu afterwards keeps the
            // next lookup from finding this one.
            action->trigger();
            menu.close();
            return;
        }
    }
    // A missing item fails the test and names the item.
    QFAIL(qPrintable(u8("kein Menüpunkt ") + item));
}

void Fenster1Test::headingMenuSetsTheFieldOfAColumn() {
    Harness h;
    QVERIFY(h.showActive());
    readThroughFileButton(h, kAdressen);
    // Name now takes column 2.
    h.typeInto("ed_name", u8("2"));
    auto* list = h.control<QTableView>("Listbox1");
    QHeaderView* headings = list->horizontalHeader();

    // A click on the second heading: it feeds Name now.
    QTest::mouseClick(headings->viewport(), Qt::LeftButton, {},
                      QPoint(headings->sectionViewportPosition(1) + 5, headings->height() / 2));
    QMenu* menu = nullptr;
    QTRY_VERIFY((menu = openHeadingMenu()));
    // The client fields, a separator, the optional Zahler and Betrag, another separator and Keinem
    // Feld. Name is checked because column 2 feeds it.
    QCOMPARE(menuItems(*menu),
             QStringList({u8("✓Name"), u8("Vorname"), u8("Kontonummer"), u8("BLZ"), u8("Straße"),
                          u8("Ort"), u8("Kommentar"), u8("Verwendungszweck"), u8("—"), u8("Zahler"),
                          u8("Betrag"), u8("—"), u8("Keinem Feld")}));
    pick(*menu, u8("Vorname"));
    // Picking Vorname gives the column to Vorname as well; Name keeps it, so the heading names
    // both fields.
    QCOMPARE(h.control<QLineEdit>("ed_vorname")->text(), u8("2"));
    QCOMPARE(h.window.session().settings().ed_vorname, std::string("2"));
    QTRY_COMPARE(h.preview().headerData(1, Qt::Horizontal).toString(), u8("2 · Name, Vorname"));

    // Shift+F10 on the list opens the menu of the current cell's column.
    list->setFocus();
    // The current cell is in column 2, row 3.
    list->setCurrentIndex(h.preview().index(2, 1));
    QTest::keyClick(list, Qt::Key_F10, Qt::ShiftModifier);
    QTRY_VERIFY((menu = openHeadingMenu()));
    QVERIFY(menuItems(*menu).contains(u8("✓Vorname")));
    QVERIFY(menuItems(*menu).contains(u8("Keinem Feld")));
    // Keinem Feld clears every field the column fed: Name and Vorname both become empty, and the
    // heading is the bare number again.
    pick(*menu, u8("Keinem Feld"));
    QCOMPARE(h.control<QLineEdit>("ed_name")->text(), QString());
    QCOMPARE(h.window.session().settings().ed_vorname, std::string());
    QTRY_COMPARE(h.preview().headerData(1, Qt::Horizontal).toString(), u8("2"));

    // A column beyond the client fields: the optional ones are set the same way.
    QTest::mouseClick(headings->viewport(), Qt::LeftButton, {},
                      QPoint(headings->sectionViewportPosition(6) + 5, headings->height() / 2));
    // Column 7 feeds nothing yet.
    QTRY_VERIFY((menu = openHeadingMenu()));
    QVERIFY(menuItems(*menu).contains(u8("✓Keinem Feld")));
    pick(*menu, u8("Betrag"));
    // Betrag gets the column's 1-based number, 7.
    QCOMPARE(h.control<QLineEdit>("ed_betrag")->text(), u8("7"));
}

void Fenster1Test::readingSettingsReadTheFileAgain() {
    Harness h;
    QVERIFY(h.showActive());
    // Nothing chosen: a changed setting reads nothing and says nothing.
    h.control<QComboBox>("pop_Encoding")->setCurrentIndex(1);
    h.typeInto("ed_separator", u8(","));
    // Encoding and separator were changed with no file chosen; waiting a second shows that nothing
    // was read and no message appeared.
    QTest::qWait(1000);
    QVERIFY(h.dialogs.messages.empty());
    // Back to ISOLatin1 and ";" before a file is read.
    h.control<QComboBox>("pop_Encoding")->setCurrentIndex(0);
    h.typeInto("ed_separator", u8(";"));

    // UTF-8 bytes are read as ISOLatin1 with CSV off, so the ";" inside the quotes also splits,
    // giving three columns.
    readThroughFileButton(h, "M\xC3\xBCller;\"a;b\",x\n");
    QCOMPARE(h.preview().columnCount(), 3);
    QVERIFY(h.preview().index(0, 0).data().toString() != u8("Müller"));
    h.control<QComboBox>("pop_Encoding")->setCurrentIndex(2);
    // Choosing UTF-8 reads the file again without any button, and Müller shows.
    QTRY_COMPARE(h.preview().index(0, 0).data().toString(), u8("Müller"));

    QTest::mouseClick(h.control<QCheckBox>("chk_csv"), Qt::LeftButton);
    // With CSV on, the quoted "a;b" stays one field, which leaves two columns.
    QTRY_COMPARE(h.preview().columnCount(), 2);

    // The separator is taken within a second of the last keystroke, not at each one.
    h.typeInto("ed_separator", u8(","));
    // Right after typing, the file has not yet been read with ","; within 1.5 s the second cell
    // becomes "x".
    QVERIFY(h.preview().index(0, 1).data().toString() != u8("x"));
    QTRY_COMPARE_WITH_TIMEOUT(h.preview().index(0, 1).data().toString(), u8("x"), 1500);
    // None of these re-reads showed a message.
    QVERIFY(h.dialogs.messages.empty());
}

void Fenster1Test::mistakesAreNamedInTheStatusLine() {
    Harness h;
    QVERIFY(h.showActive());
    readThroughFileButton(h, kAdressen);
    // A letter is no column number. The status line still counts and names the mistake.
    h.typeInto("ed_name", u8("D"));
    QTRY_VERIFY2(statusText(h).endsWith(u8("Empfänger · 0 übersprungen (BLZ 00000000) · Name: "
                                           "„D“ ist keine Spaltennummer")),
                 qPrintable(statusText(h)));
    // A negative number is rejected the same way.
    h.typeInto("ed_name", u8("-4"));
    QTRY_VERIFY2(statusText(h).endsWith(u8(" · Name: „-4“ ist keine Spaltennummer")),
                 qPrintable(statusText(h)));
    h.typeInto("ed_name", u8("3"));
    h.control<QLineEdit>("ed_separator")->selectAll();
    // An emptied separator leaves 0 columns, and the status line ends with the mistake instead of
    // the counts.
    QTest::keyClick(h.control<QLineEdit>("ed_separator"), Qt::Key_Backspace);
    QTRY_COMPARE(statusText(h),
                 u8("4 Zeilen · 0 Spalten · Kopfzeile: Zeile 1 · Kein Trennzeichen"));
    // Saving without a separator shows the same mistake as the only message.
    QTest::mouseClick(h.control<QPushButton>("btn_save"), Qt::LeftButton);
    QCOMPARE(h.dialogs.messages, std::vector<std::string>{"Kein Trennzeichen"});
}

// Sends a drag of `urls` onto `target` and drops it there; true when the drag was accepted.
bool dropOn(QWidget& target, const QList<QUrl>& urls) {
    QMimeData data;
    data.setUrls(urls);
    const QPoint at = target.rect().center();
    // As in a real drag, the drop is sent only if the target accepted the enter event.
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&target, &enter);
    if (!enter.isAccepted()) return false;
    QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&target, &drop);
    return drop.isAccepted();
}

void Fenster1Test::aDroppedFileIsChosenAndRead() {
    Harness h;
    QVERIFY(h.showActive());
    const auto file = h.folder / "gezogen.csv";
    writeFile(file, kAdressen);
    // A dropped file is read without the open dialog, and its name shows like that of a chosen
    // file.
    QVERIFY(dropOn(h.window, {QUrl::fromLocalFile(QString::fromStdString(file.string()))}));
    QTRY_COMPARE(h.preview().rowCount(), 4);
    QCOMPARE(h.control<QLabel>("StaticText3")->text(), u8("gezogen.csv"));
    QCOMPARE(h.dialogs.openRequests, 0);

    // On a field it is a file too, not text; a folder gets the message the dialog's gets.
    QVERIFY(dropOn(*h.control<QLineEdit>("ed_name"),
                   {QUrl::fromLocalFile(QString::fromStdString(h.folder.string()))}));
    // Dropping a folder on a field gives one message and leaves the field's text as it was.
    QTRY_COMPARE(h.dialogs.messages.size(), 1u);
    QCOMPARE(h.dialogs.messages.back(),
             "Datei " + h.folder.string() +
                 " ist keine gewöhnliche Datei und kann nicht eingelesen werden");
    QCOMPARE(h.control<QLineEdit>("ed_name")->text(), QString());
    // What is no local file is not taken.
    QVERIFY(!dropOn(h.window, {QUrl(u8("https://example.org/a.csv"))}));
}

void Fenster1Test::sizeAndPlaceAreKeptBetweenRuns() {
    QTemporaryDir dir;
    // The settings file lies outside any Harness, so windows created one after another can share
    // it.
    const std::filesystem::path settingsFile = dir.path().toStdString() + "/einstellungen";
    QSize kept;
    {
        // The first window lives in an inner block, so it is destroyed before the second one reads
        // the file.
        ScriptedDialogs dialogs;
        Fenster1 window(dialogs, new Menue, settingsFile);
        window.session().windowOpened();
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // Resize, wait until the new size applies, then quit, which saves the size.
        window.resize(1000, 700);
        QTRY_COMPARE(window.size(), QSize(1000, 700));
        kept = window.size();
        window.session().quit();
    }
    // The saved window line ends with the width and height.
    QVERIFY2(readFile(settingsFile).find(",1000,700\n") != std::string::npos,
             readFile(settingsFile).c_str());
    ScriptedDialogs dialogs;
    Fenster1 window(dialogs, new Menue, settingsFile);
    window.session().windowOpened();
    // A new window restores that size in windowOpened.
    QCOMPARE(window.size(), kept);
    // A size below the smallest the controls allow is taken as the smallest.
    writeFile(settingsFile, withoutWindowPlace(readFile(settingsFile)) + "Fenster:0,0,10,10\n");
    Fenster1 small(dialogs, new Menue, settingsFile);
    small.session().windowOpened();
    QVERIFY(small.width() >= small.minimumSizeHint().width());
}

// QTEST_MAIN builds the QApplication the widgets need and runs each private slot as a test, with
// its data function first.
QTEST_MAIN(Fenster1Test)
#include "fenster1_test.moc"
