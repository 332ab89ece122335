// SPDX-License-Identifier: GPL-3.0-or-later
// The 32-byte path. Each kernel finishes with 16-byte blocks, so that less is left for the
// callers' byte loops.
#if defined(__SSE2__)

#include "simd/block_loops.h"
#include "simd/byte_block.h"
#include "simd/kernel_sets.h"
#include "simd/wide_blocks.h"

namespace rezizeza {
namespace {

REZIZEZA_AVX2 bool cutFields(FieldCut& cut, char separator) {
    return cutBlocks<Avx2Block>(cut, separator) || cutBlocks<ByteBlock>(cut, separator);
}
REZIZEZA_AVX2 bool scanMarker(MarkerScan& scan, std::size_t& at) {
    return scanBlocks<Avx2Block>(scan, at) && scanBlocks<ByteBlock>(scan, at);
}
REZIZEZA_AVX2 void passSingleBytes(SingleBytePass& pass) {
    passBlocks<Avx2Block>(pass);
    passBlocks<ByteBlock>(pass);
}

}  // namespace

// Quote masks and UTF-8 take 16 bytes at a time, as on the SSE2 path.
const Kernels kAvx2Kernels = {VectorPath::Avx2, cutFields,      scanMarker,
                              passSingleBytes,  sse2QuoteMasks, sse2DecodeUtf8Run};

}  // namespace rezizeza

#endif
