// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>

namespace rezizeza {

// The value without blanks and Tabs at either end and with every inner run of them as one
// blank. Returns `value` itself when it is tidy already, else a view of `room`, which it fills.
std::string_view tidyBlanks(std::string_view value, std::string& room);

// True when every value cut from `line` at `separator`, its quotes taken out, is tidy: no Tab,
// and no blank at either end of the line or beside a blank, a quote or a separator. False
// says only that a value may need tidying, and always with a blank or a Tab as separator.
bool valuesAreTidy(std::string_view line, char separator);

}  // namespace rezizeza
