// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "simd/kernels.h"

namespace rezizeza {

// One set of kernels per instruction set, each defined in its own file.
extern const Kernels kPlainKernels;
extern const Kernels kSse2Kernels;
// The SSE2 kernels that the AVX2 path uses too.
BlockMasks sse2QuoteMasks(const char* from, std::size_t n, char separator, bool lineEnds);
Decoded sse2DecodeUtf8Run(const char* in, std::size_t size, char* out, const char* twoByte);
#if defined(__SSE2__)
extern const Kernels kAvx2Kernels;
extern const Kernels kAvx512Kernels;
#endif

}  // namespace rezizeza
