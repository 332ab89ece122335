// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string_view>

namespace rezizeza {

// The marks a file may begin with to say its Unicode encoding and byte order.
inline constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";
inline constexpr std::string_view kUtf16LittleEndianMark = "\xFF\xFE";
inline constexpr std::string_view kUtf16BigEndianMark = "\xFE\xFF";

}  // namespace rezizeza
