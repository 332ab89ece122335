#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Fuzzes every target for SECONDS seconds (default 60), all at once, with libFuzzer, ASan and
# UBSan, built by clang-14 in build-fuzz/. New inputs go to build-fuzz/corpus/, failing inputs
# to build-fuzz/artifacts/; copy a failing input into tests/fuzz/corpus/<target>/ once it is
# fixed, so that ./check replays it from then on.
# ./check itself does not fuzz: that would need this second, clang build on every run. It
# replays the saved corpus instead, in the ordinary and in the sanitizer build.
set -euo pipefail
cd "$(dirname "$0")/../.."
tools/install-deps.sh run clang-14 libclang-rt-14-dev
seconds="${1:-60}"
build=build-fuzz
CC=clang-14 CXX=clang++-14 cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DREZIZEZA_FUZZ=ON -DREZIZEZA_BUILD_UI=OFF -DREZIZEZA_BUILD_TESTS=OFF \
  -DREZIZEZA_BUILD_BENCH=OFF >/dev/null
cmake --build "$build"

# UTF-16 guesses its byte order from the first 4096 bytes, so the reader gets longer inputs.
declare -A max_len=([address_lines]=20000 [settings_text]=4096 [client_records]=8192 [client_stream]=8192)
pids=()
for target in address_lines settings_text client_records client_stream; do
  corpus="$build/corpus/$target"
  artifacts="$build/artifacts/$target/"
  mkdir -p "$corpus" "$artifacts"
  "$build/tests/fuzz/${target}_fuzzer" "$corpus" "tests/fuzz/corpus/$target" \
    -max_total_time="$seconds" -max_len="${max_len[$target]}" -rss_limit_mb=2048 \
    -artifact_prefix="$artifacts" -print_final_stats=1 \
    >"$build/$target.log" 2>&1 &
  pids+=($!)
done
status=0
for i in "${!pids[@]}"; do
  wait "${pids[$i]}" || status=1
done
for target in address_lines settings_text client_records client_stream; do
  echo "== $target"
  grep -E '^(stat::number_of_executed_units|stat::peak_rss_mb|==[0-9]+==ERROR|SUMMARY)' \
    "$build/$target.log" || true
  ls "$build/artifacts/$target/" 2>/dev/null
done
exit "$status"
