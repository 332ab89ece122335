// SPDX-License-Identifier: GPL-3.0-or-later
#include "text/fields.h"

#include <algorithm>
#include <cstring>

#include "simd/kernels.h"

namespace rezizeza {
namespace {

// Shorthand for string_view::npos, the "not found" value that findSeparator returns and that
// substr takes as "to the line end".
constexpr std::size_t npos = std::string_view::npos;

// splitFields for a one-byte separator, looking at a block of bytes at a time.
void splitAtByte(std::string_view line, char separator, std::size_t limit,
                 std::vector<std::string_view>& fields, VectorPath path) {
    FieldCut c{line, limit, fields};
    // The vector kernel either finishes the whole split itself and returns true, or stops partway,
    // and the byte loop below resumes from the position it stopped at, keeping the field start it
    // had reached.
    if (kernels(path).cutFields(c, separator)) return;
    for (; c.at < line.size(); ++c.at) {
        // A true return from cutAt ends the split at once: no remaining text is pushed as a
        // further field.
        if (line[c.at] == separator && c.cutAt(c.at)) return;
    }
    // The text after the last cut becomes the final field, so "a,b," gives "a", "b" and an empty
    // third field.
    fields.push_back(line.substr(c.start));
}

}  // namespace

std::size_t findSeparator(std::string_view line, std::string_view separator, std::size_t from) {
    // An empty separator is never found, and a longer one uses string_view::find, which itself
    // returns npos when `from` lies past the end.
    if (separator.size() != 1) return separator.empty() ? npos : line.find(separator, from);
    // The usual one-byte separator: a plain byte search, without comparing whole separators.
    if (from >= line.size()) return npos;
    const void* hit = std::memchr(line.data() + from, separator[0], line.size() - from);
    return hit ? static_cast<std::size_t>(static_cast<const char*>(hit) - line.data()) : npos;
}

bool containsSeparator(std::string_view line, std::string_view separator) {
    return !separator.empty() && findSeparator(line, separator, 0) != std::string_view::npos;
}

std::int64_t fieldCount(std::string_view line, std::string_view separator) {
    if (separator.empty()) return 1;
    if (separator.size() == 1) {
        // Each separator byte adds one field: "a,b,,c" holds three commas and gives 4, and an
        // empty line gives 1.
        return 1 + std::count(line.begin(), line.end(), separator[0]);
    }
    std::int64_t count = 1;
    // The search resumes after the whole separator, so occurrences never overlap: "aaa" with
    // separator "aa" holds one occurrence and gives 2 fields.
    for (std::size_t at = line.find(separator); at != std::string_view::npos;
         at = line.find(separator, at + separator.size())) {
        ++count;
    }
    return count;
}

std::string_view nthField(std::string_view line, std::string_view separator, std::int64_t n) {
    if (n < 1) return {};
    if (separator.empty()) return n == 1 ? line : std::string_view{};
    std::size_t start = 0;
    // Skips n-1 separators; for "a;b;c", ";" and n=2, the first separator is at 1, so start
    // becomes 2 and the field ends at the separator at 3, giving "b".
    for (std::int64_t k = 1; k < n; ++k) {
        const std::size_t at = findSeparator(line, separator, start);
        if (at == std::string_view::npos) return {};
        start = at + separator.size();
    }
    const std::size_t end = findSeparator(line, separator, start);
    return line.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
}

void splitFields(std::string_view line, std::string_view separator, std::size_t limit,
                 std::vector<std::string_view>& fields, VectorPath path) {
    fields.clear();
    // A limit of zero asks for no fields and leaves `fields` empty.
    if (limit == 0) return;
    if (separator.empty()) {
        fields.push_back(line);
        return;
    }
    if (separator.size() == 1) return splitAtByte(line, separator[0], limit, fields, path);
    std::size_t start = 0;
    // Stops one short of the limit so that the last wanted field is pushed below; a line with
    // fewer separators breaks out early instead.
    while (fields.size() + 1 < limit) {
        const std::size_t at = findSeparator(line, separator, start);
        if (at == std::string_view::npos) break;
        fields.push_back(line.substr(start, at - start));
        start = at + separator.size();
    }
    // The last wanted field ends at the next separator, or at the line end.
    const std::size_t end = findSeparator(line, separator, start);
    fields.push_back(
        line.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
}

}  // namespace rezizeza
