#!/usr/bin/env bash
# Runs every fuzz target for SECONDS and prints, per target, how many inputs it ran and how many crashes
# (sanitizer reports, leaks, aborts, inputs that hang over 10 s or allocate over 64 MB) it found.
#   tests/fuzz/run.sh SECONDS [PARALLEL]
# The targets are built with clang and libFuzzer in build-fuzz (-DKORVANE_FUZZ=ON; the packages clang and
# libclang-rt-14-dev). PARALLEL targets run at once (default: half the cores). A target's corpus starts
# from its seeds and grows in build-fuzz/fuzz/<name>/corpus; what crashed is kept in .../crashes, its
# output in .../log. Exits non-zero when anything crashed.
set -euo pipefail

seconds=${1:?usage: tests/fuzz/run.sh SECONDS [PARALLEL]}
parallel=${2:-$(( ($(nproc) + 1) / 2 ))}
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${FUZZ_BUILD:-$root/build-fuzz}

if ! command -v clang++ >/dev/null; then
  echo "The fuzz targets need clang: apt-get install clang libclang-rt-14-dev" >&2
  exit 2
fi
targets=$(cd "$root/tests/fuzz" && ls ./*_fuzz.cpp | sed 's|^\./||; s|_fuzz\.cpp$||')
CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DKORVANE_FUZZ=ON >/dev/null
# shellcheck disable=SC2046
cmake --build "$build" -j "${JOBS:-$(nproc)}" --target $(printf 'fuzz_%s ' $targets) >/dev/null

# A target may add libFuzzer flags in a line "// fuzz flags: ..." of its source.
run_one() {
  local name=$1 place=$build/fuzz/$1 flags
  flags=$(sed -n 's|^// fuzz flags: ||p' "$root/tests/fuzz/${name}_fuzz.cpp")
  rm -rf "$place/crashes"
  mkdir -p "$place/corpus" "$place/crashes"
  # shellcheck disable=SC2086
  KORVANE_FUZZ_SEEDS=$place/corpus "$build/tests/fuzz/fuzz_$name" "$place/corpus" -max_total_time="$seconds" \
    -timeout=10 -malloc_limit_mb=64 -print_final_stats=1 -artifact_prefix="$place/crashes/" $flags \
    >"$place/log" 2>&1 || true
}
export -f run_one
export build root seconds
printf '%s\n' $targets | xargs -P "$parallel" -I{} bash -c 'run_one {}'

failed=0
printf '%-16s %14s %8s\n' target execs crashes
for name in $targets; do
  place=$build/fuzz/$name
  execs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$place/log" | grep -o '[0-9]*$' || true)
  [ -n "$execs" ] || execs=$(grep -o '^#[0-9]*' "$place/log" | tail -1 | tr -d '#' || true)
  crashes=$(find "$place/crashes" -type f | wc -l)
  [ "$crashes" -eq 0 ] || failed=1
  printf '%-16s %14s %8s\n' "$name" "${execs:-0}" "$crashes"
done
exit $failed
