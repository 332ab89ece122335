// SPDX-License-Identifier: GPL-3.0-or-later
#include "recognition/column_choice.h"

#include <tuple>

namespace rezizeza {
namespace {

std::optional<Setting> fieldOf(HeaderKind kind) {
    switch (kind) {
        case HeaderKind::Name:
            return Setting::Name;
        case HeaderKind::FirstName:
            return Setting::Vorname;
        case HeaderKind::Account:
            return Setting::Kontonummer;
        case HeaderKind::Blz:
            return Setting::BLZ;
        case HeaderKind::Street:
            return Setting::Strasse;
        case HeaderKind::City:
            return Setting::Ort;
        case HeaderKind::Comment:
            return Setting::Kommentar;
        case HeaderKind::Purpose:
            return Setting::Verwendungszweck;
        case HeaderKind::Bic:
        case HeaderKind::Amount:
        case HeaderKind::Date:
        case HeaderKind::Detail:
        case HeaderKind::None:
            return std::nullopt;
    }
    return std::nullopt;
}

// Whose the recipient's name and account are, best first (HeaderSide's order); the side does
// not matter for the other fields.
int sideOrder(Setting field, HeaderSide side) {
    const bool party = field == Setting::Name || field == Setting::Vorname ||
                       field == Setting::Kontonummer || field == Setting::BLZ;
    return party ? static_cast<int>(side) : 0;
}

// The best column of a kind by `order`; 0 for none.
template <class Order>
std::int64_t best(std::span<const std::optional<HeaderCell>> header, Order order) {
    std::int64_t column = 0;
    std::tuple<int, int> bestKey{};
    for (std::size_t k = 0; k < header.size(); ++k) {
        const std::optional<HeaderCell>& cell = header[k];
        if (!cell || cell->side == HeaderSide::Own) continue;
        const std::optional<std::tuple<int, int>> key = order(*cell);
        if (key && (column == 0 || *key < bestKey)) {
            column = static_cast<std::int64_t>(k + 1);
            bestKey = *key;
        }
    }
    return column;
}

}  // namespace

ChosenColumns chooseColumns(std::span<const std::optional<HeaderCell>> header) {
    ChosenColumns chosen;
    for (std::size_t k = 0; k < kClientFieldCount; ++k) {
        const auto field = static_cast<Setting>(k);
        chosen.columns[k] =
            best(header, [&](const HeaderCell& cell) -> std::optional<std::tuple<int, int>> {
                if (fieldOf(cell.kind) != field) return std::nullopt;
                return std::tuple{sideOrder(field, cell.side), cell.rank};
            });
    }
    const auto ofKind = [&](HeaderKind kind, int plainest, std::optional<HeaderSide> side = {}) {
        return best(header, [&](const HeaderCell& cell) -> std::optional<std::tuple<int, int>> {
            if (cell.kind != kind || cell.rank > plainest || (side && cell.side != *side)) {
                return std::nullopt;
            }
            return std::tuple{cell.rank, 0};
        });
    };
    chosen.transactions = ofKind(HeaderKind::Amount, 2) > 0 || ofKind(HeaderKind::Date, 2) > 0;
    // Payer and payee each in a column of their own: the payee's is the name, and the payer's
    // names the recipient of an incoming payment, told by the amount's sign. A debit or credit
    // column alone has no sign to tell by.
    const std::int64_t name = chosen.columns[static_cast<std::size_t>(Setting::Name)];
    const std::int64_t payer = ofKind(HeaderKind::Name, 2, HeaderSide::Payer);
    const std::int64_t amount = ofKind(HeaderKind::Amount, 1);
    if (name > 0 && header[static_cast<std::size_t>(name - 1)]->side == HeaderSide::Payee &&
        payer > 0 && amount > 0) {
        chosen.zahlername = payer;
        chosen.betrag = amount;
    }
    return chosen;
}

}  // namespace rezizeza
