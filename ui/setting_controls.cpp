// SPDX-License-Identifier: GPL-3.0-or-later
#include "setting_controls.h"

#include <array>

namespace rezizeza::ui {
namespace {

// Indexed by each Setting's numeric value, which the lookups below rely on. A row that gives only
// four fields leaves columnTitle null, so only the column-number settings get a title for a
// preview heading's menu. More rows than kSettingCount fail to compile; fewer leave trailing rows
// holding the zero setting, which the check below rejects.
constexpr std::array<SettingControl, kSettingCount> kControls{{
    {Setting::Name, "ed_name", "Spaltennummer für Name", "Nummer der Spalte, die den Namen enthält",
     "Name"},
    {Setting::Vorname, "ed_vorname", "Spaltennummer für Vorname",
     "Nummer der Spalte, die den Vornamen enthält", "Vorname"},
    {Setting::Kontonummer, "ed_kontonummer", "Spaltennummer für Kontonummer",
     "Nummer der Spalte, die die Kontonummer enthält", "Kontonummer"},
    {Setting::BLZ, "ed_blz", "Spaltennummer für BLZ",
     "Nummer der Spalte, die die Bankleitzahl enthält", "BLZ"},
    {Setting::Strasse, "ed_strasse", "Spaltennummer für Straße",
     "Nummer der Spalte, die die Straße enthält", "Straße"},
    {Setting::Ort, "ed_ort", "Spaltennummer für Ort", "Nummer der Spalte, die den Ort enthält",
     "Ort"},
    {Setting::Kommentar, "ed_kommentar", "Spaltennummer für Kommentar",
     "Nummer der Spalte, die den Kommentar enthält", "Kommentar"},
    {Setting::Verwendungszweck, "ed_verwendungszweck", "Spaltennummer für Verwendungszweck",
     "Nummer der Spalte, die den Verwendungszweck enthält", "Verwendungszweck"},
    {Setting::Separator, "ed_separator", "Trennzeichen",
     "Zeichen zwischen den Spalten der Adressdatei, \\t für Tab"},
    {Setting::Ignore, "ed_ignore", "Ignorieren",
     "Text, der beim Importieren ignoriert werden soll"},
    {Setting::Startpos, "ed_startpos", "Datenanfang", "Text der Zeile, ab der die Daten beginnen"},
    {Setting::Breite, "ed_breite", "Spaltenbreite", "Breite jeder Spalte der Vorschau in Pixeln"},
    {Setting::Encoding, "pop_Encoding", "Encoding der Adressdatei",
     "Zeichenkodierung, in der die Adressdatei vorliegt"},
    {Setting::Iban, "chk_iban", "IBAN zerlegen",
     "Eine deutsche IBAN in der Kontonummer-Spalte ergibt Kontonummer und BLZ"},
    {Setting::Csv, "chk_csv", "Anführungszeichen beachten (CSV)",
     "Felder in Anführungszeichen dürfen Trennzeichen und Zeilenumbrüche enthalten"},
    {Setting::Bereinigen, "chk_bereinigen", "Empfängerliste bereinigen",
     "Empfänger ohne Name oder Konto, mit ungültiger Kontonummer und doppelte Empfänger "
     "auslassen"},
    {Setting::Zahlername, "ed_zahlername", "Spaltennummer für Zahler",
     "Nummer der Spalte mit dem Namen des Zahlers, der bei Eingängen der Empfänger ist", "Zahler"},
    {Setting::Betrag, "ed_betrag", "Spaltennummer für Betrag",
     "Nummer der Spalte mit dem Betrag; ein Minus bedeutet Ausgang", "Betrag"},
    {Setting::ErsteZeileDaten, "chk_erste_zeile", "Erste Zeile enthält Daten",
     "Die Datei hat keine Kopfzeile: auch der erste Datensatz wird geschrieben"},
    // The window's place and size: the window sets it itself whenever it moves.
    {Setting::Fenster, nullptr, nullptr, nullptr},
}};

// True only when row i holds the setting whose value is i; for example, the Separator row must sit
// at index static_cast<std::size_t>(Setting::Separator). Reordering, dropping or duplicating a row
// stops the build, instead of letting a lookup return another setting's strings.
constexpr bool rowsFollowTheirSettings() {
    for (std::size_t i = 0; i < kControls.size(); ++i) {
        if (kControls[i].setting != static_cast<Setting>(i)) return false;
    }
    return true;
}
static_assert(rowsFollowTheirSettings());

}  // namespace

// The span views the static table, so callers may keep it for the whole run.
std::span<const SettingControl> settingControls() { return kControls; }

// Indexes the table with no bounds check, so setting must be an enumerator below kSettingCount.
// Yields null for Fenster, whose row has no name.
const char* accessibleNameOf(Setting setting) {
    return kControls[static_cast<std::size_t>(setting)].accessibleName;
}

// Same lookup as above. A null result tells the caller that the window has no control for this
// setting, as with Fenster.
const char* controlOf(Setting setting) {
    return kControls[static_cast<std::size_t>(setting)].control;
}

}  // namespace rezizeza::ui
