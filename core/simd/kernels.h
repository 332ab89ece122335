// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>

#include "simd/field_cut.h"
#include "simd/marker_scan.h"
#include "simd/quote_parity.h"
#include "simd/single_byte_pass.h"
#include "simd/vector_path.h"

namespace rezizeza {

// Bytes read and written by a decoding kernel.
struct Decoded {
    std::size_t read, written;
};

// The loops that look at a block of bytes at a time, one set per vector path. Each file of an
// instruction set (plain.cpp, sse2.cpp, avx2.cpp, avx512.cpp) fills one of these; the callers
// take the rest of their input, which a kernel leaves to them, byte by byte.
struct Kernels {
    VectorPath path;
    // Cuts fields at `separator` from cut.at on while a whole block is left; true once the
    // cut's limit is reached.
    bool (*cutFields)(FieldCut& cut, char separator);
    // Hands the scan its candidates from `at` on while a whole block (past the marker's
    // length) is left; false once the scan's budget is spent.
    bool (*scanMarker)(MarkerScan& scan, std::size_t& at);
    // Decodes and cuts lines of a single-byte encoding whose ASCII stands for itself while two
    // whole blocks are left; hands the pass's putOne each byte that the block loop does not take.
    void (*passSingleBytes)(SingleBytePass& pass);
    // The quote, separator and line-end masks of `n` bytes (at most 64) from `from`.
    BlockMasks (*quoteMasks)(const char* from, std::size_t n, char separator, bool lineEnds);
    // Decodes UTF-8 into Mac OS Roman from `in` while it is ASCII, or, where the path can,
    // two-byte characters with a byte in `twoByte` (by code point, 0 where there is none).
    // Writes no more than it reads, and never past `size` bytes from `out`.
    Decoded (*decodeUtf8Run)(const char* in, std::size_t size, char* out, const char* twoByte);
};

// Every path's kernels, indexed by VectorPath; those a processor lacks are null.
extern const Kernels* const kKernelSets[4];

// The kernels of `path`, which must be one of availableVectorPaths().
inline const Kernels& kernels(VectorPath path = activeVectorPath()) {
    return *kKernelSets[static_cast<std::size_t>(path)];
}

}  // namespace rezizeza
