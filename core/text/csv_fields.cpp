// SPDX-License-Identifier: GPL-3.0-or-later
#include "text/csv_fields.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <optional>
#include <utility>

#include "text/byte_block.h"
#include "text/fields.h"
#include "text/wide_blocks.h"

namespace rezizeza {
namespace {

constexpr std::size_t npos = std::string_view::npos;

bool hasQuote(std::string_view line) {
    return std::memchr(line.data(), '"', line.size()) != nullptr;
}

// Position of the first of three bytes at or after `from`, or npos.
std::size_t findAnyOf(std::string_view text, std::size_t from, char a, char b, char c) {
    std::size_t at = from;
    for (; at + ByteBlock::kSize <= text.size(); at += ByteBlock::kSize) {
        const ByteBlock block(text.data() + at);
        const std::uint32_t hits = block.equal(a) | block.equal(b) | block.equal(c);
        if (hits) return at + static_cast<std::size_t>(std::countr_zero(hits));
    }
    for (; at < text.size(); ++at) {
        if (text[at] == a || text[at] == b || text[at] == c) return at;
    }
    return npos;
}

std::size_t findSeparator(std::string_view line, std::string_view separator, std::size_t from) {
    if (separator.size() != 1) return separator.empty() ? npos : line.find(separator, from);
    // The usual one-byte separator: a plain byte search, without comparing whole separators.
    if (from >= line.size()) return npos;
    const void* hit = std::memchr(line.data() + from, separator[0], line.size() - from);
    return hit ? static_cast<std::size_t>(static_cast<const char*>(hit) - line.data()) : npos;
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

std::uint64_t lowBits(std::size_t n) {
    return n >= 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << n) - 1;
}

// Quotes followed by their parity, 64 bytes at a time: each quote opens a quoted stretch or
// closes the open one. That is the rule above whenever every quote either opens a field at its
// start or closes it right before a separator or line end, as exports write their quotes; a
// block where that does not hold is left to the rule itself. Bit k of a mask is byte k.
struct BlockMasks {
    std::uint64_t quotes = 0;
    std::uint64_t boundaries = 0;  // separators, and line ends where the text has them
    std::uint64_t lineEnds = 0;
};

// The masks of `n` bytes (at most 64) from `from`; bytes past `n` count as none of them.
inline BlockMasks completed(BlockMasks masks, std::size_t n) {
    masks.boundaries &= lowBits(n);  // a separator byte 0 is not the padding
    masks.boundaries |= masks.lineEnds;
    return masks;
}

BlockMasks baselineMasks(const char* from, std::size_t n, char separator, bool lineEnds) {
    char tail[64] = {};
    if (n < 64) from = static_cast<const char*>(std::memcpy(tail, from, n));
    BlockMasks masks;
    for (std::size_t k = 0; k < 64; k += ByteBlock::kSize) {
        const ByteBlock block(from + k);
        masks.quotes |= std::uint64_t{block.equal('"')} << k;
        masks.boundaries |= std::uint64_t{block.equal(separator)} << k;
        if (lineEnds) masks.lineEnds |= std::uint64_t{block.equal('\r') | block.equal('\n')} << k;
    }
    return completed(masks, n);
}

#if defined(__SSE2__)
// A masked load reads only the bytes asked for, so a short block needs no copy.
REZIZEZA_AVX512 inline BlockMasks avx512Masks(const char* from, std::size_t n, char separator,
                                              bool lineEnds) {
    const __m512i bytes = _mm512_maskz_loadu_epi8(lowBits(n), from);
    BlockMasks masks;
    masks.quotes = _mm512_cmpeq_epi8_mask(bytes, _mm512_set1_epi8('"'));
    masks.boundaries = _mm512_cmpeq_epi8_mask(bytes, _mm512_set1_epi8(separator));
    if (lineEnds) {
        masks.lineEnds = _mm512_cmpeq_epi8_mask(bytes, _mm512_set1_epi8('\r')) |
                         _mm512_cmpeq_epi8_mask(bytes, _mm512_set1_epi8('\n'));
    }
    return completed(masks, n);
}
#endif

BlockMasks masksOf(const char* from, std::size_t n, char separator, bool lineEnds,
                   [[maybe_unused]] VectorPath path) {
#if defined(__SSE2__)
    if (path == VectorPath::Avx512) return avx512Masks(from, n, separator, lineEnds);
#endif
    return baselineMasks(from, n, separator, lineEnds);
}

std::uint64_t prefixXor(std::uint64_t bits) {
    for (unsigned shift = 1; shift < 64; shift *= 2) bits ^= bits << shift;
    return bits;
}

struct QuoteParity {
    bool open = false;          // a quoted stretch runs on past the block
    bool afterBoundary = true;  // the byte before the block ends a field (or there is none)
    bool closedLast = false;    // the block's last byte closed a quote: a boundary must follow

    // The block's bytes inside quotes, or nothing (and the state kept) when its quotes are not
    // as the parity expects or a byte of `outside` lies inside quotes.
    std::optional<std::uint64_t> follow(const BlockMasks& masks, std::uint64_t outside = 0) {
        const std::uint64_t inside = prefixXor(masks.quotes) ^ (open ? ~std::uint64_t{0} : 0);
        const std::uint64_t opening = masks.quotes & inside;
        const std::uint64_t closing = masks.quotes & ~inside;
        const std::uint64_t mayOpen = masks.boundaries << 1 | std::uint64_t{afterBoundary};
        const std::uint64_t mayClose = masks.boundaries >> 1 | std::uint64_t{1} << 63;
        if ((opening & ~mayOpen) | (closing & ~mayClose) | (inside & outside)) return {};
        if (closedLast && !(masks.boundaries & 1)) return {};
        open = inside >> 63;
        afterBoundary = masks.boundaries >> 63;
        closedLast = closing >> 63;
        return inside;
    }
};

// The plain path keeps to the rule's own steps, which the other paths are tested against.
bool parityApplies(std::string_view separator, VectorPath path) {
    return path != VectorPath::Plain && separator.size() == 1 && separator[0] != '"';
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

#if defined(__SSE2__)
// The whole scan compiled for AVX-512, so that the masks are made in line.
template <class Field>
REZIZEZA_AVX512 bool avx512FieldsByParity(std::string_view line, char separator, Field field) {
    return fieldsByParity(
        line,
        [separator](const char* from, std::size_t n)
            REZIZEZA_AVX512 { return avx512Masks(from, n, separator, false); },
        field);
}
#endif

template <class Field>
bool fieldsByParity(std::string_view line, char separator, [[maybe_unused]] VectorPath path,
                    Field field) {
#if defined(__SSE2__)
    if (path == VectorPath::Avx512) return avx512FieldsByParity(line, separator, field);
#endif
    return fieldsByParity(
        line,
        [separator](const char* from, std::size_t n) {
            return baselineMasks(from, n, separator, false);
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
    if (parityApplies(separator, path)) {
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
    if (parityApplies(separator, path) && limit > 0 &&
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

CsvLineJoiner::CsvLineJoiner(std::string separator, VectorPath path)
    : separator_(std::move(separator)), path_(path) {}

std::size_t CsvLineJoiner::scanUnquoted(std::string_view text, std::size_t at) {
    if (separator_.size() <= 1) {
        // Every separator byte is a separator here, so only quotes need finding: whether one
        // opens a field depends on the byte just before it.
        if (text[at] == '"') return at + 1;  // inside a field: an ordinary character
        const void* quote = std::memchr(text.data() + at, '"', text.size() - at);
        const std::size_t stop =
            quote ? static_cast<std::size_t>(static_cast<const char*>(quote) - text.data())
                  : text.size();
        const char before = text[stop - 1];
        const bool fieldStart =
            before == '\r' || before == '\n' || (!separator_.empty() && before == separator_[0]);
        state_ = fieldStart ? State::FieldStart : State::Unquoted;
        return stop;
    }
    if (separatorMatched_ > 0) {
        for (; separatorMatched_ < separator_.size() && at < text.size(); ++at) {
            if (text[at] != separator_[separatorMatched_]) {
                separatorMatched_ = 0;
                return at;
            }
            ++separatorMatched_;
        }
        if (separatorMatched_ == separator_.size()) {
            separatorMatched_ = 0;
            state_ = State::FieldStart;
        }
        return at;
    }
    const std::size_t hit = findAnyOf(text, at, separator_[0], '\r', '\n');
    if (hit == npos) return text.size();
    if (text[hit] == '\r' || text[hit] == '\n') {
        state_ = State::FieldStart;
        return hit + 1;
    }
    std::size_t matched = 1;
    while (matched < separator_.size() && hit + matched < text.size() &&
           text[hit + matched] == separator_[matched]) {
        ++matched;
    }
    if (matched == separator_.size()) {
        state_ = State::FieldStart;
        return hit + matched;
    }
    if (hit + matched == text.size()) {
        separatorMatched_ = matched;
        return text.size();
    }
    return hit + 1;
}

bool CsvLineJoiner::passSimpleBlock(std::string_view block) {
    QuoteParity parity;
    switch (state_) {
        case State::FieldStart:
            break;
        case State::Unquoted:
            parity.afterBoundary = false;
            break;
        case State::Quoted:
            parity.open = true;
            break;
        case State::QuoteInQuoted:
            parity.afterBoundary = false;
            parity.closedLast = true;
            break;
        case State::QuotedAfterCR:
            return false;
    }
    const BlockMasks masks = masksOf(block.data(), block.size(), separator_[0], true, path_);
    if (!parity.follow(masks, masks.lineEnds)) return false;
    state_ = parity.open            ? State::Quoted
             : parity.closedLast    ? State::QuoteInQuoted
             : parity.afterBoundary ? State::FieldStart
                                    : State::Unquoted;
    return true;
}

std::size_t CsvLineJoiner::join(std::span<char> chunk) {
    const std::string_view text(chunk.data(), chunk.size());
    // Bytes before `copied` are joined into the first `joined` bytes; the joined text only ever
    // shrinks, so it never overwrites what is still to be scanned.
    std::size_t copied = 0;
    std::size_t joined = 0;
    const auto copyUpTo = [&](std::size_t end) {
        if (joined != copied)
            std::memmove(chunk.data() + joined, text.data() + copied, end - copied);
        joined += end - copied;
        copied = end;
    };
    // Blocks whose quotes the parity follows hold no quoted line break and are passed over
    // whole; after a block where it does not, the rule's own steps go on past that block.
    const bool parity = parityApplies(separator_, path_);
    std::size_t stepsUntil = 0;
    for (std::size_t at = 0; at < text.size();) {
        if (parity && at >= stepsUntil && at + 64 <= text.size()) {
            if (passSimpleBlock(text.substr(at, 64))) {
                at += 64;
                continue;
            }
            stepsUntil = at + 64;
        }
        switch (state_) {
            case State::FieldStart:
            case State::QuoteInQuoted:
                // Opening a field, or doubling a quote: either way the quote leads into quotes.
                if (text[at] == '"') {
                    state_ = State::Quoted;
                    ++at;
                } else {
                    state_ = State::Unquoted;
                }
                break;
            case State::Unquoted:
                at = scanUnquoted(text, at);
                break;
            case State::QuotedAfterCR:
                state_ = State::Quoted;
                if (text[at] == '\n') {
                    copyUpTo(at);
                    copied = ++at;
                }
                break;
            case State::Quoted: {
                const std::size_t hit = findAnyOf(text, at, '"', '\r', '\n');
                if (hit == npos) {
                    at = text.size();
                } else if (text[hit] == '"') {
                    state_ = State::QuoteInQuoted;
                    at = hit + 1;
                } else {
                    state_ = text[hit] == '\r' ? State::QuotedAfterCR : State::Quoted;
                    copyUpTo(hit);
                    chunk[joined++] = ' ';  // may be the line break's own place
                    ++joinedBreaks_;
                    copied = at = hit + 1;
                }
                break;
            }
        }
    }
    copyUpTo(text.size());
    return joined;
}

}  // namespace rezizeza
