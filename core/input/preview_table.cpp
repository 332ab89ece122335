// SPDX-License-Identifier: GPL-3.0-or-later
#include "input/preview_table.h"

#include "text/csv_fields.h"
#include "text/fields.h"

namespace rezizeza {

std::string_view PreviewTable::cell(std::size_t row, std::int64_t column) const {
    // With Quotes::Csv the field is cut quote-aware, and a quoted value may be unescaped into
    // scratch_, so the view lasts only until the next call.
    if (loaded_.quotes == Quotes::Csv) {
        return csvNthField(loaded_.zeilen[row], loaded_.previewSeparator, column, scratch_);
    }
    return nthField(loaded_.zeilen[row], loaded_.previewSeparator, column);
}

}  // namespace rezizeza
