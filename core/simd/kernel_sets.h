// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "simd/kernels.h"

namespace rezizeza {

// One set of kernels per instruction set, each defined in its own file.
extern const Kernels kPlainKernels;
extern const Kernels kSse2Kernels;
#if defined(__SSE2__)
extern const Kernels kAvx2Kernels;
extern const Kernels kAvx512Kernels;
#endif

}  // namespace rezizeza
