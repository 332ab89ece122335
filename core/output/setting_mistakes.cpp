// SPDX-License-Identifier: GPL-3.0-or-later
#include "output/setting_mistakes.h"

namespace rezizeza {

bool isColumnNumberText(std::string_view text) {
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) return true;
    const std::size_t last = text.find_last_not_of(' ');
    // Only the span between the first and last non-blank is checked, so " 12" and "3 " pass while
    // "1 2" fails on its inner blank.
    for (std::size_t i = first; i <= last; ++i) {
        if (text[i] < '0' || text[i] > '9') return false;
    }
    return true;
}

std::vector<SettingMistake> settingMistakes(const ImportSettings& settings,
                                            std::string_view trennzeichen) {
    std::vector<SettingMistake> mistakes;
    for (const SettingField& field : kSettingFields) {
        // Only fields flagged as column names are checked; the member pointer reads each field's
        // text out of the settings.
        if (field.columnName && !isColumnNumberText(settings.*field.text)) {
            mistakes.push_back({field.id, settings.*field.text});
        }
    }
    if (trennzeichen.empty()) mistakes.push_back({Setting::Separator, {}});
    return mistakes;
}

std::optional<Error> saveRefusal(const RecordRules& rules, std::int64_t anz_spalten,
                                 std::string_view trennzeichen) {
    std::optional<Error> refused = checkColumns(rules, anz_spalten);
    // With no separator every line is one column, so a column number above 1 already refuses, and
    // that refusal is reported as the missing separator instead; with no refusal, an empty
    // separator alone returns nothing here.
    if (refused && trennzeichen.empty()) refused = Error{Error::Kind::NoSeparator, {}};
    return refused;
}

}  // namespace rezizeza
