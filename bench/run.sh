#!/usr/bin/env bash
# Runs every benchmark program of a build folder ($1, default build), prints their results, and ends with
# a table of every figure against its target.
#
# A program reports each figure on a line of its own (bench/common/Target.h prints it):
#
#   RATIO <name> <value> <goal><target> <ok|MISSED>
#
# <name> has no blanks; <goal> is "<=" (at most) or ">=" (at least); a ratio of times is ours / theirs.
# Example: "RATIO decode-mp3 0.97 <=1.10 ok". A program that fails shows as FAILED in the table.
set -euo pipefail
build="${1:-build}"
status=0
found=0
table="$(mktemp)"
trap 'rm -f "$table"' EXIT
while IFS= read -r program; do
  found=1
  name="${program#"$build"/bench/}"
  echo "== $name"
  output="$(mktemp)"
  if ! "$program" 2>&1 | tee "$output"; then
    status=1
    echo "$name - - - FAILED" >>"$table"
  fi
  awk -v bench="$name" '$1 == "RATIO" && NF == 5 { print bench, $2, $3, $4, $5 }' "$output" >>"$table"
  rm -f "$output"
done < <(find "$build/bench" -type f -perm -u+x -not -path '*/CMakeFiles/*' | sort)
if [ "$found" -eq 0 ]; then
  echo "No benchmark programs under $build/bench (configure with -DKORVANE_BENCH=ON)." >&2
  exit 1
fi
echo
echo "== Figures against their targets"
{
  echo "program figure value target result"
  cat "$table"
} | awk '{ printf "%-16s %-40s %10s %10s  %s\n", $1, $2, $3, $4, $5 }'
missed="$(awk '$5 == "MISSED"' "$table" | wc -l)"
echo "$(wc -l <"$table") figures, $missed missed"
exit "$status"
