// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "settings/import_settings.h"
#include "text/decoder.h"

namespace rezizeza {

// One setting as the settings file, the converter and the window know it. A new setting is one
// more row; every list of settings is read from the rows.
struct SettingField {
    const char* key;  // "Key:" of its line in the settings file
    // Exactly one of these two is set: a text kept as typed, or the index of a popup item.
    std::string ImportSettings::*text;
    std::int64_t ImportSettings::*choice;
    std::span<const std::string_view> items;  // the popup's items, for a choice
    const char* option;                       // the converter's option; null for none
    const char* optionValue;                  // what the option takes, as its help names it
    const char* optionHelp;  // the option's help; null for a client field (one line for all)
    const char* control;     // the window's control
    const char* columnName;  // a client field's name in the column check; null for the rest
    const char* accessibleName;
    const char* accessibleDescription;
};

// The settings in the order of the settings file's lines, which is also the window's tab order.
// The client fields come first, in the order their column numbers are checked.
enum class Setting {
    Name,
    Vorname,
    Kontonummer,
    BLZ,
    Strasse,
    Ort,
    Kommentar,
    Verwendungszweck,
    Separator,
    Ignore,
    Startpos,
    Breite,
    Encoding
};
inline constexpr std::size_t kClientFieldCount = 8;

// One row per Setting, in its order.
inline constexpr std::array<SettingField, 13> kSettingFields{{
    {"Name:",
     &ImportSettings::ed_name,
     nullptr,
     {},
     "--name",
     "N",
     nullptr,
     "ed_name",
     "Name",
     "Spaltennummer für Name",
     "Nummer der Spalte, die den Namen enthält"},
    {"Vorname:",
     &ImportSettings::ed_vorname,
     nullptr,
     {},
     "--vorname",
     "N",
     nullptr,
     "ed_vorname",
     "Vorname",
     "Spaltennummer für Vorname",
     "Nummer der Spalte, die den Vornamen enthält"},
    {"Kontonummer:",
     &ImportSettings::ed_kontonummer,
     nullptr,
     {},
     "--kontonummer",
     "N",
     nullptr,
     "ed_kontonummer",
     "Kontonummer",
     "Spaltennummer für Kontonummer",
     "Nummer der Spalte, die die Kontonummer enthält"},
    {"BLZ:",
     &ImportSettings::ed_blz,
     nullptr,
     {},
     "--blz",
     "N",
     nullptr,
     "ed_blz",
     "BLZ",
     "Spaltennummer für BLZ",
     "Nummer der Spalte, die die Bankleitzahl enthält"},
    {"Strasse:",
     &ImportSettings::ed_strasse,
     nullptr,
     {},
     "--strasse",
     "N",
     nullptr,
     "ed_strasse",
     "Strasse",
     "Spaltennummer für Straße",
     "Nummer der Spalte, die die Straße enthält"},
    {"Ort:",
     &ImportSettings::ed_ort,
     nullptr,
     {},
     "--ort",
     "N",
     nullptr,
     "ed_ort",
     "Ort",
     "Spaltennummer für Ort",
     "Nummer der Spalte, die den Ort enthält"},
    {"Kommentar:",
     &ImportSettings::ed_kommentar,
     nullptr,
     {},
     "--kommentar",
     "N",
     nullptr,
     "ed_kommentar",
     "Kommentar",
     "Spaltennummer für Kommentar",
     "Nummer der Spalte, die den Kommentar enthält"},
    {"Verwendungszweck:",
     &ImportSettings::ed_verwendungszweck,
     nullptr,
     {},
     "--verwendungszweck",
     "N",
     nullptr,
     "ed_verwendungszweck",
     "Verwendungszweck",
     "Spaltennummer für Verwendungszweck",
     "Nummer der Spalte, die den Verwendungszweck enthält"},
    {"Separator:",
     &ImportSettings::ed_separator,
     nullptr,
     {},
     "--separator",
     "TEXT",
     "Trennzeichen (\\t für Tab)",
     "ed_separator",
     nullptr,
     "Trennzeichen",
     "Zeichen zwischen den Spalten der Adressdatei, \\t für Tab"},
    {"Ignore:",
     &ImportSettings::ed_ignore,
     nullptr,
     {},
     nullptr,
     nullptr,
     nullptr,
     "ed_ignore",
     nullptr,
     "Ignorieren",
     "Text, der beim Importieren ignoriert werden soll"},
    {"Startpos:",
     &ImportSettings::ed_startpos,
     nullptr,
     {},
     "--startpos",
     "TEXT",
     "Datenanfang: die letzte Zeile mit diesem Text ist die Kopfzeile",
     "ed_startpos",
     nullptr,
     "Datenanfang",
     "Text der Zeile, ab der die Daten beginnen"},
    {"Breite:",
     &ImportSettings::ed_breite,
     nullptr,
     {},
     nullptr,
     nullptr,
     nullptr,
     "ed_breite",
     nullptr,
     "Spaltenbreite",
     "Breite jeder Spalte der Vorschau in Pixeln"},
    {"Encoding:", nullptr, &ImportSettings::pop_Encoding, kEncodingItems, "--encoding", "KODIERUNG",
     "ISOLatin1, MacRoman, UTF-8, UTF-16, DOSLatin1, WindowsANSI\noder deren Nummer 0 bis 5",
     "pop_Encoding", nullptr, "Encoding der Adressdatei",
     "Zeichenkodierung, in der die Adressdatei vorliegt"},
}};

constexpr const SettingField& settingOf(Setting setting) {
    return kSettingFields[static_cast<std::size_t>(setting)];
}

inline std::span<const SettingField, kClientFieldCount> clientFields() {
    return std::span(kSettingFields).first<kClientFieldCount>();
}
static_assert(settingOf(Setting::Verwendungszweck).columnName &&
              !settingOf(Setting::Separator).columnName);
static_assert(settingOf(Setting::Encoding).choice == &ImportSettings::pop_Encoding);

}  // namespace rezizeza
