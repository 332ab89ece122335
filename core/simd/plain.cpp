// SPDX-License-Identifier: GPL-3.0-or-later
// The plain path: no kernel looks at blocks, so the callers' own byte loops do all the work.
// The other paths are tested against it.
#include "simd/kernel_sets.h"

namespace rezizeza {
namespace {

bool cutFields(FieldCut&, char) { return false; }
bool scanMarker(MarkerScan&, std::size_t&) { return true; }
void passSingleBytes(SingleBytePass&) {}

BlockMasks quoteMasks(const char* from, std::size_t n, char separator, bool lineEnds) {
    BlockMasks masks;
    for (std::size_t k = 0; k < n; ++k) {
        const std::uint64_t bit = std::uint64_t{1} << k;
        if (from[k] == '"') masks.quotes |= bit;
        if (from[k] == separator) masks.boundaries |= bit;
        if (lineEnds && (from[k] == '\r' || from[k] == '\n')) masks.lineEnds |= bit;
    }
    return completed(masks, n);
}

Decoded decodeUtf8Run(const char*, std::size_t, char*, const char*) { return {0, 0}; }

}  // namespace

const Kernels kPlainKernels = {VectorPath::Plain, cutFields,  scanMarker,
                               passSingleBytes,   quoteMasks, decodeUtf8Run};

}  // namespace rezizeza
