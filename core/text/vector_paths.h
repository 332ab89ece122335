// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <vector>

namespace rezizeza {

// How the hot loops look at bytes. Every path gives exactly the result of the plain one.
enum class VectorPath {
    Plain,     // byte by byte
    Baseline,  // ByteBlock: 16 bytes, SSE2 on x86, plain loops elsewhere
    Avx2,      // 32 bytes
    Avx512,    // 64 bytes, with AVX-512BW, VBMI's table lookups and VBMI2's compressing store
};

// The widest path this processor runs, found once.
VectorPath fastestVectorPath();
// Every path this processor runs, Plain first.
std::vector<VectorPath> vectorPaths();

}  // namespace rezizeza
