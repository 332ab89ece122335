// SPDX-License-Identifier: GPL-3.0-or-later
#include "text/vector_paths.h"

namespace rezizeza {

std::vector<VectorPath> vectorPaths() {
    // Plain and Baseline are always listed, since Baseline runs plain loops where SSE2 is absent.
    std::vector<VectorPath> paths{VectorPath::Plain, VectorPath::Baseline};
#if defined(__SSE2__)
    __builtin_cpu_init();
    const bool avx2 = __builtin_cpu_supports("avx2") && __builtin_cpu_supports("bmi") &&
                      __builtin_cpu_supports("bmi2") && __builtin_cpu_supports("popcnt");
    if (avx2) paths.push_back(VectorPath::Avx2);
    // Avx512 is added only after Avx2, so the list grows from narrowest to widest and back() is
    // the widest.
    if (avx2 && __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
        __builtin_cpu_supports("avx512vbmi") && __builtin_cpu_supports("avx512vbmi2")) {
        paths.push_back(VectorPath::Avx512);
    }
#endif
    return paths;
}

VectorPath fastestVectorPath() {
    // A function-local static, so the detection runs once and its initialization is thread-safe.
    static const VectorPath fastest = vectorPaths().back();
    return fastest;
}

}  // namespace rezizeza
