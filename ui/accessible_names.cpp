// SPDX-License-Identifier: GPL-3.0-or-later
#include "accessible_names.h"

#include <QWidget>

namespace rezizeza::ui {
namespace {

struct AccessibleName {
    const char* control;
    const char* name;
    const char* description;
};

constexpr AccessibleName kNames[] = {
    {"ed_name", "Spaltennummer für Name", "Nummer der Spalte, die den Namen enthält"},
    {"ed_vorname", "Spaltennummer für Vorname", "Nummer der Spalte, die den Vornamen enthält"},
    {"ed_kontonummer", "Spaltennummer für Kontonummer",
     "Nummer der Spalte, die die Kontonummer enthält"},
    {"ed_blz", "Spaltennummer für BLZ", "Nummer der Spalte, die die Bankleitzahl enthält"},
    {"ed_strasse", "Spaltennummer für Straße", "Nummer der Spalte, die die Straße enthält"},
    {"ed_ort", "Spaltennummer für Ort", "Nummer der Spalte, die den Ort enthält"},
    {"ed_kommentar", "Spaltennummer für Kommentar", "Nummer der Spalte, die den Kommentar enthält"},
    {"ed_verwendungszweck", "Spaltennummer für Verwendungszweck",
     "Nummer der Spalte, die den Verwendungszweck enthält"},
    {"ed_separator", "Trennzeichen", "Zeichen zwischen den Spalten der Adressdatei, \\t für Tab"},
    {"ed_startpos", "Datenanfang", "Text der Zeile, ab der die Daten beginnen"},
    {"ed_ignore", "Ignorieren", "Text, der beim Importieren ignoriert werden soll"},
    {"ed_breite", "Spaltenbreite", "Breite jeder Spalte der Vorschau in Pixeln"},
    {"pop_Encoding", "Encoding der Adressdatei",
     "Zeichenkodierung, in der die Adressdatei vorliegt"},
    {"pop_preset", "Importvoreinstellung", "Einstellungen für bekannte Exportformate"},
    {"Listbox1", "Vorschau der Adressdatei",
     "Jede Zeile der Datei, in nummerierte Spalten geteilt"},
};

}  // namespace

void nameControlsForScreenReaders(QWidget& controls) {
    for (const AccessibleName& entry : kNames) {
        auto* control = controls.findChild<QWidget*>(QString::fromUtf8(entry.control),
                                                     Qt::FindDirectChildrenOnly);
        if (!control) continue;
        control->setAccessibleName(QString::fromUtf8(entry.name));
        control->setAccessibleDescription(QString::fromUtf8(entry.description));
    }
}

}  // namespace rezizeza::ui
