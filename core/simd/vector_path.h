// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace rezizeza {

// How the hot loops look at bytes. Every path gives exactly the result of the plain one.
enum class VectorPath {
    Plain,   // byte by byte
    Sse2,    // ByteBlock: 16 bytes; without SSE2 (other processors) ByteBlock's plain loops
    Avx2,    // 32 bytes
    Avx512,  // 64 bytes, with AVX-512BW, VBMI's table lookups and VBMI2's compressing store
};

// The paths this processor runs, best first; Plain is always last.
std::span<const VectorPath> availableVectorPaths();

// The path every caller uses unless it names one: the best available, or the one that the
// environment variable REZIZEZA_VECTOR_PATH names (plain, sse2, avx2, avx512). A name that is
// unknown or that this processor cannot run is reported in one line on standard error, and the
// best path is used. Chosen once, at the first call.
VectorPath activeVectorPath();

// The choice activeVectorPath() makes for the name the environment gives (null: none), with
// the line it reports (empty when there is nothing to report).
struct VectorPathChoice {
    VectorPath path;
    std::string note;
};
VectorPathChoice chooseVectorPath(const char* forced);

std::string_view vectorPathName(VectorPath path);
std::optional<VectorPath> vectorPathNamed(std::string_view name);

}  // namespace rezizeza
