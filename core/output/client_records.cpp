// SPDX-License-Identifier: GPL-3.0-or-later
#include "output/client_records.h"

#include <algorithm>

#include "output/iban.h"
#include "text/fields.h"
#include "text/mac_roman.h"

namespace rezizeza {

ColumnNumbers columnNumbersOf(const ImportSettings& settings) {
    ColumnNumbers columns{};
    for (std::size_t i = 0; i < columns.size(); ++i) {
        columns[i] = spaltennummer(settings.*clientFields()[i].text);
    }
    return columns;
}

std::optional<Error> checkColumns(const ColumnNumbers& columns, std::int64_t anz_spalten) {
    for (std::size_t i = 0; i < columns.size(); ++i) {
        if (columns[i] > anz_spalten) {
            return Error{Error::Kind::ColumnTooLarge, clientFields()[i].columnName};
        }
    }
    return std::nullopt;
}

MarkerSearch startMarkerOf(const ImportSettings& settings) {
    return MarkerSearch(utf8ToMacRoman(settings.ed_startpos));
}

std::size_t findStartLine(const LineStore& zeilen, const MarkerSearch& marker) {
    return marker.markedLinesIn(zeilen).last.value_or(0);
}

ClientRecordBuilder::ClientRecordBuilder(std::string_view trennzeichen, Quotes quotes,
                                         const ColumnNumbers& columns, bool splitIbans)
    : trennzeichen_(trennzeichen), quotes_(quotes), columns_(columns), splitIbans_(splitIbans) {
    const std::int64_t widest = *std::max_element(columns.begin(), columns.end());
    widest_ = widest > 0 ? static_cast<std::size_t>(widest) : 0;
}

bool ClientRecordBuilder::build(std::string_view line) {
    // Split only as far as the largest column asked for.
    if (quotes_ == Quotes::Csv) {
        csvSplitFields(line, trennzeichen_, widest_, fields_, scratch_, path_);
    } else {
        splitFields(line, trennzeichen_, widest_, fields_, path_);
    }
    if (value(Setting::BLZ) == "00000000") return false;
    iban_ = splitIbans_ ? splitIban(account()) : IbanSplit{};
    return true;
}

}  // namespace rezizeza
