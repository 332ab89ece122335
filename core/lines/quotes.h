// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace rezizeza {

// What the reader does with double quotes: deletes them from every line, or keeps them for the
// quote-aware splitting, which then also makes the column count.
enum class Quotes { Deleted, Csv };

}  // namespace rezizeza
