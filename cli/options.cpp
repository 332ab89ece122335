// SPDX-License-Identifier: GPL-3.0-or-later
#include "options.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace rezizeza::cli {
namespace {

constexpr std::array<std::string_view, 11> kFieldOptions = {
    "--name",      "--vorname",          "--kontonummer", "--blz",      "--strasse", "--ort",
    "--kommentar", "--verwendungszweck", "--separator",   "--startpos", "--encoding"};

}  // namespace

const char* const kHelpText =
    "Aufruf: rezizeza-convert [OPTIONEN] ADRESSDATEI [AUSGABEDATEI]\n"
    "\n"
    "Wandelt eine Adressdatei (CSV oder ähnlich) in die Empfängerliste REZIZEZA.TAB um.\n"
    "AUSGABEDATEI ist ohne Angabe REZIZEZA.TAB im aktuellen Ordner; eine vorhandene Datei\n"
    "wird erst ersetzt, wenn die neue vollständig geschrieben ist.\n"
    "\n"
    "Die Einstellungen kommen aus der Einstellungsdatei des Programmfensters\n"
    "(rezizeza-import.plist), dann aus der Voreinstellung, dann aus den Optionen:\n"
    "  --settings DATEI         diese Einstellungsdatei statt der eigenen lesen\n"
    "  --preset Profi-Cash      Voreinstellung für Profi-Cash-Dateien anwenden\n"
    "  --name N, --vorname N, --kontonummer N, --blz N,\n"
    "  --strasse N, --ort N, --kommentar N, --verwendungszweck N\n"
    "                           Spaltennummer des Feldes (ab 1; 0 = keine Spalte)\n"
    "  --separator TEXT         Trennzeichen (\\t für Tab)\n"
    "  --startpos TEXT          Datenanfang: die letzte Zeile mit diesem Text ist die Kopfzeile\n"
    "  --encoding KODIERUNG     ISOLatin1, MacRoman, UTF-8, UTF-16, DOSLatin1, WindowsANSI\n"
    "                           oder deren Nummer 0 bis 5\n"
    "  --help                   diese Hilfe anzeigen\n"
    "\n"
    "Rückgabewert: 0 wenn die Datei geschrieben wurde, 1 bei einem Fehler in den Daten\n"
    "oder Dateien, 2 bei falschem Aufruf.\n";

std::variant<Options, UsageError> parseOptions(const std::vector<std::string>& arguments) {
    Options options;
    std::vector<std::string> positional;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        std::string name = arguments[i];
        std::optional<std::string> value;
        if (name == "--") {
            positional.insert(positional.end(), arguments.begin() + static_cast<long>(i) + 1,
                              arguments.end());
            break;
        }
        if (name == "--help" || name == "-h") {
            options.help = true;
            continue;
        }
        if (!name.starts_with("--") || name.size() == 2) {
            if (name.size() > 1 && name[0] == '-') {
                return UsageError{"Unbekannte Option: " + name};
            }
            positional.push_back(name);
            continue;
        }
        if (const std::size_t eq = name.find('='); eq != std::string::npos) {
            value = name.substr(eq + 1);
            name.resize(eq);
        }
        const bool known =
            name == "--settings" || name == "--preset" ||
            std::find(kFieldOptions.begin(), kFieldOptions.end(), name) != kFieldOptions.end();
        if (!known) return UsageError{"Unbekannte Option: " + name};
        if (!value) {
            if (i + 1 >= arguments.size())
                return UsageError{"Option " + name + " braucht einen Wert"};
            value = arguments[++i];
        }
        if (name == "--settings") {
            options.settingsFile = *value;
        } else if (name == "--preset") {
            options.preset = *value;
        } else {
            options.fields.emplace_back(name, *value);
        }
    }
    if (options.help) return options;
    if (positional.empty()) return UsageError{"Keine Adressdatei angegeben"};
    if (positional.size() > 2) return UsageError{"Zu viele Dateien angegeben"};
    options.addressFile = positional[0];
    if (positional.size() == 2) options.outputFile = positional[1];
    return options;
}

}  // namespace rezizeza::cli
