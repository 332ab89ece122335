// SPDX-License-Identifier: GPL-3.0-or-later
#include "output/tidy_blanks.h"

#include <cstdint>
#include <cstring>

#include "simd/byte_block.h"

namespace rezizeza {
namespace {

bool isBlank(char c) { return c == ' ' || c == '\t'; }

constexpr std::uint64_t kOnes = 0x0101010101010101ULL;
constexpr std::uint64_t kHighs = 0x8080808080808080ULL;

// The high bit of every byte of `word` that equals `byte`; exact, no false hits.
std::uint64_t bytesEqual(std::uint64_t word, unsigned char byte) {
    const std::uint64_t x = word ^ (kOnes * byte);
    return ~(((x & ~kHighs) + ~kHighs) | x) & kHighs;
}

// No blank or Tab at either end, no Tab, no two blanks in a row: eight bytes at a time, since
// nearly every value is tidy and this runs for every field of every record.
bool isTidy(std::string_view value) {
    if (value.empty()) return true;
    if (isBlank(value.front()) || isBlank(value.back())) return false;
    std::size_t i = 0;
    for (; i + 9 <= value.size(); i += 8) {
        std::uint64_t word;
        std::uint64_t next;
        std::memcpy(&word, value.data() + i, 8);
        std::memcpy(&next, value.data() + i + 1, 8);
        if ((bytesEqual(word, '\t') | (bytesEqual(word, ' ') & bytesEqual(next, ' '))) != 0) {
            return false;
        }
    }
    // The last byte is no blank, so a blank before it always has a byte after it.
    for (; i < value.size(); ++i) {
        if (value[i] == '\t' || (value[i] == ' ' && value[i + 1] == ' ')) return false;
    }
    return true;
}

}  // namespace

std::string_view tidyBlanks(std::string_view value, std::string& room) {
    if (isTidy(value)) return value;
    room.clear();
    bool blankBefore = false;
    for (const char c : value) {
        if (isBlank(c)) {
            blankBefore = true;
            continue;
        }
        if (blankBefore && !room.empty()) room += ' ';
        blankBefore = false;
        room += c;
    }
    return room;
}

bool valuesAreTidy(std::string_view line, char separator) {
    if (isBlank(separator)) return false;
    const auto isStop = [separator](char c) { return c == ' ' || c == '"' || c == separator; };
    constexpr std::size_t kSize = ByteBlock::kSize;
    if (line.size() < kSize) {
        for (std::size_t i = 0; i < line.size(); ++i) {
            if (line[i] == '\t') return false;
            if (line[i] == ' ' &&
                (i == 0 || i + 1 == line.size() || isStop(line[i - 1]) || isStop(line[i + 1]))) {
                return false;
            }
        }
        return true;
    }
    if (isBlank(line.front()) || isBlank(line.back())) return false;
    using Mask = ByteBlock::Mask;
    // Bit 0: the byte before the block is a blank, or a byte a blank must not touch.
    Mask blankBefore = 0;
    Mask stopBefore = 0;
    const auto tidy = [&](const char* from) {
        const ByteBlock block(from);
        const Mask blanks = block.equal(' ');
        const Mask stops = blanks | block.equal('"') | block.equal(separator);
        const Mask touching = (blanks & ((stops << 1) | stopBefore)) |
                              (stops & ((blanks << 1) | blankBefore)) | block.equal('\t');
        blankBefore = blanks >> (kSize - 1);
        stopBefore = stops >> (kSize - 1);
        return touching == 0;
    };
    std::size_t at = 0;
    for (; at + kSize <= line.size(); at += kSize) {
        if (!tidy(line.data() + at)) return false;
    }
    if (at == line.size()) return true;
    // The last bytes in a block that ends with the line, looked at again from its start.
    at = line.size() - kSize;
    blankBefore = line[at - 1] == ' ';
    stopBefore = isStop(line[at - 1]);
    return tidy(line.data() + at);
}

}  // namespace rezizeza
