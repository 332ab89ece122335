// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

namespace rezizeza {

// Fields cut from a line at a one-byte separator, the state that the field-cutting kernels and
// the byte loop after them share.
struct FieldCut {
    std::string_view line;
    std::size_t limit;
    std::vector<std::string_view>& fields;
    std::size_t start = 0;  // of the field being cut
    std::size_t at = 0;     // bytes before this are looked at

    // True when the limit is reached.
    [[gnu::always_inline]] bool cutAt(std::size_t separatorAt) {
        fields.push_back(line.substr(start, separatorAt - start));
        start = separatorAt + 1;
        return fields.size() == limit;
    }
};

}  // namespace rezizeza
