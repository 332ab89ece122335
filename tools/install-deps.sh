#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the Debian packages that are missing for a purpose, and those named after it:
#   install-deps.sh run [PACKAGE...]    building and starting the program
#   install-deps.sh check [PACKAGE...]  that, plus the tests, the benchmark and their checkers
#   install-deps.sh bench [PACKAGE...]  the tools bench/compare.sh times us against
#   install-deps.sh arm64 [PACKAGE...]  the cross compiler and emulator of tools/check-arm64.sh
# (tests/fuzz/run.sh adds its compiler as an extra package.) A package named PACKAGE:ARCH
# adds its architecture to dpkg first.
set -euo pipefail
run=(cmake ninja-build g++ pkg-config qt6-base-dev libgl-dev qt6-translations-l10n libktoblzcheck1-dev)
check=("${run[@]}" ktoblzcheck libgtest-dev libgmock-dev libbenchmark-dev desktop-file-utils appstream man-db
       dpkg-dev lintian clang-format git at-spi2-core python3-pyatspi dbus xvfb xauth)
bench=(miller time python3)
# libc6:arm64 brings iconv's gconv modules, which the decoder tests compare against; the core
# links libktoblzcheck, whose arm64 package installs beside the native one.
arm64=(crossbuild-essential-arm64 qemu-user-static libc6:arm64 libktoblzcheck1-dev:arm64
       googletest cmake ninja-build)
case "${1:-}" in
  run) packages=("${run[@]}") ;;
  check) packages=("${check[@]}") ;;
  bench) packages=("${bench[@]}") ;;
  arm64) packages=("${arm64[@]}") ;;
  *) echo "Aufruf: $0 run|check|bench|arm64 [PAKET...]" >&2; exit 2 ;;
esac
shift
packages+=("$@")
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
echo "Installiere fehlende Pakete: ${missing[*]}"
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
for p in "${missing[@]}"; do
  arch=${p##*:}
  [ "$arch" != "$p" ] || continue
  dpkg --print-foreign-architectures | grep -qx "$arch" || $sudo dpkg --add-architecture "$arch"
done
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
