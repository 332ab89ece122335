// SPDX-License-Identifier: GPL-3.0-or-later
#include "simd/vector_path.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace rezizeza {
namespace {

// The paths from best to worst. availableVectorPaths keeps this order, so its front is the path
// used when none is named.
constexpr std::array<VectorPath, 4> kPriority = {VectorPath::Avx512, VectorPath::Avx2,
                                                 VectorPath::Sse2, VectorPath::Plain};
// Indexed by VectorPath's value. Both vectorPathName and vectorPathNamed depend on this order
// matching the enum's.
constexpr std::array<std::string_view, 4> kNames = {"plain", "sse2", "avx2", "avx512"};

bool processorRuns(VectorPath path) {
#if defined(__SSE2__)
    // Fills in the processor feature data that the __builtin_cpu_supports calls below read.
    __builtin_cpu_init();
    // AVX2 counts only together with BMI, BMI2 and POPCNT, the targets the wide kernels are
    // compiled for, and AVX-512 requires all of these as well.
    const bool avx2 = __builtin_cpu_supports("avx2") && __builtin_cpu_supports("bmi") &&
                      __builtin_cpu_supports("bmi2") && __builtin_cpu_supports("popcnt");
    switch (path) {
        case VectorPath::Plain:
        case VectorPath::Sse2:
            return true;
        case VectorPath::Avx2:
            return avx2;
        case VectorPath::Avx512:
            return avx2 && __builtin_cpu_supports("avx512f") &&
                   __builtin_cpu_supports("avx512bw") && __builtin_cpu_supports("avx512vbmi") &&
                   __builtin_cpu_supports("avx512vbmi2");
    }
    // Reached only for a value outside the enumerators.
    return false;
#else
    // Without SSE2 the 16-byte path runs ByteBlock's plain loops, so it works on any processor.
    return path == VectorPath::Plain || path == VectorPath::Sse2;
#endif
}

}  // namespace

std::span<const VectorPath> availableVectorPaths() {
    // Built at the first call only. Plain always passes processorRuns, so the list is never empty
    // and front() has a path to return.
    static const std::vector<VectorPath> available = [] {
        std::vector<VectorPath> paths;
        for (const VectorPath path : kPriority) {
            if (processorRuns(path)) paths.push_back(path);
        }
        return paths;
    }();
    return available;
}

VectorPathChoice chooseVectorPath(const char* forced) {
    const VectorPath best = availableVectorPaths().front();
    // A null or empty name gives the best path and an empty note.
    if (forced == nullptr || *forced == '\0') return {best, {}};
    const std::optional<VectorPath> named = vectorPathNamed(forced);
    // A known name wins only if this processor runs it. For example, "avx2" on a processor without
    // BMI2 falls through to the note.
    if (named && processorRuns(*named)) return {*named, {}};
    // A developer's line, not the user's: it stays here rather than among the program's
    // messages, so that the lowest layer needs none of the layers above it.
    const std::string why = named ? "läuft auf diesem Prozessor nicht" : "ist unbekannt";
    // For example, an unknown "neon" where AVX2 is best gives "REZIZEZA_VECTOR_PATH=neon ist
    // unbekannt; es gilt avx2".
    return {best, "REZIZEZA_VECTOR_PATH=" + std::string(forced) + " " + why + "; es gilt " +
                      std::string(vectorPathName(best))};
}

VectorPath activeVectorPath() {
    // Being static, the environment is read and any note printed only once, at the first call.
    static const VectorPath active = [] {
        const VectorPathChoice choice = chooseVectorPath(std::getenv("REZIZEZA_VECTOR_PATH"));
        if (!choice.note.empty()) std::fprintf(stderr, "%s\n", choice.note.c_str());
        return choice.path;
    }();
    return active;
}

std::string_view vectorPathName(VectorPath path) { return kNames[static_cast<std::size_t>(path)]; }

std::optional<VectorPath> vectorPathNamed(std::string_view name) {
    // An exact, case-sensitive match: "SSE2" gives nullopt.
    for (std::size_t k = 0; k < kNames.size(); ++k) {
        if (kNames[k] == name) return static_cast<VectorPath>(k);
    }
    return std::nullopt;
}

}  // namespace rezizeza
