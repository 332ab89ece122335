// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "lines/quotes.h"
#include "simd/vector_path.h"

namespace rezizeza {

// Fields of a line read with quotes respected (RFC 4180, leniently). A field that begins with
// a double quote runs to the matching closing quote: separators inside it are text, and a
// doubled quote inside it stands for one quote. The enclosing quotes are removed; text after
// the closing quote up to the next separator is kept as it stands. A quote anywhere else is an
// ordinary character. A field whose quote is never closed runs to the end of the line. Lines
// without a quote are cut exactly as text/fields.h cuts them; numbering and the empty
// separator follow that file too.

bool csvContainsSeparator(std::string_view line, std::string_view separator);

std::int64_t csvFieldCount(std::string_view line, std::string_view separator,
                           VectorPath path = activeVectorPath());

// Field n (from 1), unescaped; the value may live in `scratch`, and stays valid until the
// next call with the same scratch.
std::string_view csvNthField(std::string_view line, std::string_view separator, std::int64_t n,
                             std::string& scratch);

// The first `limit` fields, unescaped, into `fields`. Values are views into the line, or into
// `scratch` for fields that held a doubled quote; both buffers are reused between calls, so
// that a steady run of lines allocates nothing.
void csvSplitFields(std::string_view line, std::string_view separator, std::size_t limit,
                    std::vector<std::string_view>& fields, std::string& scratch,
                    VectorPath path = activeVectorPath());

}  // namespace rezizeza
