// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "error.h"
#include "output/client_records.h"
#include "settings/import_settings.h"
#include "settings/setting_fields.h"

namespace rezizeza {

// A setting whose text a save cannot take as the user most likely meant it: a column field
// that holds no column number, or the separator when it is empty.
struct SettingMistake {
    Setting setting;
    std::string text;  // as typed
};

// A column field names a column when it holds digits with blanks before and after them, and
// no column when it is empty or blank. Anything else ("D", "-4", "3a") is a mistake the user is
// told of, although the save reads its leading number as always.
bool isColumnNumberText(std::string_view text);

// The column fields that hold no column number, in the settings' order, then the separator
// when the lines were read without one (`trennzeichen`: the separator of the read).
std::vector<SettingMistake> settingMistakes(const ImportSettings& settings,
                                            std::string_view trennzeichen);

// Why a save of lines with `anz_spalten` columns, read with `trennzeichen`, must fail: a column
// number above the count, or, when there was no separator and so every line is one column,
// the missing separator.
std::optional<Error> saveRefusal(const RecordRules& rules, std::int64_t anz_spalten,
                                 std::string_view trennzeichen);

}  // namespace rezizeza
