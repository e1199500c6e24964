#!/usr/bin/env bash
# Times `jwwkit to-dxf` on the large drawing of make_large_drawing (1,000,000
# entities, 1,000 block definitions) against a durable copy of the DXF file it
# wrote (cp, then fsync of the copy), in alternating pairs, and reports the
# peak resident memory of to-dxf against the drawing's size:
#   bash bench/to_dxf_run.sh [REPETITIONS] [DXF-VERSION]   (default 5 and 2007)
# Goal: at most 4x the durable copy; memory at most 2x the drawing + 64 MiB.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
reps=${1:-5}
version=${2:-2007}
cd "$root"
cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=RelWithDebInfo -DJWWKIT_BENCH=ON -DJWWKIT_TESTS=OFF >/dev/null
cmake --build build-bench -j "$(nproc)" --target jwwkit make_large_drawing >/dev/null

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
build-bench/bench/make_large_drawing "$work/large.jww"
cat "$work/large.jww" >/dev/null  # warm the page cache

median() { sort -g | awk '{a[NR]=$1} END {print (NR%2) ? a[(NR+1)/2] : (a[NR/2]+a[NR/2+1])/2}'; }

: >"$work/dxf.txt"
: >"$work/copy.txt"
: >"$work/rss.txt"
for _ in $(seq "$reps"); do
  rm -f "$work/out.dxf" "$work/copy.dxf"
  t0=$EPOCHREALTIME
  /usr/bin/time -f %M -o "$work/rss1.txt" \
    build-bench/jwwkit to-dxf "$work/large.jww" "$work/out.dxf" --dxf-version "$version" >/dev/null
  t1=$EPOCHREALTIME
  awk -v a="$t0" -v b="$t1" 'BEGIN { printf "%.6f\n", b - a }' >>"$work/dxf.txt"
  cat "$work/rss1.txt" >>"$work/rss.txt"
  t0=$EPOCHREALTIME
  cp "$work/out.dxf" "$work/copy.dxf"
  sync "$work/copy.dxf"
  t1=$EPOCHREALTIME
  awk -v a="$t0" -v b="$t1" 'BEGIN { printf "%.6f\n", b - a }' >>"$work/copy.txt"
done
dxf_s=$(median <"$work/dxf.txt")
copy_s=$(median <"$work/copy.txt")
rss_k=$(sort -g "$work/rss.txt" | tail -1)
awk -v d="$dxf_s" -v c="$copy_s" -v reps="$reps" -v rss="$rss_k" -v ver="$version" \
  -v jww="$(stat -c %s "$work/large.jww")" -v dxf="$(stat -c %s "$work/out.dxf")" 'BEGIN {
  mib = 1048576
  printf "drawing %.1f MiB (1,000,000 entities); DXF %s %.1f MiB\n", jww / mib, ver, dxf / mib
  printf "median of %d pairs: to-dxf %.3f s, cp + fsync %.3f s, ratio %.2f (goal <= 4)\n",
         reps, d, c, (c > 0 ? d / c : 0)
  limit = 2 * jww / mib + 64
  printf "peak memory %.1f MiB (goal <= 2 x drawing + 64 MiB = %.1f MiB)\n", rss / 1024, limit
}'
