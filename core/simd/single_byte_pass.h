// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>

namespace rezizeza {

// A call back into the line collector: a function and what it works on.
struct Callback {
    const void* context;
    void (*function)(const void* context);

    template <class F>
    static Callback of(const F& f) {
        return {&f, [](const void* context) { (*static_cast<const F*>(context))(); }};
    }
    void operator()() const { function(context); }
};

// The line collector's state while a kernel decodes a single-byte encoding and cuts its lines:
// line ends, trailing blanks and Tabs and (where asked) quotes removed, separators counted.
struct SingleBytePass {
    const char* in;
    std::size_t n;
    std::size_t i;  // the next byte of `in`
    char* out;
    std::size_t used, keep;  // bytes of `out` in use; length up to what trimming keeps
    std::int64_t separators;
    bool lineHasBytes;
    int counted;  // the counted separator's byte, or -1
    bool deleteQuotes;
    // For bytes 0x80 to 0xFF: the plain character each becomes, and whether it becomes one
    // (high bit set), as tables for a vector lookup.
    const char* highSingle;
    const char* highPlain;
    // Takes the byte at `i` as the collector's own byte loop would, state updated.
    Callback putOne;
    // Ends the line being cut.
    Callback endLine;
};

// Bits below `count`, all of them from the mask's width on.
template <class Mask>
Mask lowMaskBits(std::uint32_t count) {
    return count >= 8 * sizeof(Mask) ? ~Mask{0} : (Mask{1} << count) - 1;
}

}  // namespace rezizeza
