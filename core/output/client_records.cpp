#include "output/client_records.h"

#include <algorithm>

#include "input/fields.h"

namespace rezizeza {

ColumnNumbers columnNumbersOf(const ImportSettings& s) {
    return {spaltennummer(s.ed_name),        spaltennummer(s.ed_vorname),
            spaltennummer(s.ed_kontonummer), spaltennummer(s.ed_blz),
            spaltennummer(s.ed_strasse),     spaltennummer(s.ed_ort),
            spaltennummer(s.ed_kommentar),   spaltennummer(s.ed_verwendungszweck)};
}

std::optional<Error> checkColumns(const ColumnNumbers& columns, std::int64_t anz_spalten) {
    for (std::size_t i = 0; i < columns.size(); ++i) {
        if (columns[i] > anz_spalten) {
            return Error{Error::Kind::ColumnTooLarge, std::string(kClientFieldNames[i])};
        }
    }
    return std::nullopt;
}

std::size_t findStartLine(const LineStore& zeilen, std::string_view marker) {
    if (marker.empty()) return 0;
    for (std::size_t i = zeilen.size(); i-- > 0;) {
        if (zeilen[i].find(marker) != std::string_view::npos) return i;
    }
    return 0;
}

ClientRecordBuilder::ClientRecordBuilder(std::string_view trennzeichen, const ColumnNumbers& columns)
    : trennzeichen_(trennzeichen), columns_(columns) {
    const std::int64_t widest = *std::max_element(columns.begin(), columns.end());
    widest_ = widest > 0 ? static_cast<std::size_t>(widest) : 0;
}

std::string_view ClientRecordBuilder::value(ClientField field) const {
    const std::int64_t k = columns_[static_cast<std::size_t>(field)];
    return k >= 1 && static_cast<std::size_t>(k) <= fields_.size()
               ? fields_[static_cast<std::size_t>(k - 1)]
               : std::string_view{};
}

bool ClientRecordBuilder::build(std::string_view line) {
    // Split only as far as the largest column asked for.
    splitFields(line, trennzeichen_, widest_, fields_);
    const std::string_view blz = value(ClientField::BLZ);
    if (blz == "00000000") return false;

    const std::string_view vorname = value(ClientField::Vorname);
    record_.assign("CLIENT\t");
    record_ += value(ClientField::Name);
    // No first name (empty, or the single blank some exports write) leaves the bare name.
    if (!vorname.empty() && vorname != " ") {
        record_ += ", ";
        record_ += vorname;
    }
    for (const ClientField field : {ClientField::Kontonummer, ClientField::BLZ, ClientField::Strasse,
                                    ClientField::Ort, ClientField::Kommentar,
                                    ClientField::Verwendungszweck}) {
        record_ += '\t';
        record_ += value(field);
    }
    record_ += '\n';
    return true;
}

}  // namespace rezizeza
