// SPDX-License-Identifier: GPL-3.0-or-later
#include "fenster1_design.h"

#include <array>

#include "anchored_canvas.h"
#include "setting_controls.h"

namespace rezizeza::ui {
namespace {

using anchor::kBottom;
using anchor::kLeft;
using anchor::kRight;
using anchor::kTop;
using K = ControlKind;

// The help text of StaticText5, drawn at size 9 and wrapped inside its 382 × 79 box at the top
// left. Its one explicit \n puts the saving step on a new line; everywhere else the label breaks
// the lines itself, so the wording can change without breaking it again by hand. It sends the user
// to the list below and to the column fields on the right, which match Listbox1 at y 243 and the
// fields from x 530, so moving those controls would make it wrong.
constexpr const char* kHilfetext =
    "Die Daten müssen im csv-Format (oder zumindest in einem reinen Texformat) vorliegen und "
    "diese Datei dann mit \"Datei auswählen\" ausgewählt werden. Danach erscheint in der Listbox "
    "unten der Inhalt der Datei. Da kann man ermitteln, in welcher Spalte welcher Datentyp ist "
    "und die Nummer der Spalte rechts eintragen. \n"
    "Danach die Datei als REZIZEZA.TAB speichern und in Brelvan über "
    "\"Ablage/Importieren/Empfängerliste\" importieren. Die Adressen erscheinen dann in den "
    "Vorlagen.";

// The hint shown in StaticText51, directly under the separator field: that field spans y 155 to
// 177, and the hint starts at 177. The doubled backslashes in the source put single backslashes on
// screen, so the user reads \t, the spelling the field takes for a tab. The single \n is a real
// line break that splits the hint over the two lines its 27-high box holds.
constexpr const char* kTrennzeichenHinweis = "\\t für Tab\nShift-alt-7 ergibt \\";

// Every control of the window in creation order, each with its name, kind, designed rectangle,
// anchors, text, size and tool tip. The count 47 is the 38 designed entries plus the 9 after them.
// An extra entry would not compile, but one too few would leave a trailing entry with a null name
// and text, so the count has to change with the list. Field entries take their names from
// controlOf and so follow the settings; the rest are fixed strings. Every rectangle lies inside
// 839 × 528. Listbox1, the only control anchored on all four sides, ends at 19 + 800 = 819 and 243
// + 203 = 446.
const std::array<ControlDesign, 47> kControls{{
    {"btn_quit",
     K::PushButton,
     {750, 488, 69, 20},
     kRight | kBottom,
     "Ende",
     12,
     "Beendet das Programm"},
    {"btn_save",
     K::PushButton,
     {558, 488, 171, 20},
     kRight | kBottom,
     "REZIZEZA.TAB speichern",
     12,
     "Damit werden die Buchungen an Brelvan übertragen und in die Kontenmappe importiert."},
    {"btn_datei",
     K::PushButton,
     {20, 145, 179, 20},
     0,
     "Adress-Datei auswählen",
     12,
     "Hiermit können Sie die zu importierende Datei auswählen."},
    {"StaticText1",
     K::Label,
     {20, 14, 405, 20},
     0,
     "Konvertierung von Adressdateien ins Rezizeza-Format von Brelvan",
     12,
     ""},
    {"StaticText3", K::Label, {178, 179, 253, 20}, 0, "", 12, ""},
    {"StaticText5", K::LabelWrapped, {19, 36, 382, 79}, 0, kHilfetext, 9, ""},
    {"Listbox1", K::ListBox, {19, 243, 800, 203}, kLeft | kTop | kRight | kBottom, "", 0, ""},
    {controlOf(Setting::Name), K::LineEdit, {530, 36, 68, 22}, kTop | kRight, "", 0, ""},
    {"Label1", K::LabelRight, {465, 36, 60, 20}, kTop | kRight, "Name:", 0, ""},
    {"StaticText11",
     K::Label,
     {476, 14, 353, 20},
     kTop | kRight,
     "Hier die Spaltennummern eintragen:",
     12,
     ""},
    {controlOf(Setting::Vorname), K::LineEdit, {530, 60, 68, 22}, kTop | kRight, "", 0, ""},
    {"Label2", K::LabelRight, {465, 61, 60, 20}, kTop | kRight, "Vorname:", 0, ""},
    {"Label3", K::LabelRight, {465, 108, 60, 20}, kTop | kRight, "BLZ:", 0, ""},
    {controlOf(Setting::BLZ), K::LineEdit, {530, 107, 68, 22}, kTop | kRight, "", 0, ""},
    {controlOf(Setting::Strasse), K::LineEdit, {741, 35, 68, 22}, kTop | kRight, "", 0, ""},
    {"Label5", K::LabelRight, {647, 37, 91, 20}, kTop | kRight, "Straße:", 0, ""},
    {controlOf(Setting::Ort), K::LineEdit, {741, 59, 68, 22}, kTop | kRight, "", 0, ""},
    {"Label7", K::LabelRight, {647, 61, 91, 20}, kTop | kRight, "Ort:", 0, ""},
    {"Label8", K::LabelRight, {647, 85, 91, 20}, kTop | kRight, "Kommentar:", 0, ""},
    {controlOf(Setting::Kommentar), K::LineEdit, {741, 83, 68, 22}, kTop | kRight, "", 0, ""},
    {controlOf(Setting::Verwendungszweck),
     K::LineEdit,
     {741, 107, 68, 22},
     kTop | kRight,
     "",
     0,
     ""},
    {"Label9", K::LabelRight, {598, 109, 140, 20}, kTop | kRight, "Verwendungszweck:", 0, ""},
    {controlOf(Setting::Separator),
     K::LineEdit,
     {741, 155, 68, 22},
     kTop | kRight,
     kStandardTrennzeichen.data(),
     0,
     ""},
    {"Label10", K::LabelRight, {647, 155, 91, 20}, kTop | kRight, "Trennzeichen:", 0, ""},
    {"StaticText51",
     K::LabelWrapped,
     {741, 177, 88, 27},
     kTop | kRight,
     kTrennzeichenHinweis,
     9,
     ""},
    {controlOf(Setting::Startpos), K::LineEdit, {249, 458, 59, 22}, kLeft | kBottom, "", 0, ""},
    {"Label11",
     K::Label,
     {161, 458, 90, 20},
     kLeft | kBottom,
     "Datenanfang:",
     0,
     "Hier kann man eine Zeichenkette angeben, ab der der Inhalt der Datei erst beachtet werden "
     "soll. Alle Zeichen vor dem Vorkommen dieser Zeichenkette werden ignoriert."},
    {controlOf(Setting::Ignore), K::LineEdit, {92, 458, 54, 22}, kLeft | kBottom, "", 0, ""},
    {"Label12",
     K::Label,
     {20, 458, 70, 20},
     kLeft | kBottom,
     "Ignorieren:",
     0,
     "Hier kann man einen Text eingeben, der beim Importieren ignoriert werden soll."},
    {controlOf(Setting::Breite), K::LineEdit, {413, 458, 52, 22}, kLeft | kBottom, "", 0, ""},
    {"Label13",
     K::Label,
     {324, 458, 90, 20},
     kLeft | kBottom,
     "Spaltenbreite:",
     0,
     "Hier kann man festlegen, wie breit jede Spalte nach dem Einladen angezeigt werden soll."},
    {"PushButton1",
     K::PushButton,
     {617, 209, 159, 20},
     kLeft | kTop,
     "Datei erneut einlesen",
     0,
     ""},
    {"StaticText21",
     K::Label,
     {337, 209, 68, 20},
     0,
     "Encoding:",
     12,
     "Hier kann festgelegt werden, in welchem Encoding die Importdatei vorliegt."},
    {controlOf(Setting::Encoding), K::Popup, {399, 208, 187, 20}, kLeft | kTop, "", 0, ""},
    {controlOf(Setting::Kontonummer), K::LineEdit, {530, 83, 68, 22}, kTop | kRight, "", 0, ""},
    {"Label14",
     K::LabelRight,
     {422, 84, 103, 20},
     kTop | kRight,
     "Kontonummer:",
     0,
     "Wenn es eine eigene Spalte für eine Soll-Buchung gibt, kann diese hier angegeben werden."},
    {"Label15",
     K::Label,
     {20, 487, 140, 20},
     kLeft | kBottom,
     "Importvoreinstellung:",
     0,
     "Hier lassen sich einige Einstellungen passend zu bestimmten Dateien passend vornehmen"},
    {"pop_preset", K::Popup, {158, 488, 187, 20}, kLeft | kBottom, "", 0, ""},
    // Added beside the design: the two switches under the column fields, which they belong to,
    // clear of the file name down to the smallest width, and recognition beside the file
    // button, whose file it looks at.
    {controlOf(Setting::Iban),
     K::CheckBox,
     {470, 157, 170, 20},
     kTop | kRight,
     "IBAN zerlegen",
     0,
     ""},
    {controlOf(Setting::Csv),
     K::CheckBox,
     {470, 179, 265, 20},
     kTop | kRight,
     "Anführungszeichen beachten (CSV)",
     0,
     ""},
    {"btn_erkennen", K::PushButton, {207, 145, 90, 20}, 0, "Erkennen", 12, ""},
    // The two optional columns that tell the other side of a payment, under the client fields,
    // and the switches of the clean list and of a file without a header line, beside the file.
    {"Label16", K::LabelRight, {422, 132, 103, 20}, kTop | kRight, "Zahler:", 0, ""},
    {controlOf(Setting::Zahlername), K::LineEdit, {530, 131, 68, 22}, kTop | kRight, "", 0, ""},
    {"Label17", K::LabelRight, {647, 133, 91, 20}, kTop | kRight, "Betrag:", 0, ""},
    {controlOf(Setting::Betrag), K::LineEdit, {741, 131, 68, 22}, kTop | kRight, "", 0, ""},
    {controlOf(Setting::Bereinigen),
     K::CheckBox,
     {20, 120, 195, 20},
     0,
     "Empfängerliste bereinigen",
     0,
     ""},
    {controlOf(Setting::ErsteZeileDaten),
     K::CheckBox,
     {220, 120, 205, 20},
     0,
     "Erste Zeile enthält Daten",
     0,
     ""},
}};

}  // namespace

// The span views the static array, so it stays valid for the whole run and always holds the 47
// entries in the array's order, the designed controls first; callers can keep it instead of
// copying the designs.
std::span<const ControlDesign> fenster1Controls() { return kControls; }

}  // namespace rezizeza::ui
