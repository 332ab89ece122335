#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Times rezizeza-convert against the tools a user would otherwise reach for (../shared/bench)
# on generated address lists of 10,000, 100,000 and 1,000,000 lines, and checks that every
# peer writes byte for byte what we write.
# usage: bench/compare.sh [REPETITIONS]    (after ./check or ./run has built build/)
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)
peers=$(cd "$repo/../shared/bench" 2>/dev/null && pwd) || {
  echo "Vergleichsprogramme fehlen: $repo/../shared/bench" >&2; exit 1; }
ours=$repo/build/cli/rezizeza-convert
[ -x "$ours" ] || { echo "$ours fehlt: zuerst ./check oder ./run ausführen" >&2; exit 1; }
repetitions=${1:-5}

missing=()
command -v mlr >/dev/null || missing+=(miller)
[ -x /usr/bin/time ] || missing+=(time)
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installiere fehlende Pakete: ${missing[*]}"
  sudo=""; [ "$(id -u)" -eq 0 ] || sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# Workloads are generated once and kept; the name changes with the generator.
cache=${XDG_CACHE_HOME:-$HOME/.cache}/rezizeza-bench
mkdir -p "$cache"
generator_id=$(sha1sum "$peers/gen_addresses.py" | cut -c1-12)
workloads=()
for lines in 10000 100000 1000000; do
  file=$cache/addresses-$lines-$generator_id.csv
  if [ ! -s "$file" ]; then
    echo "Erzeuge $lines Zeilen: $file"
    python3 "$peers/gen_addresses.py" "$lines" "$file.part" && mv "$file.part" "$file"
  fi
  workloads+=("$lines=$file")
done

exec python3 "$repo/bench/compare_runs.py" "$ours" "$peers" "$repetitions" "${workloads[@]}"
