// SPDX-License-Identifier: GPL-3.0-or-later
#include "accessible_names.h"

#include <QWidget>

#include "setting_controls.h"

namespace rezizeza::ui {
namespace {

// Names one control by its object name, with the name and description a screen reader announces
// for it.
struct AccessibleName {
    const char* control;
    const char* name;
    const char* description;
};

// The controls that are no setting; the settings' names come with their fields.
constexpr AccessibleName kOtherNames[] = {
    {"pop_preset", "Importvoreinstellung", "Einstellungen für bekannte Exportformate"},
    {"Listbox1", "Vorschau der Adressdatei",
     "Jede Zeile der Datei, in nummerierte Spalten geteilt"},
    {"btn_erkennen", "Erkennen",
     "Encoding, Trennzeichen, Kopfzeile und Spalten aus der gewählten Datei bestimmen"},
};

// Only direct children of controls are searched; an entry whose control is absent is skipped
// without error.
void name(QWidget& controls, const AccessibleName& entry) {
    auto* control =
        controls.findChild<QWidget*>(QString::fromUtf8(entry.control), Qt::FindDirectChildrenOnly);
    if (!control) return;
    control->setAccessibleName(QString::fromUtf8(entry.name));
    control->setAccessibleDescription(QString::fromUtf8(entry.description));
}

}  // namespace

// Settings whose control is null have no field in the window and are skipped; the other controls
// are named after all the settings.
void nameControlsForScreenReaders(QWidget& controls) {
    for (const SettingControl& setting : settingControls()) {
        if (!setting.control) continue;
        name(controls, {setting.control, setting.accessibleName, setting.accessibleDescription});
    }
    // Uses the same lookup as the settings, so a later entry for the same control would overwrite
    // an earlier one.
    for (const AccessibleName& entry : kOtherNames) name(controls, entry);
}

}  // namespace rezizeza::ui
