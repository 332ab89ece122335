// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "output/client_records.h"
#include "recognition/header_cells.h"

namespace rezizeza {

// The columns (from 1; 0: none) a header line gives the settings.
struct ChosenColumns {
    ColumnNumbers columns{};
    // Where payer and payee have columns of their own: the payer's name, the recipient of an
    // incoming payment, and the amount whose sign tells incoming from outgoing.
    std::int64_t zahlername = 0;
    std::int64_t betrag = 0;
    bool transactions = false;  // an amount or a booking date: a transaction export
};

// Each field gets the column that names it most plainly, a column serving one field: for the
// recipient's name and account, the other side of the payment before a payee, before a column
// without a role, before a payer; never the holder's own account; a BIC feeds nothing.
ChosenColumns chooseColumns(std::span<const std::optional<HeaderCell>> header);

}  // namespace rezizeza
