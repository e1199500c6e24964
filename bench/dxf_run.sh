#!/usr/bin/env bash
# Times SaveDXF writing a model of 1,000,000 mixed entities against a durable copy
# of the file it wrote (cp, then fsync of the copy), in alternating pairs:
#   bash bench/dxf_run.sh [REPETITIONS] [VERSION]    (default 5 and 1 = AC1015)
# Reports the medians, SaveDXF's throughput in MB/s and the ratio of the two.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
reps=${1:-5}
version=${2:-1}
cd "$root"
cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=RelWithDebInfo -DJWWKIT_BENCH=ON -DJWWKIT_TESTS=OFF >/dev/null
cmake --build build-bench -j "$(nproc)" --target dxf_save >/dev/null

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
median() { sort -g | awk '{a[NR]=$1} END {print (NR%2) ? a[(NR+1)/2] : (a[NR/2]+a[NR/2+1])/2}'; }

: >"$work/save.txt"
: >"$work/copy.txt"
for _ in $(seq "$reps"); do
  rm -f "$work/out.dxf" "$work/copy.dxf"
  build-bench/bench/dxf_save "$work/out.dxf" 1000000 "$version" >>"$work/save.txt"
  t0=$EPOCHREALTIME
  cp "$work/out.dxf" "$work/copy.dxf"
  sync "$work/copy.dxf"
  t1=$EPOCHREALTIME
  awk -v a="$t0" -v b="$t1" 'BEGIN { printf "%.6f\n", b - a }' >>"$work/copy.txt"
done
save_s=$(cut -d' ' -f1 "$work/save.txt" | median)
size=$(head -1 "$work/save.txt" | cut -d' ' -f2)
cpu_s=$(cut -d' ' -f3 "$work/save.txt" | median)
copy_s=$(median <"$work/copy.txt")
awk -v size="$size" -v cpu="$cpu_s" -v save="$save_s" -v copy="$copy_s" -v reps="$reps" -v ver="$version" 'BEGIN {
  mb = 1000000
  printf "DXF version %d, 1,000,000 entities: %.1f MB\n", ver, size / mb
  printf "median of %d runs: SaveDXF %.3f s (%.1f MB/s), cp + fsync %.3f s (%.1f MB/s), ratio %.2f\n",
         reps, save, size / mb / save, copy, size / mb / copy, (copy > 0 ? save / copy : 0)
  printf "SaveDXF processor time %.3f s (%.1f MB/s of processor time)\n", cpu, size / mb / cpu
}'
