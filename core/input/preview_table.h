// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "lines/loaded_lines.h"

namespace rezizeza {

// The preview of the loaded lines: `anz_spalten` columns headed "1" to "N", one row per line,
// each cell a field of its line. Cells are cut out only when asked for.
class PreviewTable {
  public:
    explicit PreviewTable(const LoadedLines& loaded) : loaded_(loaded) {}

    std::int64_t columnCount() const { return loaded_.anz_spalten; }
    std::size_t rowCount() const { return loaded_.zeilen.size(); }
    static std::string heading(std::int64_t column) { return std::to_string(column); }
    // Field `column` (from 1) of line `row` (from 0), in Mac OS Roman; valid until the next call.
    std::string_view cell(std::size_t row, std::int64_t column) const;

  private:
    const LoadedLines& loaded_;
    mutable std::string scratch_;  // a quoted cell's unescaped value
};

}  // namespace rezizeza
