#!/usr/bin/env bash
# Times the programs on large generated drawings against a durable copy of the
# same file (cp, then fsync of the copy: our output is fsynced too), in
# alternating pairs, and reports medians, ratios and peak resident memory:
#   bash bench/run.sh [REPETITIONS]      (default 5 pairs; medians are reported)
# Goals: projectsub removing every point from the 1,000,000-entity drawing at
# most 2x the durable copy, peak RSS at most 1.5x the file + 32 MiB;
# jwwkit strip-points and convert alike; projectsub on the corpus sample.jww at
# most 1.5x; reading and writing 10x the entities costs at most 11x the time
# (JWW and JWS drawings, JWK texts). Last, the list benchmarks
# (bench/lists_bench.cpp: reading a JWK of 80,000 and 100,000 texts, building a
# drawing of 1,000,000 lines).
# Wall times move with the load of other processes: repeat when it changes.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
reps=${1:-5}
cd "$root"
cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=RelWithDebInfo -DJWWKIT_BENCH=ON -DJWWKIT_TESTS=OFF >/dev/null
cmake --build build-bench -j "$(nproc)" --target projectsub jwwkit make_large_drawing lists_bench >/dev/null

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp build-bench/projectsub "$work/"
jwwkit=build-bench/jwwkit
# Pelmora.dat: line 15 rg1=1 (every point), 16 rg2=1 (the drawing too), 17 cb2=0.
printf '50\n50\n480\n480\nTRUE\n\n\n\n\n\n\n\n1\nWindows\n1\n1\n0\n' >"$work/Pelmora.dat"
gen=build-bench/bench/make_large_drawing
$gen "$work/large.jww"
$gen "$work/small.jww" 100000 100
$gen "$work/large.jws" 1000000 1000
$gen "$work/small.jws" 100000 100
$gen "$work/large.jwk" 1000000
$gen "$work/small.jwk" 100000
cat "$work"/*.jw? >/dev/null  # warm the page cache

median() { sort -g | awk '{a[NR]=$1} END {print (NR%2) ? a[(NR+1)/2] : (a[NR/2]+a[NR/2+1])/2}'; }
# Seconds (wall, to the microsecond) of one command; its peak RSS (KiB, from
# GNU time) goes to $work/rss.txt.
timed() {
  local t0=$EPOCHREALTIME
  /usr/bin/time -f '%M' -o "$work/rss.txt" "$@" >/dev/null
  local t1=$EPOCHREALTIME
  awk -v a="$t0" -v b="$t1" 'BEGIN { printf "%.6f\n", b - a }'
}

# pair NAME IN OUT COMMAND...: REPS alternating pairs of the command (which
# writes OUT) and a durable copy of IN; prints the medians, the ratio and the
# peak memory.
pair() {
  local name=$1 in=$2 out=$3
  shift 3
  : >"$work/a.txt"
  : >"$work/b.txt"
  : >"$work/m.txt"
  for _ in $(seq "$reps"); do
    rm -f "$out" "$work/copy"
    timed "$@" >>"$work/a.txt"
    cat "$work/rss.txt" >>"$work/m.txt"
    [ -f "$out" ] || { echo "$name wrote no output" >&2; exit 1; }
    timed sh -c 'cp "$1" "$2" && sync "$2"' copy "$in" "$work/copy" >>"$work/b.txt"
  done
  local a b m
  a=$(median <"$work/a.txt")
  b=$(median <"$work/b.txt")
  m=$(median <"$work/m.txt")
  awk -v n="$name" -v a="$a" -v b="$b" -v m="$m" -v size="$(stat -c %s "$in")" -v g="$GOAL" 'BEGIN {
    mib = 1048576
    printf "%-34s %8.4f s  copy+fsync %8.4f s  ratio %5.2f (goal <= %s)  peak %6.1f MiB (goal <= %.1f)\n",
           n, a, b, (b > 0 ? a / b : 0), g, m / 1024, (1.5 * size + 32 * mib) / mib
  }'
}

# linear NAME SMALL LARGE: median time of convert on 10x the entities over the
# time on SMALL.
linear() {
  local name=$1 small=$2 large=$3 ext=${2##*.}
  : >"$work/s.txt"
  : >"$work/l.txt"
  for _ in $(seq "$reps"); do
    rm -f "$work/s.$ext" "$work/l.$ext"
    timed $jwwkit convert "$small" "$work/s.$ext" >>"$work/s.txt"
    timed $jwwkit convert "$large" "$work/l.$ext" >>"$work/l.txt"
  done
  local s l
  s=$(median <"$work/s.txt")
  l=$(median <"$work/l.txt")
  awk -v n="$name" -v s="$s" -v l="$l" 'BEGIN {
    printf "%-34s 100,000 %7.4f s  1,000,000 %7.4f s  ratio %5.2f (goal <= 11)\n", n, s, l, (s > 0 ? l / s : 0)
  }'
}

mib() { awk -v b="$(stat -c %s "$1")" 'BEGIN { printf "%.1f MiB", b / 1048576 }'; }
echo "drawing: $(mib "$work/large.jww") (1,000,000 entities, 1,000 block definitions); median of $reps alternating pairs"
GOAL=2 pair "projectsub (every point)" "$work/large.jww" "$work/out.jww" \
  "$work/projectsub" a b "$work/large.jww" "$work/out.jww"
GOAL=2 pair "jwwkit strip-points --all" "$work/large.jww" "$work/strip.jww" \
  $jwwkit strip-points "$work/large.jww" "$work/strip.jww" --all --force
GOAL=2 pair "jwwkit convert" "$work/large.jww" "$work/conv.jww" \
  $jwwkit convert "$work/large.jww" "$work/conv.jww" --force
sample="$root/../shared/corpus/sample.jww"
if [ -f "$sample" ]; then
  cp "$sample" "$work/sample.jww"
  GOAL=1.5 pair "projectsub sample.jww" "$work/sample.jww" "$work/sample-out.jww" \
    "$work/projectsub" a b "$work/sample.jww" "$work/sample-out.jww"
else
  echo "projectsub sample.jww: skipped (no corpus beside the repository)"
fi
echo "linearity of jwwkit convert (read and write):"
linear "  JWW drawing" "$work/small.jww" "$work/large.jww"
linear "  JWS figure" "$work/small.jws" "$work/large.jws"
linear "  JWK symbol texts" "$work/small.jwk" "$work/large.jwk"

# Medians of the list benchmarks, one line each.
build-bench/bench/lists_bench --benchmark_repetitions="$reps" --benchmark_format=csv 2>/dev/null |
  awk -F, '$1 ~ /_median"$/ {
    name = $1; gsub(/"/, "", name); sub(/_median$/, "", name)
    printf "median of %d runs: %s %.1f ms (CPU %.1f ms)\n", reps, name, $3, $4
  }' reps="$reps"
