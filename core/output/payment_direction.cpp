// SPDX-License-Identifier: GPL-3.0-or-later
#include "output/payment_direction.h"

namespace rezizeza {

// Only the first and last non-blank characters count, so " -12.50" and "12.50-" are outgoing, and
// a blank amount is not incoming.
bool isIncoming(std::string_view amount) {
    const std::size_t first = amount.find_first_not_of(" \t");
    if (first == std::string_view::npos) return false;
    const std::size_t last = amount.find_last_not_of(" \t");
    return amount[first] != '-' && amount[last] != '-';
}

}  // namespace rezizeza
