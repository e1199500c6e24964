#!/usr/bin/env bash
# Builds the programs, makes the built-in sample drawing, and runs projectsub on
# it in a temporary folder the way the launcher does: once removing only the
# temporary points, once removing every point. jwwkit info shows the points
# before and after. It needs only what the programs need (a user who has those
# packages need not be root); the build's output goes to build/demo-build.log.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
bash scripts/install-deps.sh programs
mkdir -p build
log=build/demo-build.log
echo "building the programs (output in $log)"
if ! bash scripts/build.sh build -DJWWKIT_TESTS=OFF >"$log" 2>&1; then
  tail -n 20 "$log" >&2
  echo "the build failed; the whole output is in $log" >&2
  exit 1
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp build/projectsub "$work/"
jwwkit=build/jwwkit

# The point lines of jwwkit info: all points, then the temporary ones.
points() {
  "$jwwkit" info "$1" | grep -E '^(entities|points|  temporary)'
}

# Pelmora.dat: 17 lines; line 15 rg1, 16 rg2, 17 cb2 (0: texts as in the input).
pelmora() {
  printf '50\n50\n480\n480\nTRUE\nFALSE\nFALSE\nFALSE\nFALSE\n\n\n%s\n1\nWindows\n%s\n%s\n0\n' \
    "$work/" "$1" "$2" >"$work/Pelmora.dat"
}

echo "== jwwkit sample in.jww"
"$jwwkit" sample "$work/in.jww"
echo
echo "== before: jwwkit info in.jww"
points "$work/in.jww"

run() {
  local rg1=$1 rg2=$2 out=$3 what=$4
  pelmora "$rg1" "$rg2"
  echo
  echo "== Pelmora.dat rg1=$rg1 rg2=$rg2 ($what)"
  echo "== projectsub a b in.jww $out"
  "$work/projectsub" a b "$work/in.jww" "$work/$out"
  if [ ! -f "$work/$out" ]; then
    echo "no output file: the conversion failed" >&2
    exit 1
  fi
  echo "output written: $(stat -c %s "$work/$out") bytes"
  points "$work/$out"
}

run 0 1 temporary-removed.jww "temporary points only, drawing and block definitions"
run 1 1 all-removed.jww "every point, drawing and block definitions"
