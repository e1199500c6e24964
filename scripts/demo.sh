#!/usr/bin/env bash
# Builds the programs and runs projectsub on a built-in sample drawing in a
# temporary folder, the way the launcher does, then shows what happened.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
bash scripts/install-deps.sh
bash scripts/build.sh build -DJWWKIT_TESTS=OFF

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp build/projectsub "$work/"
# Pelmora.dat: 17 lines; line 15 rg1=1 (all points), 16 rg2=1 (drawing too), 17 cb2=0.
printf '50\n50\n480\n480\nTRUE\nFALSE\nFALSE\nFALSE\nFALSE\n\n\n%s\n1\nWindows\n1\n1\n0\n' "$work/" >"$work/Pelmora.dat"
printf 'JwwData.' >"$work/in.jww"
echo "== projectsub a b $work/in.jww $work/out.jww"
"$work/projectsub" a b "$work/in.jww" "$work/out.jww"
if [ -f "$work/out.jww" ]; then
  echo "output written: $(stat -c %s "$work/out.jww") bytes"
else
  echo "no output file: reading and writing drawings are not built yet, so no conversion ran"
fi
