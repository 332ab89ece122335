// SPDX-License-Identifier: GPL-3.0-or-later
#include "heading_menu.h"

#include <QMenu>

#include "setting_controls.h"

namespace rezizeza::ui {

QMenu* makeHeadingMenu(int column, const ImportSettings& settings, const SetColumnText& setText,
                       QWidget* parent) {
    auto* menu = new QMenu(parent);
    // The caller never deletes the menu. Its actions and the lambdas below, with their copies of
    // setText, live as long as the open menu.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->setObjectName(QStringLiteral("spaltenMenue"));
    menu->setAccessibleName(QStringLiteral("Spalte %1 liefert").arg(column));
    std::vector<Setting> feeding;
    // Flips only once, so the one separator goes in before the first listed field whose id is at
    // or past kClientFieldCount.
    bool clientFieldsDone = false;
    for (const SettingField& field : kSettingFields) {
        if (!field.columnName) continue;
        // The optional columns after the client fields, set apart.
        if (!clientFieldsDone && static_cast<std::size_t>(field.id) >= kClientFieldCount) {
            menu->addSeparator();
            clientFieldsDone = true;
        }
        // The number a save reads from the field, whatever else the field holds.
        const bool feeds = spaltennummer(settings.*field.text) == column;
        if (feeds) feeding.push_back(field.id);
        const SettingControl& control = settingControls()[static_cast<std::size_t>(field.id)];
        QAction* choice = menu->addAction(QString::fromUtf8(control.columnTitle));
        choice->setCheckable(true);
        choice->setChecked(feeds);
        // setText is captured by value because the menu outlives this call; choosing a field in
        // the menu of column 3 sets that field's text to "3".
        QObject::connect(choice, &QAction::triggered, menu, [setText, id = field.id, column] {
            setText(id, QString::number(column));
        });
    }
    menu->addSeparator();
    QAction* none = menu->addAction(QStringLiteral("Keinem Feld"));
    none->setCheckable(true);
    none->setChecked(feeding.empty());
    // The list is taken when the menu is built: if column 3 fed Name and Ort then, both are
    // emptied, and no other field is touched.
    QObject::connect(none, &QAction::triggered, menu, [setText, feeding] {
        for (const Setting id : feeding) setText(id, QString());
    });
    return menu;
}

}  // namespace rezizeza::ui
