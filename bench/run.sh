#!/usr/bin/env bash
# Times projectsub removing every point from a large drawing against cp of the
# same file, and measures projectsub's peak resident memory against the file size.
# Then times reading a JWK of 80,000 and 100,000 texts and building a drawing of
# 1,000,000 lines (bench/lists_bench.cpp), which must grow linearly.
#   bash bench/run.sh [REPETITIONS]      (default 5; medians are reported)
# Goal: at most 2x the time of cp, peak RSS at most 1.5x the file size + 32 MiB.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
reps=${1:-5}
cd "$root"
cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=RelWithDebInfo -DJWWKIT_BENCH=ON -DJWWKIT_TESTS=OFF >/dev/null
cmake --build build-bench -j "$(nproc)" --target projectsub make_large_drawing lists_bench >/dev/null

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp build-bench/projectsub "$work/"
# Pelmora.dat: line 15 rg1=1 (every point), 16 rg2=1 (the drawing too), 17 cb2=0.
printf '50\n50\n480\n480\nTRUE\n\n\n\n\n\n\n\n1\nWindows\n1\n1\n0\n' >"$work/Pelmora.dat"
build-bench/bench/make_large_drawing "$work/large.jww"
size=$(stat -c %s "$work/large.jww")

# Seconds (wall, to the microsecond) and peak RSS (KiB, from GNU time) of one command.
measure() {
  local t0=$EPOCHREALTIME
  /usr/bin/time -f '%M' -o "$work/time.txt" "$@" >/dev/null
  local t1=$EPOCHREALTIME
  echo "$(awk -v a="$t0" -v b="$t1" 'BEGIN { printf "%.6f", b - a }') $(cat "$work/time.txt")"
}
median() { sort -g | awk '{a[NR]=$1} END {print (NR%2) ? a[(NR+1)/2] : (a[NR/2]+a[NR/2+1])/2}'; }

cat "$work/large.jww" >/dev/null  # warm the page cache
: >"$work/cp.txt"
: >"$work/ps.txt"
for _ in $(seq "$reps"); do
  rm -f "$work/copy.jww" "$work/out.jww"
  measure cp "$work/large.jww" "$work/copy.jww" >>"$work/cp.txt"
  measure "$work/projectsub" a b "$work/large.jww" "$work/out.jww" >>"$work/ps.txt"
  [ -f "$work/out.jww" ] || { echo "projectsub wrote no output" >&2; exit 1; }
done
cp_s=$(cut -d' ' -f1 "$work/cp.txt" | median)
ps_s=$(cut -d' ' -f1 "$work/ps.txt" | median)
rss_kib=$(cut -d' ' -f2 "$work/ps.txt" | median)
out_size=$(stat -c %s "$work/out.jww")

awk -v size="$size" -v out="$out_size" -v cp="$cp_s" -v ps="$ps_s" -v rss="$rss_kib" -v reps="$reps" 'BEGIN {
  mib = 1048576
  printf "drawing: %.1f MiB (1,000,000 entities, 1,000 block definitions); output %.1f MiB\n", size / mib, out / mib
  printf "median of %d runs: cp %.4f s, projectsub %.4f s, ratio %.2f (goal <= 2)\n", reps, cp, ps, (cp > 0 ? ps / cp : 0)
  limit = 1.5 * size + 32 * mib
  printf "projectsub peak RSS: %.1f MiB = %.2f x file size (goal <= 1.5 x file + 32 MiB = %.1f MiB)\n", rss * 1024 / mib, rss * 1024 / size, limit / mib
}'

# Medians of the list benchmarks, one line each.
build-bench/bench/lists_bench --benchmark_repetitions="$reps" --benchmark_format=csv 2>/dev/null |
  awk -F, '$1 ~ /_median"$/ {
    name = $1; gsub(/"/, "", name); sub(/_median$/, "", name)
    printf "median of %d runs: %s %.1f ms (CPU %.1f ms)\n", reps, name, $3, $4
  }' reps="$reps"
