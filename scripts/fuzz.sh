#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for SECONDS (default 60).
#   scripts/fuzz.sh [SECONDS] [TARGET...]
# Seeds: small drawings written by the library in every version, and the real
# drawings of ../shared/corpus when present. Findings land in build-fuzz/findings.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
seconds=${1:-60}
shift || true
cmake -S . -B build-fuzz -DJWWKIT_FUZZ=ON -DJWWKIT_TESTS=OFF -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build-fuzz -j "$(nproc)" >/dev/null

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for t in build-fuzz/fuzz/fuzz_*; do [ -x "$t" ] && targets+=("$(basename "$t")"); done
fi

seeds=build-fuzz/seeds
rm -rf "$seeds" && mkdir -p "$seeds/jww" "$seeds/jws" "$seeds/text"
build-fuzz/fuzz/make_seeds "$seeds/jww"
corpus=$root/../shared/corpus
if [ -d "$corpus" ]; then
  # The smallest real figures keep the fuzzer fast.
  find "$corpus" -name '*.jws' -size -8k -exec cp {} "$seeds/jws/" \;
fi
printf 'REF_FILE = ref.txt\r\n%%%%A\tvalue\r\n' >"$seeds/text/ref"
printf '50\n50\n480\n480\nTRUE\n\n\n\n\n\n\n/x/\n1\nWindows\n1\n1\n0\n' >"$seeds/text/settings"

status=0
for t in "${targets[@]}"; do
  case $t in
    fuzz_jww) dirs=("$seeds/jww") dict=fuzz/dict/jww.dict ;;
    fuzz_jws|fuzz_jwc|fuzz_jwk) dirs=("$seeds/jws" "$seeds/jww") dict=fuzz/dict/jww.dict ;;
    *) dirs=("$seeds/text") dict=fuzz/dict/text.dict ;;
  esac
  work=build-fuzz/work/$t
  findings=build-fuzz/findings/$t
  mkdir -p "$work" "$findings"
  echo "== $t for ${seconds}s"
  log=build-fuzz/$t.log
  if ! "build-fuzz/fuzz/$t" "$work" "${dirs[@]}" -dict="$dict" -max_total_time="$seconds" \
      -max_len=65536 -timeout=10 -rss_limit_mb=2048 -artifact_prefix="$findings/" \
      -print_final_stats=1 >"$log" 2>&1; then
    echo "$t: FAILED (see $log and $findings)"
    tail -n 30 "$log"
    status=1
  fi
  grep -E '^#[0-9]+.*(DONE|cov:)' "$log" | tail -n 1 || true
  grep -E 'stat::(number_of_executed_units|average_exec_per_sec|peak_rss_mb)' "$log" || true
done
exit $status
