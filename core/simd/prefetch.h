// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>

namespace rezizeza {

// Asks for the bytes `distance` past `at` before they are read. Only a hint: the address may
// lie past the end of the bytes, so it is reckoned as a number, not as a pointer into them.
inline void prefetchAhead(const char* at, std::size_t distance) {
    __builtin_prefetch(
        reinterpret_cast<const void*>(reinterpret_cast<std::uintptr_t>(at) + distance));
}

}  // namespace rezizeza
