// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace rezizeza {

// The encoding popup index (see kEncodingItems) that a file's first bytes point to: a
// byte-order mark; UTF-16 by its NUL bytes; UTF-8 when the bytes are valid UTF-8 with
// some beyond ASCII; else the single-byte encoding whose reading gives the most plausible
// German letters. `complete`: the bytes are the whole file, so a sequence cut off at their
// end is an error rather than the sample's edge.
std::int64_t recogniseEncoding(std::string_view firstBytes, bool complete);

// After a read in the encoding `chosen`: the encoding the file seems to have when the chosen
// one plainly cannot be right (a byte-order mark of another encoding; UTF-16 for a file
// without NUL bytes; UTF-8 for bytes that are not UTF-8); nothing otherwise.
std::optional<std::int64_t> encodingMisfit(std::string_view firstBytes, bool complete,
                                           std::int64_t chosen);

}  // namespace rezizeza
