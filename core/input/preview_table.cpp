// SPDX-License-Identifier: GPL-3.0-or-later
#include "input/preview_table.h"

#include "text/fields.h"

namespace rezizeza {

std::string spaltenbreiteAus(std::string_view ed_breite) {
    return ed_breite.empty() ? std::string("150") : std::string(ed_breite);
}

std::string PreviewTable::columnWidths() const {
    std::string joined;
    for (std::int64_t i = 0; i < columnCount(); ++i) {
        if (i > 0) joined += ',';
        joined += loaded_.spaltenbreite;
    }
    return joined;
}

std::string_view PreviewTable::cell(std::size_t row, std::int64_t column) const {
    return nthField(loaded_.zeilen[row], loaded_.previewSeparator, column);
}

}  // namespace rezizeza
