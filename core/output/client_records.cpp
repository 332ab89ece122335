// SPDX-License-Identifier: GPL-3.0-or-later
#include "output/client_records.h"

#include <algorithm>
#include <utility>

#include "output/iban.h"
#include "output/payment_direction.h"
#include "output/tidy_blanks.h"
#include "text/fields.h"
#include "text/mac_roman.h"

namespace rezizeza {

ColumnNumbers columnNumbersOf(const ImportSettings& settings) {
    ColumnNumbers columns{};
    // Each client field's setting text is reached through its member pointer and parsed as a
    // column number, so index i follows the order of clientFields().
    for (std::size_t i = 0; i < columns.size(); ++i) {
        columns[i] = spaltennummer(settings.*clientFields()[i].text);
    }
    return columns;
}

RecordRules recordRulesOf(const ImportSettings& settings) {
    RecordRules rules;
    rules.columns = columnNumbersOf(settings);
    rules.splitIbans = settings.ibanZerlegen;
    rules.clean = settings.bereinigen;
    rules.payerColumn = spaltennummer(settings.ed_zahlername);
    rules.amountColumn = spaltennummer(settings.ed_betrag);
    rules.firstRecordWritten = settings.ersteZeileDaten;
    return rules;
}

// Client fields are checked first in their order, then the payer and the amount column; the first
// column above anz_spalten names the error. With anz_spalten 5 and a Kontonummer column 7, the
// error carries Kontonummer's column name. Zero or negative numbers always pass, and column()
// reads them as empty.
std::optional<Error> checkColumns(const RecordRules& rules, std::int64_t anz_spalten) {
    for (std::size_t i = 0; i < rules.columns.size(); ++i) {
        if (rules.columns[i] > anz_spalten) {
            return Error{Error::Kind::ColumnTooLarge, clientFields()[i].columnName};
        }
    }
    for (const auto& [column, setting] : {std::pair(rules.payerColumn, Setting::Zahlername),
                                          std::pair(rules.amountColumn, Setting::Betrag)}) {
        if (column > anz_spalten) {
            return Error{Error::Kind::ColumnTooLarge, settingOf(setting).columnName};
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

// payerRule_ holds only when both columns are set. widest_ is the largest column asked for: client
// columns up to 6 with payer 9 and amount 4 give 9; all columns at 0 or below give 0.
ClientRecordBuilder::ClientRecordBuilder(std::string_view trennzeichen, Quotes quotes,
                                         const RecordRules& rules)
    : trennzeichen_(trennzeichen),
      quotes_(quotes),
      rules_(rules),
      payerRule_(rules.payerColumn > 0 && rules.amountColumn > 0) {
    if (trennzeichen.size() == 1) tidySeparator_ = trennzeichen.front();
    std::int64_t widest = *std::max_element(rules.columns.begin(), rules.columns.end());
    if (payerRule_) widest = std::max({widest, rules.payerColumn, rules.amountColumn});
    widest_ = widest > 0 ? static_cast<std::size_t>(widest) : 0;
}

bool ClientRecordBuilder::build(std::string_view line) {
    // Split only as far as the largest column asked for.
    if (quotes_ == Quotes::Csv) {
        csvSplitFields(line, trennzeichen_, widest_, fields_, scratch_, path_);
    } else {
        splitFields(line, trennzeichen_, widest_, fields_, path_);
    }
    const std::size_t blzIndex = static_cast<std::size_t>(Setting::BLZ);
    // The BLZ column is compared raw, before tidying or IBAN splitting, against exactly eight
    // zeros.
    if (column(rules_.columns[blzIndex]) == "00000000") return false;
    for (std::size_t i = 0; i < values_.size(); ++i) values_[i] = column(rules_.columns[i]);
    // The recipient of money coming in is the one who paid it.
    if (payerRule_ && isIncoming(column(rules_.amountColumn))) {
        // The payer's column replaces Name and the first name is cleared, so the record names the
        // payer alone.
        valueOf(Setting::Name) = column(rules_.payerColumn);
        valueOf(Setting::Vorname) = {};
    }
    // Tidying is skipped when a single-byte separator lets the whole line be judged tidy at once;
    // tidied values live in tidied_, so the views stay valid until the next build.
    if (rules_.clean && !(tidySeparator_ && valuesAreTidy(line, *tidySeparator_))) {
        for (std::size_t i = 0; i < values_.size(); ++i) {
            values_[i] = tidyBlanks(values_[i], tidied_[i]);
        }
    }
    // No first name (empty, or the single blank some exports write) leaves the bare name.
    if (value(Setting::Vorname) == " ") valueOf(Setting::Vorname) = {};
    // A cleaned list splits IBANs whatever the switch says: a BIC never stands as a BLZ.
    iban_ =
        rules_.splitIbans || rules_.clean ? splitIban(value(Setting::Kontonummer)) : IbanSplit{};
    // A German IBAN supplies both Kontonummer and BLZ, replacing whatever the BLZ column held.
    if (iban_.kind == IbanKind::German) {
        valueOf(Setting::Kontonummer) = iban_.accountNumber();
        valueOf(Setting::BLZ) = iban_.blz();
    } else if (rules_.clean && iban_.sound) {
        valueOf(Setting::BLZ) = {};  // a foreign IBAN names its bank itself
    }
    return true;
}

LeftOutReason ClientRecords::leaveOut(LeftOutReason reason) {
    switch (reason) {
        // The header's record is left out without being counted.
        case LeftOutReason::FirstRecord:
            break;
        case LeftOutReason::ZeroBlz:
            ++counts_.skippedZeroBlz;
            break;
        case LeftOutReason::NoNameOrAccount:
            ++counts_.withoutNameOrAccount;
            break;
        // All three failed checks share one count.
        case LeftOutReason::IbanInvalid:
        case LeftOutReason::BlzUnknown:
        case LeftOutReason::AccountInvalid:
            ++counts_.invalid;
            break;
        case LeftOutReason::Duplicate:
            ++counts_.duplicate;
            break;
    }
    // The reason is returned so take() can hand it on in the same statement.
    return reason;
}

}  // namespace rezizeza
