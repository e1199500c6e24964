#!/usr/bin/env bash
# Builds and runs every test: the plain build, the ASan + UBSan build, then the
# Windows build under Wine (which also compares its programs with the plain
# build's).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
bash scripts/install-deps.sh
jobs=$(nproc)

bash scripts/build.sh build -DJWWKIT_TESTS=ON -DJWWKIT_SANITIZE=OFF
bash scripts/build.sh build-asan -DJWWKIT_TESTS=ON -DJWWKIT_SANITIZE=ON

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
status=0
# Each fuzz target for a while (FUZZ_SECONDS, default 60), so a reader that
# regresses shows on every run.
echo "== fuzzing (${FUZZ_SECONDS:-60} s per target)"
bash scripts/fuzz.sh "${FUZZ_SECONDS:-60}" || status=1
echo "== plain build"
ctest --test-dir build --output-on-failure -j "$jobs" || status=1
echo "== sanitizer build (ASan + UBSan)"
ctest --test-dir build-asan --output-on-failure -j "$jobs" || status=1
echo "== Windows build (MinGW-w64, 32-bit) under Wine"
JWWKIT_HOST_BUILD="$root/build" bash scripts/build-windows.sh build-windows || status=1
exit $status
