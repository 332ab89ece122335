// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "simd/vector_path.h"

namespace rezizeza {

// A line is cut at the non-overlapping occurrences of the separator, found from the left;
// fields count from 1 and a missing field is the empty text. An empty separator occurs
// nowhere, so the whole line is one field.

// Position of the next separator at or after `from`, or npos.
std::size_t findSeparator(std::string_view line, std::string_view separator, std::size_t from);

bool containsSeparator(std::string_view line, std::string_view separator);

// Number of fields: occurrences of the separator plus one.
std::int64_t fieldCount(std::string_view line, std::string_view separator);

// Field n (from 1); empty when n is below 1 or beyond the line's fields.
std::string_view nthField(std::string_view line, std::string_view separator, std::int64_t n);

// The first `limit` fields (or all, when fewer) into `fields`, which is reused between calls.
void splitFields(std::string_view line, std::string_view separator, std::size_t limit,
                 std::vector<std::string_view>& fields, VectorPath path = activeVectorPath());

}  // namespace rezizeza
