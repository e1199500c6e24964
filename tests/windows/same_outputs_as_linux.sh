#!/usr/bin/env bash
# The Windows programs under Wine against the Linux programs: the same output
# files, byte for byte (DXF exports included), and the same messages.
#   same_outputs_as_linux.sh LINUX_BUILD PROJECTSUB_EXE JWWKIT_EXE CORPUS
# Exits 77 (skipped) when there is no Linux build to compare with.
set -euo pipefail
linux=$1
projectsub_exe=$2
jwwkit_exe=$3
corpus=${JWWKIT_CORPUS:-$4}
if [ ! -x "$linux/projectsub" ] || [ ! -x "$linux/jwwkit" ]; then
  echo "no Linux programs in $linux to compare with"
  exit 77
fi
export LC_ALL=C.UTF-8 WINEDEBUG=-all

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
checks=0

# The Windows form of a path: the drive Z: is the host's root.
winpath() { printf 'Z:%s' "${1//\//\\}"; }

# A DXF's creation time (and the editing time counted from it) comes from the
# input's birth time, which Wine reports as its write time: those four header
# values are left out of the comparison, everything else must be equal.
creation_free() {
  case $1 in
    *.dxf) awk '$0 ~ /^\$TD(U?CREATE|INDWG|USRTIMER)\r?$/ { print; getline; getline; print "time"; next } { print }' "$1" ;;
    *) cat "$1" ;;
  esac
}

same() { # what file-a file-b
  checks=$((checks + 1))
  if ! cmp -s <(creation_free "$2") <(creation_free "$3"); then
    echo "DIFFERS: $1"
    failures=$((failures + 1))
  fi
}

# Drawings: the built-in sample, the corpus's JWW drawings and JWS figures.
mkdir -p "$work/in"
"$linux/jwwkit" sample "$work/in/sample.jww" >/dev/null
if [ -d "$corpus" ]; then
  for f in "$corpus"/*.jww "$corpus"/*.jws; do
    [ -f "$f" ] && cp -p "$f" "$work/in/"
  done
else
  echo "no corpus at $corpus: the built-in sample only"
fi

# projectsub: installed beside Pelmora.dat as the launcher has it, Japanese
# input and output names with spaces, every removal setting and text form.
mkdir -p "$work/lin" "$work/win" "$work/drawings"
cp "$linux/projectsub" "$work/lin/"
cp "$projectsub_exe" "$work/win/projectsub.exe"
for dat in "0 1 0" "1 1 0" "0 0 0" "1 1 1" "0 1 2"; do
  read -r rg1 rg2 cb2 <<<"$dat"
  printf '50\n50\n480\n480\nTRUE\n\n\n\n\n\n\n\n1\nWindows\n%s\n%s\n%s\n' "$rg1" "$rg2" "$cb2" >"$work/lin/Pelmora.dat"
  cp "$work/lin/Pelmora.dat" "$work/win/Pelmora.dat"
  for f in "$work"/in/*.jww; do
    name=$(basename "$f" .jww)
    in="$work/drawings/図面 $name.jww"
    cp -p "$f" "$in"
    out_lin="$work/drawings/出力 結果 $name Linux.jww"
    out_win="$work/drawings/出力 結果 $name Windows.jww"
    "$work/lin/projectsub" 1 2 "$in" "$out_lin"
    wine "$work/win/projectsub.exe" 1 2 "$(winpath "$in")" "$(winpath "$out_win")"
    if [ ! -f "$out_lin" ] || [ ! -f "$out_win" ]; then
      echo "DIFFERS: projectsub $name ($dat): an output is missing"
      failures=$((failures + 1))
    else
      same "projectsub $name ($dat)" "$out_lin" "$out_win"
    fi
    rm -f "$in" "$out_lin" "$out_win"
  done
done

# jwwkit: the same commands in two folders of the same content, so the
# messages name the same files.
for side in lin win; do
  mkdir -p "$work/$side-cli"
  cp -p "$work"/in/* "$work/$side-cli/"
done
run() { # side command...
  local side=$1
  shift
  if [ "$side" = lin ]; then
    (cd "$work/lin-cli" && "$linux/jwwkit" "$@") >"$work/$side.out" 2>&1 || echo "exit $?" >>"$work/$side.out"
  else
    (cd "$work/win-cli" && wine "$jwwkit_exe" "$@") >"$work/$side.out" 2>&1 || echo "exit $?" >>"$work/$side.out"
  fi
}
for f in "$work"/in/*; do
  name=$(basename "$f")
  ext=${name##*.}
  for cmd in "info" "info --json" "convert" "strip-points" "strip-points --all --encoding utf16" \
    "to-dxf" "to-dxf --dxf-version r12 --space layouts --points cross"; do
    args=($cmd "$name")
    out=out.$ext
    case $cmd in
      convert* | strip-points*) args+=("$out") ;;
      to-dxf*) out=out.dxf && args+=("$out") ;;
    esac
    for side in lin win; do
      rm -f "$work/$side-cli/$out"
      run $side "${args[@]}"
    done
    same "jwwkit $cmd $name: messages" "$work/lin.out" "$work/win.out"
    if [ -f "$work/lin-cli/$out" ] || [ -f "$work/win-cli/$out" ]; then
      same "jwwkit $cmd $name: output" "$work/lin-cli/$out" "$work/win-cli/$out"
    fi
  done
done

echo "$((checks - failures)) passed, $failures failed"
[ $failures -eq 0 ]
