// SPDX-License-Identifier: GPL-3.0-or-later
#include "setting_options.h"

#include <array>
#include <optional>

namespace rezizeza::cli {
namespace {

// Off forms are this prefix plus an option's name without its leading "--": "--no-" and "csv" from
// "--csv" give "--no-csv".
constexpr std::string_view kOffPrefix = "--no-";

// In the order of the help text; settings without an option (Ignore, Breite, and Fenster, the
// window's place) are missing.
constexpr std::array<SettingOption, 17> kOptions{{
    {Setting::Name, "--name", "N"},
    {Setting::Vorname, "--vorname", "N"},
    {Setting::Kontonummer, "--kontonummer", "N"},
    {Setting::BLZ, "--blz", "N"},
    {Setting::Strasse, "--strasse", "N"},
    {Setting::Ort, "--ort", "N"},
    {Setting::Kommentar, "--kommentar", "N"},
    {Setting::Verwendungszweck, "--verwendungszweck", "N"},
    {Setting::Separator, "--separator", "TEXT", "Trennzeichen (\\t für Tab)"},
    {Setting::Startpos, "--startpos", "TEXT",
     "Datenanfang: die letzte Zeile mit diesem Text ist die Kopfzeile"},
    // The help of the encoding lists the encodings; see helpText().
    {Setting::Encoding, "--encoding", "KODIERUNG", ""},
    {Setting::Iban, "--iban", nullptr,
     "IBAN zerlegen: eine deutsche IBAN in der Kontonummer-Spalte\nergibt Kontonummer und BLZ"},
    {Setting::Csv, "--csv", nullptr,
     "Anführungszeichen beachten (CSV): Trennzeichen und\nZeilenumbrüche in Anführungszeichen "
     "gehören zum Feld"},
    {Setting::Bereinigen, "--clean", nullptr,
     "Empfängerliste bereinigen: Empfänger ohne Name oder Konto,\nmit ungültiger IBAN, "
     "Kontonummer oder BLZ und doppelte\nEmpfänger auslassen"},
    {Setting::Zahlername, "--zahlername", "N",
     "Spalte mit dem Namen des Zahlers: bei Eingängen (Betrag\nohne Minus) der Empfänger"},
    {Setting::Betrag, "--betrag", "N", "Spalte mit dem Betrag; ein Minus bedeutet Ausgang"},
    {Setting::ErsteZeileDaten, "--first-line-data", nullptr,
     "Erste Zeile enthält Daten: die Datei hat keine Kopfzeile,\nauch der erste Datensatz wird "
     "geschrieben"},
}};

}  // namespace

// The table is a constant with static storage, so the span stays valid for the whole program.
std::span<const SettingOption> settingOptions() { return kOptions; }

// Walks the table in help-text order, and the first entry that matches wins. The returned
// NamedSetting refers into the table, not to a copy.
std::optional<NamedSetting> settingOfOption(std::string_view name) {
    const bool off = name.starts_with(kOffPrefix);
    for (const SettingOption& option : kOptions) {
        const std::string_view on = option.option;
        if (name == on) return NamedSetting{option};
        // "--no-clean" for "--clean": the off form exists for switches only.
        if (off && !option.value && name.substr(kOffPrefix.size()) == on.substr(2)) {
            // For "--no-csv", off is set, Csv takes no value, and "csv" equals "--csv" past its
            // two dashes. The result is the same entry as for "--csv", with off true.
            return NamedSetting{option, true};
        }
    }
    // Reached for unknown names and for the off form of an option that takes a value: "--no-name"
    // finds nothing because --name takes N.
    return std::nullopt;
}

}  // namespace rezizeza::cli
