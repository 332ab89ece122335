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
    const char* key = nullptr;  // "Key:" of its line in the settings file
    // Exactly one of these is set: a text kept as typed, the index of a popup item, or a switch
    // (a check box; an option without a value).
    std::string ImportSettings::*text = nullptr;
    std::int64_t ImportSettings::*choice = nullptr;
    bool ImportSettings::*flag = nullptr;
    std::span<const std::string_view> items = {};  // the popup's items, for a choice
    const char* option = nullptr;                  // the converter's option; null for none
    const char* optionValue = nullptr;             // what the option takes, as its help names it
    const char* optionHelp = nullptr;  // null for a client field: one help line serves them all
    const char* control = nullptr;     // the window's control
    const char* columnName = nullptr;  // a client field's name in the column check
    const char* accessibleName = nullptr;
    const char* accessibleDescription = nullptr;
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
    Encoding,
    Iban,
    Csv
};
inline constexpr std::size_t kClientFieldCount = 8;

// One row per Setting, in its order.
inline constexpr std::array<SettingField, 15> kSettingFields{{
    {.key = "Name:",
     .text = &ImportSettings::ed_name,
     .option = "--name",
     .optionValue = "N",
     .control = "ed_name",
     .columnName = "Name",
     .accessibleName = "Spaltennummer für Name",
     .accessibleDescription = "Nummer der Spalte, die den Namen enthält"},
    {.key = "Vorname:",
     .text = &ImportSettings::ed_vorname,
     .option = "--vorname",
     .optionValue = "N",
     .control = "ed_vorname",
     .columnName = "Vorname",
     .accessibleName = "Spaltennummer für Vorname",
     .accessibleDescription = "Nummer der Spalte, die den Vornamen enthält"},
    {.key = "Kontonummer:",
     .text = &ImportSettings::ed_kontonummer,
     .option = "--kontonummer",
     .optionValue = "N",
     .control = "ed_kontonummer",
     .columnName = "Kontonummer",
     .accessibleName = "Spaltennummer für Kontonummer",
     .accessibleDescription = "Nummer der Spalte, die die Kontonummer enthält"},
    {.key = "BLZ:",
     .text = &ImportSettings::ed_blz,
     .option = "--blz",
     .optionValue = "N",
     .control = "ed_blz",
     .columnName = "BLZ",
     .accessibleName = "Spaltennummer für BLZ",
     .accessibleDescription = "Nummer der Spalte, die die Bankleitzahl enthält"},
    {.key = "Strasse:",
     .text = &ImportSettings::ed_strasse,
     .option = "--strasse",
     .optionValue = "N",
     .control = "ed_strasse",
     .columnName = "Strasse",
     .accessibleName = "Spaltennummer für Straße",
     .accessibleDescription = "Nummer der Spalte, die die Straße enthält"},
    {.key = "Ort:",
     .text = &ImportSettings::ed_ort,
     .option = "--ort",
     .optionValue = "N",
     .control = "ed_ort",
     .columnName = "Ort",
     .accessibleName = "Spaltennummer für Ort",
     .accessibleDescription = "Nummer der Spalte, die den Ort enthält"},
    {.key = "Kommentar:",
     .text = &ImportSettings::ed_kommentar,
     .option = "--kommentar",
     .optionValue = "N",
     .control = "ed_kommentar",
     .columnName = "Kommentar",
     .accessibleName = "Spaltennummer für Kommentar",
     .accessibleDescription = "Nummer der Spalte, die den Kommentar enthält"},
    {.key = "Verwendungszweck:",
     .text = &ImportSettings::ed_verwendungszweck,
     .option = "--verwendungszweck",
     .optionValue = "N",
     .control = "ed_verwendungszweck",
     .columnName = "Verwendungszweck",
     .accessibleName = "Spaltennummer für Verwendungszweck",
     .accessibleDescription = "Nummer der Spalte, die den Verwendungszweck enthält"},
    {.key = "Separator:",
     .text = &ImportSettings::ed_separator,
     .option = "--separator",
     .optionValue = "TEXT",
     .optionHelp = "Trennzeichen (\\t für Tab)",
     .control = "ed_separator",
     .accessibleName = "Trennzeichen",
     .accessibleDescription = "Zeichen zwischen den Spalten der Adressdatei, \\t für Tab"},
    {.key = "Ignore:",
     .text = &ImportSettings::ed_ignore,
     .control = "ed_ignore",
     .accessibleName = "Ignorieren",
     .accessibleDescription = "Text, der beim Importieren ignoriert werden soll"},
    {.key = "Startpos:",
     .text = &ImportSettings::ed_startpos,
     .option = "--startpos",
     .optionValue = "TEXT",
     .optionHelp = "Datenanfang: die letzte Zeile mit diesem Text ist die Kopfzeile",
     .control = "ed_startpos",
     .accessibleName = "Datenanfang",
     .accessibleDescription = "Text der Zeile, ab der die Daten beginnen"},
    {.key = "Breite:",
     .text = &ImportSettings::ed_breite,
     .control = "ed_breite",
     .accessibleName = "Spaltenbreite",
     .accessibleDescription = "Breite jeder Spalte der Vorschau in Pixeln"},
    {.key = "Encoding:",
     .choice = &ImportSettings::pop_Encoding,
     .items = kEncodingItems,
     .option = "--encoding",
     .optionValue = "KODIERUNG",
     .optionHelp =
         "ISOLatin1, MacRoman, UTF-8, UTF-16, DOSLatin1, WindowsANSI\noder deren Nummer 0 bis 5",
     .control = "pop_Encoding",
     .accessibleName = "Encoding der Adressdatei",
     .accessibleDescription = "Zeichenkodierung, in der die Adressdatei vorliegt"},
    {.key = "IBAN:",
     .flag = &ImportSettings::ibanZerlegen,
     .option = "--iban",
     .optionHelp = "IBAN zerlegen: eine deutsche IBAN in der Kontonummer-Spalte\n"
                   "ergibt Kontonummer und BLZ",
     .control = "chk_iban",
     .accessibleName = "IBAN zerlegen",
     .accessibleDescription =
         "Eine deutsche IBAN in der Kontonummer-Spalte ergibt Kontonummer und BLZ"},
    {.key = "CSV:",
     .flag = &ImportSettings::csv,
     .option = "--csv",
     .optionHelp = "Anführungszeichen beachten (CSV): Trennzeichen und\n"
                   "Zeilenumbrüche in Anführungszeichen gehören zum Feld",
     .control = "chk_csv",
     .accessibleName = "Anführungszeichen beachten (CSV)",
     .accessibleDescription =
         "Felder in Anführungszeichen dürfen Trennzeichen und Zeilenumbrüche enthalten"},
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
static_assert(settingOf(Setting::Csv).flag == &ImportSettings::csv);

}  // namespace rezizeza
