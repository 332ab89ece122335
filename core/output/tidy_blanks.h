// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>

namespace rezizeza {

// The value without blanks and Tabs at either end and with every inner run of them as one
// blank. Returns `value` itself when it is tidy already, else a view of `room`, which it fills.
std::string_view tidyBlanks(std::string_view value, std::string& room);

}  // namespace rezizeza
