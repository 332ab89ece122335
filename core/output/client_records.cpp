// SPDX-License-Identifier: GPL-3.0-or-later
#include "output/client_records.h"

#include <algorithm>
#include <bit>

#include "output/iban.h"
#include "text/byte_block.h"
#include "text/fields.h"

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

namespace {

// Start of the last occurrence of `needle` (not empty) that begins before `limit`, or npos.
// Blocks of candidate starts are sifted by the needle's first and last byte.
std::size_t findLastBefore(std::string_view text, std::string_view needle, std::size_t limit) {
    if (needle.size() > text.size()) return std::string_view::npos;
    const std::size_t span = needle.size() - 1;
    std::size_t end = std::min(limit, text.size() - span);  // candidate starts below this
    const auto matchesAt = [&](std::size_t at) {
        return text.compare(at, needle.size(), needle) == 0;
    };
    while (end >= ByteBlock::kSize) {
        const std::size_t block = end - ByteBlock::kSize;
        std::uint32_t candidates = ByteBlock(text.data() + block).equal(needle.front()) &
                                   ByteBlock(text.data() + block + span).equal(needle.back());
        while (candidates) {
            const auto highest = static_cast<std::uint32_t>(std::bit_width(candidates)) - 1;
            if (matchesAt(block + highest)) return block + highest;
            candidates &= ~(1u << highest);
        }
        end = block;
    }
    while (end > 0) {
        if (matchesAt(--end)) return end;
    }
    return std::string_view::npos;
}

}  // namespace

std::size_t findStartLine(const LineStore& zeilen, std::string_view marker) {
    if (marker.empty()) return 0;
    // One search through all lines at once; an occurrence that runs into the next line
    // is no occurrence.
    const std::string_view text = zeilen.allText();
    for (std::size_t at = findLastBefore(text, marker, text.size()); at != std::string_view::npos;
         at = findLastBefore(text, marker, at)) {
        const std::size_t line = zeilen.lineAt(at);
        if (at + marker.size() <= zeilen.lineEnd(line)) return line;
    }
    return 0;
}

ClientRecordBuilder::ClientRecordBuilder(std::string_view trennzeichen,
                                         const ColumnNumbers& columns, bool splitIbans)
    : trennzeichen_(trennzeichen), columns_(columns), splitIbans_(splitIbans) {
    const std::int64_t widest = *std::max_element(columns.begin(), columns.end());
    widest_ = widest > 0 ? static_cast<std::size_t>(widest) : 0;
}

std::string_view ClientRecordBuilder::value(Setting field) const {
    const std::int64_t k = columns_[static_cast<std::size_t>(field)];
    return k >= 1 && static_cast<std::size_t>(k) <= fields_.size()
               ? fields_[static_cast<std::size_t>(k - 1)]
               : std::string_view{};
}

bool ClientRecordBuilder::build(std::string_view line) {
    // Split only as far as the largest column asked for.
    splitFields(line, trennzeichen_, widest_, fields_);
    const std::string_view blz = value(Setting::BLZ);
    if (blz == "00000000") return false;

    // The BLZ rule above looks at the BLZ column itself; a German IBAN replaces it only here.
    std::string_view kontonummer = value(Setting::Kontonummer);
    std::string_view blzWritten = blz;
    IbanSplit iban;
    if (splitIbans_) {
        iban = splitIban(kontonummer);
        if (iban.kind == IbanKind::German) {
            kontonummer = iban.kontonummer();
            blzWritten = iban.blz();
        }
    }
    ibanNotSplit_ = iban.kind == IbanKind::NotSplit;

    const std::string_view vorname = value(Setting::Vorname);
    record_.assign("CLIENT\t");
    record_ += value(Setting::Name);
    // No first name (empty, or the single blank some exports write) leaves the bare name.
    if (!vorname.empty() && vorname != " ") {
        record_ += ", ";
        record_ += vorname;
    }
    record_ += '\t';
    record_ += kontonummer;
    record_ += '\t';
    record_ += blzWritten;
    // Every field after the account follows in its own column.
    for (auto field = static_cast<std::size_t>(Setting::Strasse); field < kClientFieldCount;
         ++field) {
        record_ += '\t';
        record_ += value(static_cast<Setting>(field));
    }
    record_ += '\n';
    return true;
}

}  // namespace rezizeza
