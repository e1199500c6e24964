#!/usr/bin/env bash
# Cross-builds the Windows programs and their tests (32-bit, statically linked)
# with MinGW-w64 and runs the tests under Wine; ends with CTest's summary.
#   build-windows.sh [DIR]      (DIR defaults to build-windows)
# JWWKIT_HOST_BUILD names the Linux build folder whose programs the Windows
# ones are compared with (default: build, when it holds them).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
dir="$root/${1:-build-windows}"
cd "$root"
bash scripts/install-deps.sh windows

# A Wine prefix of our own, quiet, without the Mono and Gecko add-ons (there
# is nothing to download them from, and console programs need neither).
export WINEPREFIX="$dir/wine"
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
# Wine turns the Unix arguments into UTF-16 through the locale's encoding.
export LC_ALL=C.UTF-8
mkdir -p "$dir"
start=$(date +%s)
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  wineboot --init >/dev/null 2>&1
  # Its server must end before ours starts persistent.
  wineserver -w || true
fi
# One server for all the test programs, ended when this script ends.
wineserver -p || true
trap 'wineserver -k 2>/dev/null || true' EXIT
# Start Wine's background services now, detached from our output: started by
# the first test program instead, they would inherit its output pipe and keep
# CTest's test listing waiting for an end of file that never comes.
wineboot </dev/null >/dev/null 2>&1 || true
echo "wine prefix ready in $(($(date +%s) - start)) s"

host_build=${JWWKIT_HOST_BUILD:-$root/build}
cmake -S "$root" -B "$dir" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-i686.cmake" \
  -DCMAKE_BUILD_TYPE=Release -DJWWKIT_TESTS=ON -DJWWKIT_HOST_BUILD="$host_build" >/dev/null
cmake --build "$dir" -j "$(nproc)"
echo "built in $(($(date +%s) - start)) s: $(stat -c '%n %s bytes' "$dir/projectsub.exe" "$dir/jwwkit.exe" | sed "s|$dir/||g" | paste -sd ' ' | sed 's/ bytes /, /')"

# A test that fails under Wine runs once more: a loaded machine has seen Wine
# fault at a test program's exit after all its tests passed, which did not
# come back when the same test ran again. A real fault fails twice.
ctest --test-dir "$dir" --output-on-failure -j "$(nproc)" --repeat until-pass:2
