// SPDX-License-Identifier: GPL-3.0-or-later
#include "menue.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMenu>

namespace rezizeza::ui {
namespace {

// qobject_cast yields null when nothing has focus or the focused widget is not a QLineEdit, so
// every editing item then does nothing.
QLineEdit* focusedLineEdit() { return qobject_cast<QLineEdit*>(QApplication::focusWidget()); }

QAction* addItem(QMenu* menu, const QString& name, const QString& title, QKeySequence shortcut,
                 QAction::MenuRole role = QAction::NoRole) {
    QAction* action = menu->addAction(title);
    action->setObjectName(name);
    action->setShortcut(shortcut);
    // Only the quit and About items belong in the application menu of macOS.
    action->setMenuRole(role);
    return action;
}

// An editing item acting on the focused text field, if any.
template <typename Edit>
void addEditItem(QMenu* menu, const QString& name, const QString& title, QKeySequence shortcut,
                 Edit edit) {
    QAction* action = addItem(menu, name, title, shortcut);
    // The field is looked up when the item fires, not when it is built, so each command acts on
    // whichever field holds focus at that moment. The action is the connection's context, so the
    // connection goes away with it.
    QObject::connect(action, &QAction::triggered, action, [edit] {
        if (QLineEdit* field = focusedLineEdit()) edit(*field);
    });
}

}  // namespace

// Items without a title carry no command and would only show as empty entries: they are left
// out.
Menue::Menue(QWidget* parent) : QMenuBar(parent) {
    setObjectName(QStringLiteral("Menue"));
    Untitled1();
    Untitled2();
}

// findChild searches the bar's menus as well, so items are found by the object names given in
// addItem; an unknown name yields null.
QAction* Menue::item(const QString& name) const { return findChild<QAction*>(name); }

void Menue::Untitled1() {
    QMenu* ablage = addMenu(QStringLiteral("Ablage"));
    ablage->setObjectName(QStringLiteral("UntitledMenu2"));
    addItem(ablage, QStringLiteral("AblageÖffnen"), QStringLiteral("Öffnen"),
            QKeySequence(Qt::CTRL | Qt::Key_O));
    addItem(ablage, QStringLiteral("FileQuit"), QStringLiteral("Beenden"),
            QKeySequence(Qt::CTRL | Qt::Key_Q), QAction::QuitRole);
    addItem(ablage, QStringLiteral("AboutMenue"), QStringLiteral("Über Brelvan CSV-Import"), {},
            QAction::AboutRole);
}

void Menue::Untitled2() {
    QMenu* bearbeiten = addMenu(QStringLiteral("Bearbeiten"));
    bearbeiten->setObjectName(QStringLiteral("UntitledMenu0"));
    addEditItem(bearbeiten, QStringLiteral("EditUndo"), QStringLiteral("Undo"),
                QKeySequence(Qt::CTRL | Qt::Key_Z), [](QLineEdit& f) { f.undo(); });
    // The separator gets an object name too, like every item of the menu.
    bearbeiten->addSeparator()->setObjectName(QStringLiteral("UntitledMenu1"));
    addEditItem(bearbeiten, QStringLiteral("EditCut"), QStringLiteral("Ausschneiden"),
                QKeySequence(Qt::CTRL | Qt::Key_X), [](QLineEdit& f) { f.cut(); });
    addEditItem(bearbeiten, QStringLiteral("EditCopy"), QStringLiteral("Kopieren"),
                QKeySequence(Qt::CTRL | Qt::Key_C), [](QLineEdit& f) { f.copy(); });
    addEditItem(bearbeiten, QStringLiteral("EditPaste"), QStringLiteral("Einfügen"),
                QKeySequence(Qt::CTRL | Qt::Key_V), [](QLineEdit& f) { f.paste(); });
    addEditItem(bearbeiten, QStringLiteral("EditClear"), QStringLiteral("Löschen"), {},
                [](QLineEdit& f) { f.del(); });
    // Enabled states are refreshed only here, as the menu opens; between openings each item keeps
    // the state it was last given.
    connect(bearbeiten, &QMenu::aboutToShow, this, &Menue::updateEditItems);
}

// As the toolkit's own editing commands do: an item is enabled when it would change something.
void Menue::updateEditItems() {
    const QLineEdit* field = focusedLineEdit();
    const bool selection = field && field->hasSelectedText();
    // Paste also needs text on the clipboard, so it stays off with an empty clipboard even when a
    // field has focus.
    const bool clipboardText = !QApplication::clipboard()->text().isEmpty();
    // The results of item are used unchecked, so these five names must match those given in
    // Untitled2.
    item(QStringLiteral("EditUndo"))->setEnabled(field && field->isUndoAvailable());
    item(QStringLiteral("EditCut"))->setEnabled(selection);
    item(QStringLiteral("EditCopy"))->setEnabled(selection);
    item(QStringLiteral("EditPaste"))->setEnabled(field && clipboardText);
    item(QStringLiteral("EditClear"))->setEnabled(selection);
}

}  // namespace rezizeza::ui
