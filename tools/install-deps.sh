#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the Debian packages that are missing for a purpose, and those named after it:
#   install-deps.sh run [PACKAGE...]    building and starting the program
#   install-deps.sh check [PACKAGE...]  that, plus the tests, the benchmark and their checkers
# (tests/fuzz/run.sh adds its compiler as an extra package.)
set -euo pipefail
run=(cmake ninja-build g++ pkg-config qt6-base-dev libgl-dev qt6-translations-l10n libktoblzcheck1-dev)
check=("${run[@]}" ktoblzcheck libgtest-dev libgmock-dev libbenchmark-dev desktop-file-utils appstream man-db
       dpkg-dev lintian clang-format git at-spi2-core python3-pyatspi dbus xvfb xauth)
case "${1:-}" in
  run) packages=("${run[@]}") ;;
  check) packages=("${check[@]}") ;;
  *) echo "Aufruf: $0 run|check [PAKET...]" >&2; exit 2 ;;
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
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
