// SPDX-License-Identifier: GPL-3.0-or-later
#include "simd/vector_path.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "simd/kernels.h"

namespace rezizeza {
namespace {

TEST(VectorPath, TheEnvironmentNamesAPathOrTheBestIsUsedWithOneLineSaid) {
    // The front of availableVectorPaths counts as best, and the back must be Plain, so Plain is
    // always among them.
    const VectorPath best = availableVectorPaths().front();
    const std::string bestName(vectorPathName(best));
    EXPECT_EQ(availableVectorPaths().back(), VectorPath::Plain);
    const struct {
        const char* name;
        const char* forced;
        VectorPath path;
        std::string note;
    } cases[] = {
        {"nothing forced", nullptr, best, ""},
        {"empty", "", best, ""},
        {"plain", "plain", VectorPath::Plain, ""},
        {"unknown", "avx9", best, "REZIZEZA_VECTOR_PATH=avx9 ist unbekannt; es gilt " + bestName},
        {"upper case is unknown", "SSE2", best,
         "REZIZEZA_VECTOR_PATH=SSE2 ist unbekannt; es gilt " + bestName},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const VectorPathChoice choice = chooseVectorPath(c.forced);
        EXPECT_EQ(choice.path, c.path);
        EXPECT_EQ(choice.note, c.note);
    }
    // Each named path is chosen only if this processor runs it; otherwise the best is used with a
    // note saying the named one does not run here.
    for (const VectorPath path :
         {VectorPath::Plain, VectorPath::Sse2, VectorPath::Avx2, VectorPath::Avx512}) {
        const std::string name(vectorPathName(path));
        SCOPED_TRACE(name);
        const VectorPathChoice choice = chooseVectorPath(name.c_str());
        const auto& available = availableVectorPaths();
        if (std::find(available.begin(), available.end(), path) != available.end()) {
            EXPECT_EQ(choice.path, path);
            EXPECT_EQ(choice.note, "");
            // The kernel table for a chosen path reports that same path.
            EXPECT_EQ(kernels(path).path, path);
        } else {
            EXPECT_EQ(choice.path, best);
            EXPECT_EQ(choice.note, "REZIZEZA_VECTOR_PATH=" + name +
                                       " läuft auf diesem Prozessor nicht; es gilt " + bestName);
        }
    }
}

}  // namespace
}  // namespace rezizeza
