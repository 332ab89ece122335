// SPDX-License-Identifier: GPL-3.0-or-later
// The 16-byte path: ByteBlock, SSE2 on x86 and plain loops of the same width elsewhere.
#include "simd/block_loops.h"
#include "simd/byte_block.h"
#include "simd/kernel_sets.h"

namespace rezizeza {
namespace {

bool cutFields(FieldCut& cut, char separator) { return cutBlocks<ByteBlock>(cut, separator); }
bool scanMarker(MarkerScan& scan, std::size_t& at) { return scanBlocks<ByteBlock>(scan, at); }
void passSingleBytes(SingleBytePass& pass) { passBlocks<ByteBlock>(pass); }

}  // namespace

BlockMasks sse2QuoteMasks(const char* from, std::size_t n, char separator, bool lineEnds) {
    return blockMasks<ByteBlock>(from, n, separator, lineEnds);
}

Decoded sse2DecodeUtf8Run(const char* in, std::size_t size, char* out, const char*) {
    return copyAsciiBlocks<ByteBlock>(in, size, out);
}

const Kernels kSse2Kernels = {VectorPath::Sse2, cutFields,      scanMarker,
                              passSingleBytes,  sse2QuoteMasks, sse2DecodeUtf8Run};

}  // namespace rezizeza
