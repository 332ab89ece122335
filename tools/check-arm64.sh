#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the core and the converter for arm64 (no SSE, unsigned char) and runs their tests
# under qemu's user emulation. Installs the cross compiler, qemu and the arm64 C library
# first if they are missing (tools/install-deps.sh arm64).
# Usage: tools/check-arm64.sh [build folder]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build-arm64}
"$root/tools/install-deps.sh" arm64

toolchain=$root/cmake/aarch64-linux-gnu.cmake
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)

# GoogleTest from Debian's sources, built with the cross compiler.
gtest=$build/googletest
if [ ! -d "$gtest/install" ]; then
  cmake -S /usr/src/googletest -B "$gtest/build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DBUILD_GMOCK=OFF -DCMAKE_INSTALL_PREFIX="$gtest/install" \
    "${launcher[@]}" >/dev/null
  cmake --build "$gtest/build" -j2 >/dev/null
  cmake --install "$gtest/build" >/dev/null
fi
gtest_config=$(find "$gtest/install" -name GTestConfig.cmake -printf '%h')

# The configuration that ships: helper threads on, linked against the arm64 packages' libraries.
# Every test runs, the converter's (its golden files among them) and the install check's
# through the emulator.
cmake -S "$root" -B "$build/project" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DGTest_DIR="$gtest_config" \
  -DKtoBlzCheck_DIR=/usr/lib/aarch64-linux-gnu/cmake/KtoBlzCheck \
  -DREZIZEZA_WERROR=ON -DREZIZEZA_BUILD_UI=OFF -DREZIZEZA_BUILD_BENCH=OFF "${launcher[@]}" >/dev/null
cmake --build "$build/project" -j2
ctest --test-dir "$build/project" --output-on-failure -j2

echo "arm64: Kern und Konverter bestehen ihre Tests."
