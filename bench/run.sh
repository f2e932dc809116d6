#!/usr/bin/env bash
# Runs every benchmark program of a build folder ($1, default build) and prints its results.
set -euo pipefail
build="${1:-build}"
status=0
found=0
while IFS= read -r program; do
  found=1
  echo "== ${program#"$build"/}"
  "$program" || status=1
done < <(find "$build/bench" -type f -perm -u+x -not -path '*/CMakeFiles/*' | sort)
if [ "$found" -eq 0 ]; then
  echo "No benchmark programs under $build/bench (configure with -DKORVANE_BENCH=ON)." >&2
  exit 1
fi
exit "$status"
