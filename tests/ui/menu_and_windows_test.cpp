// SPDX-License-Identifier: GPL-3.0-or-later
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "about_window.h"
#include "bestaetigung.h"
#include "fenster1.h"
#include "menue.h"
#include "program.h"
#include "scripted_dialogs.h"
#include "ui_test_support.h"

using rezizeza::test::ScriptedDialogs;
using rezizeza::ui::About;
using rezizeza::ui::Bestaetigung;
using rezizeza::ui::Fenster1;
using rezizeza::ui::Menue;

namespace {

// One line per item: name, title ("-" for a separator), shortcut and menu role.
QStringList itemsOf(const QMenu& menu) {
    // Builds one "name|title|shortcut|role" string per action so that a whole menu can be checked
    // with a single QCOMPARE; a separator shows "-" instead of its text, and the role is printed
    // as its number.
    QStringList items;
    for (const QAction* action : menu.actions()) {
        items << action->objectName() % u8("|") %
                     (action->isSeparator() ? u8("-") : action->text()) % u8("|") %
                     action->shortcut().toString() % u8("|") % QString::number(action->menuRole());
    }
    return items;
}

// Produces the same format as itemsOf, so an expected line matches only when all four fields
// agree; an item with no role argument must have NoRole in the menu.
QString item(const char* name, const char* title, const char* shortcut,
             QAction::MenuRole role = QAction::NoRole) {
    return u8(name) % u8("|") % u8(title) % u8("|") % u8(shortcut) % u8("|") %
           QString::number(role);
}

// Only visible About windows are counted, so a window that has been closed but still exists as a
// top-level widget drops out of the result.
QList<About*> openAboutWindows() {
    QList<About*> open;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (auto* about = qobject_cast<About*>(window); about && about->isVisible()) {
            open << about;
        }
    }
    return open;
}

}  // namespace

// QTEST_MAIN runs the slots in the order they are declared, and all of them share one application
// and clipboard.
class MenuAndWindowsTest : public QObject {
    Q_OBJECT

  private slots:
    void menuBarShowsAblageThenBearbeiten();
    void editItemsActOnTheFocusedField();
    void aboutItemShowsOneWindowAtATime();
    void returnClosesTheAboutWindow();
    void confirmationWindowShowsItsLineAndClosesOnReturn();
};

void MenuAndWindowsTest::menuBarShowsAblageThenBearbeiten() {
    Menue menue;
    QStringList titles;
    for (const QAction* menu : menue.actions()) titles << menu->text();
    QCOMPARE(titles, QStringList({u8("Ablage"), u8("Bearbeiten")}));

    // The menu named UntitledMenu2 must hold the file items in this order, with Quit and About
    // carrying menu roles and About having no shortcut.
    QCOMPARE(itemsOf(*named<QMenu>(menue, "UntitledMenu2")),
             QStringList({item("AblageÖffnen", "Öffnen", "Ctrl+O"),
                          item("FileQuit", "Beenden", "Ctrl+Q", QAction::QuitRole),
                          item("AboutMenue", "Über Brelvan CSV-Import", "", QAction::AboutRole)}));
    // The separator appears under its own object name with TextHeuristicRole, the default role of
    // a QAction, and Clear is the only edit item without a shortcut.
    QCOMPARE(itemsOf(*named<QMenu>(menue, "UntitledMenu0")),
             QStringList(
                 {item("EditUndo", "Undo", "Ctrl+Z"),
                  item("UntitledMenu1", "-", "", QAction::TextHeuristicRole),
                  item("EditCut", "Ausschneiden", "Ctrl+X"), item("EditCopy", "Kopieren", "Ctrl+C"),
                  item("EditPaste", "Einfügen", "Ctrl+V"), item("EditClear", "Löschen", "")}));
}

void MenuAndWindowsTest::editItemsActOnTheFocusedField() {
    ScriptedDialogs dialogs;
    auto* menue = new Menue;
    Fenster1 window(dialogs, menue, std::nullopt);
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    auto* field = named<QLineEdit>(window, "ed_blz");
    field->setFocus();
    QTest::keyClicks(field, u8("12"));
    // This is a reference into the session settings, so each later comparison sees what the field
    // has written back after an edit command, not a copy taken here.
    const std::string& blz = window.session().settings().ed_blz;
    // Triggering an item directly acts like a menu click and leaves the keyboard focus on the
    // field.
    auto trigger = [&](const char* name) { menue->item(u8(name))->trigger(); };

    field->selectAll();
    trigger("EditCut");
    QCOMPARE(field->text(), QString());
    QCOMPARE(blz, std::string());
    QCOMPARE(QApplication::clipboard()->text(), u8("12"));
    trigger("EditPaste");
    // The clipboard still holds "12" from the cut, so pasting twice into the empty field gives
    // "1212".
    trigger("EditPaste");
    QCOMPARE(field->text(), u8("1212"));
    QCOMPARE(blz, std::string("1212"));
    // Undo takes back only the last paste, which leaves "12".
    trigger("EditUndo");
    QCOMPARE(blz, std::string("12"));
    field->selectAll();
    trigger("EditCopy");
    trigger("EditClear");
    QCOMPARE(field->text(), QString());
    QCOMPARE(blz, std::string());

    // The enabled state follows the field, as the toolkit's own editing commands do.
    auto* bearbeiten = named<QMenu>(*menue, "UntitledMenu0");
    // Emitting aboutToShow runs the enabled-state update without opening the menu. The field is
    // now empty, so nothing is selected and Cut is off, while Paste (the clipboard holds "12") and
    // Undo stay on.
    emit bearbeiten->aboutToShow();
    QVERIFY(!menue->item(u8("EditCut"))->isEnabled());
    QVERIFY(menue->item(u8("EditPaste"))->isEnabled());
    QVERIFY(menue->item(u8("EditUndo"))->isEnabled());
}

void MenuAndWindowsTest::aboutItemShowsOneWindowAtATime() {
    Menue menue;
    // The About item only acts once the application commands are bound to it, and a second trigger
    // must reuse the window that is already open rather than add another.
    rezizeza::ui::bindApplicationCommands(menue);
    QAction* about = menue.item(u8("AboutMenue"));
    about->trigger();
    about->trigger();
    QCOMPARE(openAboutWindows().size(), 1);

    About* window = openAboutWindows().constFirst();
    QCOMPARE(window->windowTitle(), u8("Über Brelvan CSV-Import"));
    QCOMPARE(window->size(), QSize(600, 349));
    QVERIFY(!window->isModal());
    QVERIFY(!(window->windowFlags() & Qt::WindowMaximizeButtonHint));
    auto* text = named<QLabel>(*window, "StaticText5");
    QCOMPARE(text->geometry(), QRect(20, 24, 560, 273));
    QVERIFY(text->wordWrap());
    QVERIFY(text->text().startsWith(u8("Bei vielen Programmen")));
    QVERIFY(text->text().contains(u8("importieren.\n\nDie Daten")));
    QVERIFY(text->text().contains(u8("klicken.\nWenn in Brelvan")));
    QVERIFY(text->text().endsWith(u8("erzeugt.\n\n\nVarnholt")));
    auto* ok = named<QPushButton>(*window, "PushButton1");
    QCOMPARE(ok->text(), u8("OK"));
    QCOMPARE(ok->geometry(), QRect(260, 309, 80, 20));

    // Closing ends the instance; the next request builds a fresh window.
    window->close();
    // QTRY_VERIFY waits, because the window may only disappear once the event loop has run.
    QTRY_VERIFY(openAboutWindows().isEmpty());
    about->trigger();
    QCOMPARE(openAboutWindows().size(), 1);
    // The window is closed here so that it does not count toward the single-window checks in the
    // next test.
    openAboutWindows().constFirst()->close();
}

void MenuAndWindowsTest::returnClosesTheAboutWindow() {
    About* about = About::showInstance();
    // The window must be active before the key press, or Return would go to some other window.
    QVERIFY(QTest::qWaitForWindowActive(about));
    QTest::keyClick(about, Qt::Key_Return);
    QTRY_VERIFY(openAboutWindows().isEmpty());
}

void MenuAndWindowsTest::confirmationWindowShowsItsLineAndClosesOnReturn() {
    Bestaetigung confirmation;
    QCOMPARE(confirmation.objectName(), u8("wBestaetigung"));
    QCOMPARE(confirmation.windowTitle(), u8("Bestätigung"));
    QCOMPARE(confirmation.size(), QSize(302, 133));
    QVERIFY(confirmation.isModal());
    auto* line = named<QLabel>(confirmation, "StaticText1");
    QCOMPARE(line->text(), u8("Script ausgeführt"));
    QVERIFY(line->alignment() & Qt::AlignHCenter);
    QCOMPARE(line->geometry(), QRect(60, 19, 182, 30));
    auto* ok = named<QPushButton>(confirmation, "pbOK");
    QCOMPARE(ok->text(), u8("OK"));
    QVERIFY(ok->isDefault());

    // exec() blocks in its own event loop. A zero-delay timer therefore fires inside that loop and
    // presses Return on the default button pbOK, which makes exec() return Accepted.
    QTimer::singleShot(0, &confirmation, [&] {
        QVERIFY(QTest::qWaitForWindowActive(&confirmation));
        QTest::keyClick(&confirmation, Qt::Key_Return);
    });
    QCOMPARE(confirmation.exec(), int(QDialog::Accepted));
}

QTEST_MAIN(MenuAndWindowsTest)
#include "menu_and_windows_test.moc"
