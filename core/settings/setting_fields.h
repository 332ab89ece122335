// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "settings/import_settings.h"
#include "text/decoder.h"

namespace rezizeza {

// The settings in the order of the settings file's lines, which is also the window's tab order.
// The client fields come first, in the order their column numbers are checked. The converter's
// options and the window's controls name their setting by this id.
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
    Csv,
    Bereinigen,
    Zahlername,
    Betrag,
    ErsteZeileDaten,
    Fenster
};
inline constexpr std::size_t kClientFieldCount = 8;
inline constexpr std::size_t kSettingCount = 20;

// One setting as the settings file and the conversion know it. A new setting is one more row;
// every list of settings is read from the rows.
struct SettingField {
    Setting id;
    const char* key = nullptr;  // "Key:" of its line in the settings file
    // Exactly one of these is set: a text kept as typed, the index of a popup item, or a switch.
    std::string ImportSettings::*text = nullptr;
    std::int64_t ImportSettings::*choice = nullptr;
    bool ImportSettings::*flag = nullptr;
    std::span<const std::string_view> items = {};  // the popup's items, for a choice
    const char* columnName = nullptr;              // a column setting's name in the column check
};

// One row per Setting, in its order.
inline constexpr std::array<SettingField, kSettingCount> kSettingFields{{
    {Setting::Name, "Name:", &ImportSettings::ed_name, {}, {}, {}, "Name"},
    {Setting::Vorname, "Vorname:", &ImportSettings::ed_vorname, {}, {}, {}, "Vorname"},
    {Setting::Kontonummer,
     "Kontonummer:",
     &ImportSettings::ed_kontonummer,
     {},
     {},
     {},
     "Kontonummer"},
    {Setting::BLZ, "BLZ:", &ImportSettings::ed_blz, {}, {}, {}, "BLZ"},
    {Setting::Strasse, "Strasse:", &ImportSettings::ed_strasse, {}, {}, {}, "Strasse"},
    {Setting::Ort, "Ort:", &ImportSettings::ed_ort, {}, {}, {}, "Ort"},
    {Setting::Kommentar, "Kommentar:", &ImportSettings::ed_kommentar, {}, {}, {}, "Kommentar"},
    {Setting::Verwendungszweck,
     "Verwendungszweck:",
     &ImportSettings::ed_verwendungszweck,
     {},
     {},
     {},
     "Verwendungszweck"},
    {Setting::Separator, "Separator:", &ImportSettings::ed_separator},
    {Setting::Ignore, "Ignore:", &ImportSettings::ed_ignore},
    {Setting::Startpos, "Startpos:", &ImportSettings::ed_startpos},
    {Setting::Breite, "Breite:", &ImportSettings::ed_breite},
    {Setting::Encoding, "Encoding:", {}, &ImportSettings::pop_Encoding, {}, kEncodingItems},
    {Setting::Iban, "IBAN:", {}, {}, &ImportSettings::ibanZerlegen},
    {Setting::Csv, "CSV:", {}, {}, &ImportSettings::csv},
    // After the document's settings: each new one a line of its own, so that an older file
    // still reads and an older program skips the keys it does not know.
    {Setting::Bereinigen, "Bereinigen:", {}, {}, &ImportSettings::bereinigen},
    {Setting::Zahlername, "Zahlername:", &ImportSettings::ed_zahlername, {}, {}, {}, "Zahlername"},
    {Setting::Betrag, "Betrag:", &ImportSettings::ed_betrag, {}, {}, {}, "Betrag"},
    {Setting::ErsteZeileDaten, "ErsteZeileDaten:", {}, {}, &ImportSettings::ersteZeileDaten},
    // The window's place and size, which it keeps between runs in the one file the program
    // keeps its state in; no control shows it.
    {Setting::Fenster, "Fenster:", &ImportSettings::fenster},
}};

constexpr const SettingField& settingOf(Setting setting) {
    return kSettingFields[static_cast<std::size_t>(setting)];
}

inline std::span<const SettingField, kClientFieldCount> clientFields() {
    return std::span(kSettingFields).first<kClientFieldCount>();
}

constexpr bool rowsFollowTheirIds() {
    for (std::size_t i = 0; i < kSettingFields.size(); ++i) {
        if (kSettingFields[i].id != static_cast<Setting>(i)) return false;
    }
    return true;
}
static_assert(rowsFollowTheirIds());
static_assert(settingOf(Setting::Verwendungszweck).columnName &&
              !settingOf(Setting::Separator).columnName);

}  // namespace rezizeza
