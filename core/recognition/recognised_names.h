// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string_view>

#include "output/client_records.h"

namespace rezizeza {

// A header cell that names a client field; a lower score names it more plainly.
struct NameMatch {
    Setting field;
    int score;
};

// The client field a header cell (Mac OS Roman) names, as banks and address lists write
// them: case, ß/ss, umlauts/ae-oe-ue, blanks and punctuation do not matter, gender endings
// ("*in", "*r", ":in") are ignored, and the cell may name it as a whole or in one of its
// parts separated by "/". A cell naming the account holder's own account names nothing.
std::optional<NameMatch> recogniseColumnName(std::string_view cell);

}  // namespace rezizeza
