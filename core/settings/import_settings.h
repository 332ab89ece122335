// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace rezizeza {

// The separator of a new settings record, and of a settings file that leaves it empty.
inline constexpr std::string_view kStandardTrennzeichen = ";";

// Everything the user sets, stored exactly as typed (UTF-8); converted where it is used.
struct ImportSettings {
    std::string ed_name;
    std::string ed_vorname;
    std::string ed_kontonummer;
    std::string ed_blz;
    std::string ed_strasse;
    std::string ed_ort;
    std::string ed_kommentar;
    std::string ed_verwendungszweck;
    std::string ed_separator = std::string(kStandardTrennzeichen);
    std::string ed_startpos;
    std::string ed_ignore;
    std::string ed_breite;
    std::int64_t pop_Encoding = 0;
    std::int64_t pop_preset = 0;
    bool ibanZerlegen = false;  // German IBANs in the Kontonummer column give Kontonummer and BLZ
    bool csv = false;           // quoted fields may hold the separator and line breaks
    bool bereinigen = false;    // records checked, cleaned and left out when unsound or repeated
    std::string ed_zahlername;  // column of the payer's name, the recipient of an incoming payment
    std::string ed_betrag;      // column of the amount, whose sign tells incoming from outgoing
    bool ersteZeileDaten = false;  // the file has no header line: the first record is written too
    std::string fenster;  // the main window's "x,y,Breite,Höhe"; empty before its first run

    bool operator==(const ImportSettings&) const = default;
};

// Leading decimal number of a text, cut toward zero; 0 when the text does not begin with one.
// Leading blanks and a plus sign are accepted; values beyond 64 bits saturate.
std::int64_t spaltennummer(std::string_view text);

// Every setting is a single line: true when a value holds a line end (CR or LF).
bool holdsLineEnd(std::string_view value);

// The value with its line ends (CR, LF) removed; a pasted line end is never meant as part of a
// single-line field.
std::string withoutLineEnds(std::string_view value);

// How the Tab character is typed as a separator: the two characters \t.
inline constexpr std::string_view kTabGetippt = "\\t";
// The separator as typed, except that kTabGetippt stands for the Tab character.
std::string trennzeichenAus(std::string_view text);
// How a separator is typed: the inverse of trennzeichenAus.
std::string trennzeichenText(std::string_view separator);

// Pixels of every preview column: the setting when it is a plain number from 1 to 10000
// (blanks around it allowed, a fraction rounded), else kStandardSpaltenbreite.
int spaltenbreiteAus(std::string_view ed_breite);

}  // namespace rezizeza
