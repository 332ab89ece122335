#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the core and the converter for arm64 (no SSE, unsigned char) and runs their tests
# under qemu's user emulation. Installs the cross compiler, qemu and the arm64 C library
# first if they are missing. Usage: tools/check-arm64.sh [build folder]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build-arm64}
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"

# libc6:arm64 brings iconv's gconv modules, which the decoder tests compare against; the core
# links libktoblzcheck, whose arm64 package installs beside the native one.
packages=(crossbuild-essential-arm64 qemu-user-static libc6:arm64 libktoblzcheck1-dev:arm64
          googletest cmake ninja-build)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installiere fehlende Pakete: ${missing[*]}"
  dpkg --print-foreign-architectures | grep -qx arm64 || $sudo dpkg --add-architecture arm64
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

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

# Without the side threads: under qemu's user emulation a dynamically linked program hangs
# in its first pthread_create.
cmake -S "$root" -B "$build/project" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DGTest_DIR="$gtest_config" -DREZIZEZA_SIDE_THREADS=OFF \
  -DKtoBlzCheck_DIR=/usr/lib/aarch64-linux-gnu/cmake/KtoBlzCheck \
  -DREZIZEZA_WERROR=ON -DREZIZEZA_BUILD_UI=OFF -DREZIZEZA_BUILD_BENCH=OFF "${launcher[@]}" >/dev/null
cmake --build "$build/project" -j2
# Left to the native build: the install check runs host tools on the installed tree, and the
# tests that start a child process hang under qemu's user emulation (a forked child never runs
# on). The converter itself is checked below on the golden files instead.
skip='^(install_layout|ConvertTest\..*|Converter/.*'
skip+='|ReadFaults\.AFileThatCannotBeOpenedEmptiesTheLines'
skip+='|WriteFaults\.AFailedWriteLeavesTheOldFileAndNoTemporaryFile'
skip+='|AtomicFile\.AGroupThatCannotBeKeptLosesItsAccess)$'
ctest --test-dir "$build/project" --output-on-failure -j2 -E "$skip"

golden=$root/tests/cli/golden
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
convert=(qemu-aarch64-static -L /usr/aarch64-linux-gnu "$build/project/cli/rezizeza-convert")
export XDG_CONFIG_HOME=$out
"${convert[@]}" --encoding WindowsANSI --startpos Kontonummer --name 1 --vorname 2 --strasse 3 \
  --ort 4 --kontonummer 5 --blz 6 --kommentar 0 --verwendungszweck 7 \
  "$golden/beispiel.csv" "$out/beispiel.tab"
cmp "$out/beispiel.tab" "$golden/beispiel.expected"
"${convert[@]}" --preset Profi-Cash --encoding=0 "$golden/profi-cash.csv" "$out/profi-cash.tab"
cmp "$out/profi-cash.tab" "$golden/profi-cash.expected"
echo "arm64: Kern und Konverter bestehen ihre Tests."
