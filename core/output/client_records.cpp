#include "output/client_records.h"

#include <algorithm>
#include <vector>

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

bool buildClientRecord(std::string_view line, std::string_view trennzeichen,
                       const ColumnNumbers& columns, std::string& record) {
    // Split only as far as the largest column asked for; reused so a line costs no allocation.
    thread_local std::vector<std::string_view> fields;
    const std::int64_t widest = *std::max_element(columns.begin(), columns.end());
    splitFields(line, trennzeichen, widest > 0 ? static_cast<std::size_t>(widest) : 0, fields);
    const auto value = [&](ClientField field) -> std::string_view {
        const std::int64_t k = columns[static_cast<std::size_t>(field)];
        return k >= 1 && static_cast<std::size_t>(k) <= fields.size()
                   ? fields[static_cast<std::size_t>(k - 1)]
                   : std::string_view{};
    };

    const std::string_view blz = value(ClientField::BLZ);
    if (blz == "00000000") return false;

    const std::string_view vorname = value(ClientField::Vorname);
    record.assign("CLIENT\t");
    record += value(ClientField::Name);
    // No first name (empty, or the single blank some exports write) leaves the bare name.
    if (!vorname.empty() && vorname != " ") {
        record += ", ";
        record += vorname;
    }
    for (const ClientField field : {ClientField::Kontonummer, ClientField::BLZ, ClientField::Strasse,
                                    ClientField::Ort, ClientField::Kommentar,
                                    ClientField::Verwendungszweck}) {
        record += '\t';
        record += value(field);
    }
    return true;
}

}  // namespace rezizeza
