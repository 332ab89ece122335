#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Fails when a tracked C++ file is not in the house format (.clang-format), naming each one.
set -euo pipefail
cd "$(dirname "$0")/.."
unformatted=()
while IFS= read -r -d '' file; do
  clang-format --style=file "$file" | cmp -s - "$file" || unformatted+=("$file")
done < <(git ls-files -z -- '*.cpp' '*.h')
[ ${#unformatted[@]} -eq 0 ] && exit 0
printf 'Nicht im Hausformat: %s\n' "${unformatted[@]}" >&2
echo "Beheben mit: git ls-files -z -- '*.cpp' '*.h' | xargs -0 clang-format -i" >&2
exit 1
