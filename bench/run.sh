#!/usr/bin/env bash
# Runs every benchmark program of a build folder ($1, default build), prints their results, and ends with
# a table of every figure against its target.
#
# A program reports each figure on a line of its own (bench/common/Target.h prints it):
#
#   RATIO <name> <value> <goal><target> <ok|MISSED>
#
# <name> has no blanks; <goal> is "<=" (at most) or ">=" (at least); a ratio of times is ours / theirs.
# Example: "RATIO decode-mp3 0.97 <=1.10 ok". A program that fails shows as FAILED in the table. The
# table gives beside each figure the one-minute load average of the machine when the figure was printed.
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
  if ! "$program" </dev/null 2>&1 | while IFS= read -r line; do
    printf '%s\n' "$line"
    read -r -a words <<<"$line"
    if [ "${#words[@]}" -eq 5 ] && [ "${words[0]}" = RATIO ]; then
      echo "$name ${words[1]} ${words[2]} ${words[3]} ${words[4]} $(cut -d' ' -f1 /proc/loadavg)" >>"$table"
    fi
  done; then
    status=1
    echo "$name - - - FAILED -" >>"$table"
  fi
done < <(find "$build/bench" -type f -perm -u+x -not -path '*/CMakeFiles/*' | sort)
if [ "$found" -eq 0 ]; then
  echo "No benchmark programs under $build/bench (configure with -DKORVANE_BENCH=ON)." >&2
  exit 1
fi
echo
echo "== Figures against their targets"
{
  echo "program figure value target result load"
  cat "$table"
} | awk '{ printf "%-36s %-24s %6s %8s  %-7s %s\n", $1, $2, $3, $4, $5, $6 }'
missed="$(awk '$5 == "MISSED"' "$table" | wc -l)"
echo "$(wc -l <"$table") figures, $missed missed"
exit "$status"
