// SPDX-License-Identifier: GPL-3.0-or-later
#include "simd/kernels.h"

#include "simd/kernel_sets.h"

namespace rezizeza {

const Kernels& kernels(VectorPath path) {
    switch (path) {
        case VectorPath::Plain:
            return kPlainKernels;
        case VectorPath::Sse2:
            return kSse2Kernels;
#if defined(__SSE2__)
        case VectorPath::Avx2:
            return kAvx2Kernels;
        case VectorPath::Avx512:
            return kAvx512Kernels;
#else
        case VectorPath::Avx2:
        case VectorPath::Avx512:
            break;
#endif
    }
    return kPlainKernels;
}

}  // namespace rezizeza
