// SPDX-License-Identifier: GPL-3.0-or-later
#include "text/csv_fields.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <optional>

#include "simd/kernels.h"
#include "text/fields.h"

namespace rezizeza {
namespace {

constexpr std::size_t npos = std::string_view::npos;

bool hasQuote(std::string_view line) {
    return std::memchr(line.data(), '"', line.size()) != nullptr;
}

// Where one field lies: from its start to the separator after it (npos: the line end).
struct FieldSpan {
    std::size_t start = 0;
    std::size_t end = npos;
    std::size_t closingQuote = npos;  // of a quoted field; npos when it is never closed
    bool quoted = false;
    bool doubledQuote = false;
};

FieldSpan spanAt(std::string_view line, std::string_view separator, std::size_t start) {
    FieldSpan span{.start = start};
    if (start >= line.size() || line[start] != '"') {
        span.end = findSeparator(line, separator, start);
        return span;
    }
    span.quoted = true;
    for (std::size_t at = start + 1;;) {
        const std::size_t quote = line.find('"', at);
        if (quote == npos) return span;  // never closed: the rest of the line
        if (quote + 1 < line.size() && line[quote + 1] == '"') {
            span.doubledQuote = true;
            at = quote + 2;
            continue;
        }
        span.closingQuote = quote;
        span.end = findSeparator(line, separator, quote + 1);
        return span;
    }
}

// The field's value: a view into the line when nothing needs undoing, else built in scratch,
// which was given room for the whole line beforehand and so never moves.
std::string_view valueOf(std::string_view line, const FieldSpan& span, std::string& scratch) {
    const std::string_view whole =
        line.substr(span.start, span.end == npos ? npos : span.end - span.start);
    if (!span.quoted) return whole;
    const std::size_t innerEnd = span.closingQuote == npos ? line.size() : span.closingQuote;
    const std::string_view inner = line.substr(span.start + 1, innerEnd - span.start - 1);
    const std::string_view tail =
        span.closingQuote == npos ? std::string_view{} : whole.substr(inner.size() + 2);
    if (!span.doubledQuote && tail.empty()) return inner;
    const std::size_t from = scratch.size();
    for (std::size_t at = 0; at < inner.size(); ++at) {
        scratch += inner[at];
        if (inner[at] == '"') ++at;  // the second quote of a doubled pair
    }
    scratch += tail;
    return std::string_view(scratch).substr(from);
}

std::size_t nextStart(const FieldSpan& span, std::string_view separator) {
    return span.end == npos ? npos : span.end + separator.size();
}

// Calls `field(start, end)` for the fields of a line until it returns false. False when the
// line's quotes are not as the parity expects; some fields may have been given by then.
// `masksOf(from, n)` gives the masks of n bytes of the line.
template <class MasksOf, class Field>
[[gnu::always_inline]] inline bool fieldsByParity(std::string_view line, MasksOf masksOf,
                                                  Field field) {
    QuoteParity parity;
    std::size_t start = 0;
    for (std::size_t at = 0; at < line.size(); at += 64) {
        const std::size_t n = std::min<std::size_t>(64, line.size() - at);
        BlockMasks masks = masksOf(line.data() + at, n);
        const std::uint64_t separators = masks.boundaries;
        if (n < 64) masks.boundaries |= std::uint64_t{1} << n;  // the line's end
        const std::optional<std::uint64_t> inside = parity.follow(masks);
        if (!inside) return false;
        for (std::uint64_t cuts = separators & ~*inside; cuts; cuts &= cuts - 1) {
            const std::size_t end = at + static_cast<std::size_t>(std::countr_zero(cuts));
            if (!field(start, end)) return true;
            start = end + 1;
        }
    }
    if (parity.open) return false;
    field(start, line.size());
    return true;
}

template <class Field>
bool fieldsByParity(std::string_view line, char separator, VectorPath path, Field field) {
    const auto quoteMasks = kernels(path).quoteMasks;
    return fieldsByParity(
        line,
        [separator, quoteMasks](const char* from, std::size_t n) {
            return quoteMasks(from, n, separator, false);
        },
        field);
}

// A field's value when its quotes are as the parity expects: quoted fields are closed and hold
// no other quote.
std::string_view simpleValue(std::string_view line, std::size_t start, std::size_t end) {
    if (start < end && line[start] == '"') return line.substr(start + 1, end - start - 2);
    return line.substr(start, end - start);
}

}  // namespace

bool csvContainsSeparator(std::string_view line, std::string_view separator) {
    if (!hasQuote(line)) return containsSeparator(line, separator);
    return spanAt(line, separator, 0).end != npos;
}

std::int64_t csvFieldCount(std::string_view line, std::string_view separator, VectorPath path) {
    if (quoteParityApplies(separator, path)) {
        std::int64_t count = 0;
        if (fieldsByParity(line, separator[0], path, [&](std::size_t, std::size_t) {
                ++count;
                return true;
            }))
            return count;
    }
    if (!hasQuote(line)) return fieldCount(line, separator);
    std::int64_t count = 1;
    for (std::size_t at = nextStart(spanAt(line, separator, 0), separator); at != npos;
         at = nextStart(spanAt(line, separator, at), separator)) {
        ++count;
    }
    return count;
}

std::string_view csvNthField(std::string_view line, std::string_view separator, std::int64_t n,
                             std::string& scratch) {
    if (!hasQuote(line)) return nthField(line, separator, n);
    if (n < 1) return {};
    std::size_t start = 0;
    for (std::int64_t k = 1; k < n; ++k) {
        start = nextStart(spanAt(line, separator, start), separator);
        if (start == npos) return {};
    }
    scratch.clear();
    scratch.reserve(line.size());
    return valueOf(line, spanAt(line, separator, start), scratch);
}

void csvSplitFields(std::string_view line, std::string_view separator, std::size_t limit,
                    std::vector<std::string_view>& fields, std::string& scratch, VectorPath path) {
    fields.clear();
    if (quoteParityApplies(separator, path) && limit > 0 &&
        fieldsByParity(line, separator[0], path, [&](std::size_t start, std::size_t end) {
            fields.push_back(simpleValue(line, start, end));
            return fields.size() < limit;
        })) {
        return;
    }
    if (!hasQuote(line)) return splitFields(line, separator, limit, fields);
    fields.clear();
    scratch.clear();
    scratch.reserve(line.size());
    for (std::size_t start = 0; fields.size() < limit && start != npos;) {
        const FieldSpan span = spanAt(line, separator, start);
        fields.push_back(valueOf(line, span, scratch));
        start = nextStart(span, separator);
    }
}

}  // namespace rezizeza
