#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Times rezizeza-convert against the tools a user would otherwise reach for (bench/peers) on
# generated address lists and checks that every peer writes byte for byte what we write:
#   Windows-1252, 10,000 / 100,000 / 1,000,000 lines: the shell pipeline, Python, Miller;
#   UTF-8, 1,000,000 lines: the shell pipeline;
#   Windows-1252, 1,000,000 lines whose BLZ is 10000000 (every account sound): ours with the
#   recipient list cleaned beside ours without, with the same output;
#   with BENCH_LARGE=1 also Windows-1252, 14,000,000 lines (about 2 GB): the shell pipeline,
#   once, with the workload kept in the cache folder (needs about 4 GB free).
# usage: bench/compare.sh [REPETITIONS]    (after ./check or ./run has built build/)
set -euo pipefail
bench=$(cd "$(dirname "$0")" && pwd)
ours=$bench/../build/cli/rezizeza-convert
[ -x "$ours" ] || { echo "$ours fehlt: zuerst ./check oder ./run ausführen" >&2; exit 1; }
repetitions=${1:-5}

"$bench/../tools/install-deps.sh" bench

# Workloads are generated once and kept; the name changes with the generator.
cache=${XDG_CACHE_HOME:-$HOME/.cache}/rezizeza-bench
mkdir -p "$cache"
generator_id=$(sha1sum "$bench/gen_addresses.py" | cut -c1-12)
workload() {  # LINES ENCODING [BLZ]: prints LINES=FILE, generating the file when it is missing
  local file=$cache/addresses-$1-$2${3:+-$3}-$generator_id.csv
  if [ ! -s "$file" ]; then
    echo "Erzeuge $1 Zeilen ($2${3:+, BLZ $3}): $file" >&2
    python3 "$bench/gen_addresses.py" "$1" "$file.part" "$2" ";" ${3:+"$3"} && mv "$file.part" "$file"
  fi
  echo "$1=$file"
}

python3 "$bench/compare_runs.py" "$ours" "$repetitions" WindowsANSI \
  awk_pipeline.sh,python_csv.py,mlr_pipeline.sh \
  "$(workload 10000 cp1252)" "$(workload 100000 cp1252)" "$(workload 1000000 cp1252)"
echo
python3 "$bench/compare_runs.py" "$ours" "$repetitions" UTF-8 awk_pipeline.sh \
  "$(workload 1000000 utf-8)"
echo
python3 "$bench/compare_runs.py" --clean "$ours" "$repetitions" WindowsANSI "" \
  "$(workload 1000000 cp1252 10000000)"
if [ "${BENCH_LARGE:-0}" = 1 ]; then
  echo
  python3 "$bench/compare_runs.py" "$ours" 1 WindowsANSI awk_pipeline.sh \
    "$(workload 14000000 cp1252)"
fi
