// SPDX-License-Identifier: GPL-3.0-or-later
#include "simd/kernels.h"

#include "simd/kernel_sets.h"

namespace rezizeza {

#if defined(__SSE2__)
// The array follows VectorPath's order, so kernels() can index it by the path's number.
const Kernels* const kKernelSets[4] = {&kPlainKernels, &kSse2Kernels, &kAvx2Kernels,
                                       &kAvx512Kernels};
#else
// Without SSE2 only the plain and 16-byte sets exist, and the wider paths stay null.
const Kernels* const kKernelSets[4] = {&kPlainKernels, &kSse2Kernels, nullptr, nullptr};
#endif

}  // namespace rezizeza
