#!/usr/bin/env bash
# Times `jwwkit render` against `jwwkit convert` on the large drawing of
# make_large_drawing (1,000,000 entities, 1,000 block definitions), in
# alternating pairs:
#   bash bench/render_run.sh [REPETITIONS]      (default 5; medians are reported)
# Goal: render at most 3x the time of convert.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
reps=${1:-5}
cd "$root"
cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=RelWithDebInfo -DJWWKIT_BENCH=ON -DJWWKIT_TESTS=OFF >/dev/null
cmake --build build-bench -j "$(nproc)" --target jwwkit make_large_drawing >/dev/null

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
build-bench/bench/make_large_drawing "$work/large.jww"
cat "$work/large.jww" >/dev/null  # warm the page cache

seconds() {
  local t0=$EPOCHREALTIME
  "$@" >/dev/null
  local t1=$EPOCHREALTIME
  awk -v a="$t0" -v b="$t1" 'BEGIN { printf "%.6f\n", b - a }'
}
median() { sort -g | awk '{a[NR]=$1} END {print (NR%2) ? a[(NR+1)/2] : (a[NR/2]+a[NR/2+1])/2}'; }

: >"$work/convert.txt"
: >"$work/render.txt"
for _ in $(seq "$reps"); do
  seconds build-bench/jwwkit convert "$work/large.jww" "$work/out.jww" --force >>"$work/convert.txt"
  seconds build-bench/jwwkit render "$work/large.jww" "$work/out.svg" --force >>"$work/render.txt"
done
convert_s=$(median <"$work/convert.txt")
render_s=$(median <"$work/render.txt")
awk -v c="$convert_s" -v r="$render_s" -v reps="$reps" \
  -v jww="$(stat -c %s "$work/large.jww")" -v svg="$(stat -c %s "$work/out.svg")" 'BEGIN {
  mib = 1048576
  printf "drawing: %.1f MiB (1,000,000 entities, 1,000 block definitions); picture %.1f MiB\n", jww / mib, svg / mib
  printf "median of %d pairs: convert %.3f s, render %.3f s, ratio %.2f (goal <= 3)\n", reps, c, r, (c > 0 ? r / c : 0)
}'
