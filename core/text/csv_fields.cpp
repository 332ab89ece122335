// SPDX-License-Identifier: GPL-3.0-or-later
#include "text/csv_fields.h"

#include <bit>
#include <cstring>
#include <utility>

#include "text/byte_block.h"
#include "text/fields.h"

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

}  // namespace

bool csvContainsSeparator(std::string_view line, std::string_view separator) {
    if (!hasQuote(line)) return containsSeparator(line, separator);
    return spanAt(line, separator, 0).end != npos;
}

std::int64_t csvFieldCount(std::string_view line, std::string_view separator) {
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
                    std::vector<std::string_view>& fields, std::string& scratch) {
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

CsvLineJoiner::CsvLineJoiner(std::string separator) : separator_(std::move(separator)) {}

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
    for (std::size_t at = 0; at < text.size();) {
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
