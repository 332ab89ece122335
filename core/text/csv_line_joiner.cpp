// SPDX-License-Identifier: GPL-3.0-or-later
#include "text/csv_line_joiner.h"

#include <cstring>
#include <utility>

#include "simd/byte_search.h"
#include "simd/kernels.h"

namespace rezizeza {
namespace {

constexpr std::size_t npos = std::string_view::npos;

}  // namespace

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
    const BlockMasks masks =
        kernels(path_).quoteMasks(block.data(), block.size(), separator_[0], true);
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
    const bool parity = quoteParityApplies(separator_, path_);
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
