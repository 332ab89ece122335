// SPDX-License-Identifier: GPL-3.0-or-later
#include "options.h"

#include <algorithm>
#include <span>
#include <string_view>

#include "setting_options.h"

namespace rezizeza::cli {
namespace {

// The head of the help; helpText adds the option list after it and ends with kExitStatusText.
constexpr const char* kUsageText =
    "Aufruf: rezizeza-convert [OPTIONEN] ADRESSDATEI [AUSGABEDATEI]\n"
    "\n"
    "Wandelt eine Adressdatei (CSV oder ähnlich) in die Empfängerliste REZIZEZA.TAB um.\n"
    "AUSGABEDATEI ist ohne Angabe REZIZEZA.TAB im aktuellen Ordner; eine vorhandene Datei\n"
    "wird erst ersetzt, wenn die neue vollständig geschrieben ist.\n"
    "\n"
    "Die Einstellungen kommen aus der Einstellungsdatei des Programmfensters\n"
    "(rezizeza-import.plist), dann aus der Erkennung, dann aus der Voreinstellung,\n"
    "dann aus den Optionen:\n"
    "  --settings DATEI         diese Einstellungsdatei statt der eigenen lesen\n"
    "  --auto                   Encoding, Trennzeichen, Datenanfang, Spalten und Schalter\n"
    "                           aus der Adressdatei erkennen (Bericht auf die\n"
    "                           Standardfehlerausgabe)\n"
    "  --preset Profi-Cash      Voreinstellung für Profi-Cash-Dateien anwenden\n";

// The last options and the exit statuses 0, 1 and 2, which are the kWritten, kFailed and kUsage
// values that rezizeza-convert returns.
constexpr const char* kExitStatusText =
    "  --dry-run                Probelauf: nichts speichern, die Empfänger als UTF-8-Text\n"
    "                           mit Tabs auf die Standardausgabe schreiben\n"
    "  --help                   diese Hilfe anzeigen\n"
    "\n"
    "Rückgabewert: 0 wenn die Datei geschrieben wurde (beim Probelauf: die Empfänger\n"
    "ausgegeben), 1 bei einem Fehler in den Daten oder Dateien, 2 bei falschem Aufruf.\n";

// Where the explanation of an option begins.
constexpr std::size_t kHelpColumn = 27;

// Indents every continued line to kHelpColumn so a multi-line explanation stays aligned; "a\nb"
// becomes "a\n", 27 spaces, "b\n".
void appendExplanation(std::string& help, std::string_view explanation) {
    for (const char c : explanation) {
        help += c;
        if (c == '\n') help.append(kHelpColumn, ' ');
    }
    help += '\n';
}

}  // namespace

namespace {

// The encodings by name, then by number: from the list the popup shows.
std::string encodingHelp() {
    std::string help;
    for (const std::string_view item : kEncodingItems) {
        help += (help.empty() ? "" : ", ") + std::string(item);
    }
    // The highest number is size - 1 because the numbers are the popup indices from 0, the same
    // numbers choiceNamed accepts.
    return help + "\noder deren Nummer 0 bis " + std::to_string(kEncodingItems.size() - 1);
}

// The off forms of the switches, as one more option of the help.
std::string offFormsHelp() {
    std::string forms;
    for (const SettingOption& option : settingOptions()) {
        // Options that take a value are skipped: only switches have an off form.
        if (option.value) continue;
        // Adding 2 skips the leading "--" of the option, so "--x" is listed as "--no-x".
        forms += (forms.empty() ? "  --no-" : ", --no-") + std::string(option.option + 2);
    }
    return forms;
}

}  // namespace

std::string helpText() {
    std::string help = kUsageText;
    const std::span<const SettingOption> options = settingOptions();
    // The client fields share one explanation, four options to a line.
    for (std::size_t i = 0; i < kClientFieldCount; ++i) {
        // The first kClientFieldCount options are the client fields; for six fields this gives one
        // line of four and one of two, with commas between all but the last.
        const SettingOption& option = options[i];
        help += i % 4 == 0 ? "  " : " ";
        help += std::string(option.option) + " " + option.value;
        if (i + 1 < kClientFieldCount) help += ',';
        if (i % 4 == 3 || i + 1 == kClientFieldCount) help += '\n';
    }
    help.append(kHelpColumn, ' ');
    help += "Spaltennummer des Feldes (ab 1; 0 = keine Spalte)\n";
    for (const SettingOption& option : options.subspan(kClientFieldCount)) {
        std::string usage = std::string("  ") + option.option;
        if (option.value) usage += std::string(" ") + option.value;
        // Pads to the help column, or adds a single space when the usage is already longer, so the
        // explanation never touches it.
        usage.resize(std::max(usage.size() + 1, kHelpColumn), ' ');
        help += usage;
        // The encoding option's explanation is built from the popup's items rather than taken from
        // its help text.
        appendExplanation(help, option.setting == Setting::Encoding ? encodingHelp() : option.help);
    }
    help += offFormsHelp() + '\n';
    help.append(kHelpColumn, ' ');
    appendExplanation(help,
                      "schaltet den Schalter aus; von zwei gegensätzlichen Schaltern\n"
                      "gilt der spätere");
    return help + kExitStatusText;
}

// Reads the arguments once; setting options are kept in command-line order, so when main applies
// them, a later option for the same setting wins.
std::variant<Options, UsageError> parseOptions(const std::vector<std::string>& arguments) {
    Options options;
    std::vector<std::string> positional;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        std::string name = arguments[i];
        std::optional<std::string> value;
        // "--" ends option parsing: every argument after it is a file, even one starting with "-".
        if (name == "--") {
            positional.insert(positional.end(), arguments.begin() + static_cast<long>(i) + 1,
                              arguments.end());
            break;
        }
        if (name == "--help" || name == "-h") {
            options.help = true;
            continue;
        }
        if (name == "--auto") {
            options.recognise = true;
            continue;
        }
        if (name == "--dry-run") {
            options.dryRun = true;
            continue;
        }
        if (!name.starts_with("--") || name.size() == 2) {
            // A lone "-" counts as a file name; any other single-dash argument except "-h" is
            // refused.
            if (name.size() > 1 && name[0] == '-') {
                return UsageError{"Unbekannte Option: " + name};
            }
            positional.push_back(name);
            continue;
        }
        // Splits "--name=value" at the first "=", so the value may itself contain "=".
        if (const std::size_t eq = name.find('='); eq != std::string::npos) {
            value = name.substr(eq + 1);
            name.resize(eq);
        }
        const std::optional<NamedSetting> setting = settingOfOption(name);
        const bool known = name == "--settings" || name == "--preset" || setting;
        if (!known) return UsageError{"Unbekannte Option: " + name};
        // A switch takes no value of its own; its off form stores "0" and its on form "1", which
        // setField reads as false and true.
        if (setting && !setting->option.value) {
            if (value) return UsageError{"Option " + name + " nimmt keinen Wert"};
            value = setting->off ? "0" : "1";
        }
        if (!value) {
            if (i + 1 >= arguments.size())
                return UsageError{"Option " + name + " braucht einen Wert"};
            // The value is the next argument, taken even when it starts with "--", and i advances
            // past it.
            value = arguments[++i];
        }
        // Every setting is one line: a line end would add a line the user never typed.
        if (name != "--settings" && holdsLineEnd(*value)) {
            return UsageError{"Option " + name + ": Der Wert darf keinen Zeilenumbruch enthalten"};
        }
        if (name == "--settings") {
            options.settingsFile = *value;
        } else if (name == "--preset") {
            options.preset = *value;
        } else {
            options.fields.emplace_back(setting->option.setting, *value);
        }
    }
    // With --help no file is required, so "--help" on its own succeeds.
    if (options.help) return options;
    if (positional.empty()) return UsageError{"Keine Adressdatei angegeben"};
    if (positional.size() > 2) return UsageError{"Zu viele Dateien angegeben"};
    options.addressFile = positional[0];
    // With one file only, the output file keeps the default that Options gives it.
    if (positional.size() == 2) options.outputFile = positional[1];
    return options;
}

}  // namespace rezizeza::cli
