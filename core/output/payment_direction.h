// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string_view>

namespace rezizeza {

// An amount with neither a leading nor a trailing minus (blanks around it aside) is money
// coming in; an empty one is no payment at all.
bool isIncoming(std::string_view amount);

}  // namespace rezizeza
