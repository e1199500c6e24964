#!/usr/bin/env bash
# Installs the build into a temporary prefix, builds the consumer program
# against it once through find_package(jwwkit) and once through pkg-config,
# and has both read sample.jww (or a drawing jwwkit makes, without the corpus).
#   consumer_test.sh BUILD_DIR SOURCE_DIR JWWKIT_PROGRAM
set -euo pipefail
build=$1 src=$2 jwwkit=$3
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

cmake --install "$build" --prefix "$tmp/prefix" >/dev/null
cmake -S "$src/tests/package/consumer" -B "$tmp/build" -DCMAKE_PREFIX_PATH="$tmp/prefix" >/dev/null
cmake --build "$tmp/build" >/dev/null

pc_dir=$(dirname "$(find "$tmp/prefix" -name jwwkit.pc)")
flags=$(PKG_CONFIG_PATH="$pc_dir" pkg-config --cflags --libs --static jwwkit)
# shellcheck disable=SC2086
c++ -std=c++20 "$src/tests/package/consumer/main.cpp" -o "$tmp/consumer_pc" $flags

drawing="$src/../shared/corpus/sample.jww"
if [ ! -f "$drawing" ]; then
  drawing="$tmp/sample.jww"
  "$jwwkit" sample "$drawing" >/dev/null
fi
for program in "$tmp/build/consumer" "$tmp/consumer_pc"; do
  out=$("$program" "$drawing")
  echo "$out"
  [[ $out == "jwwkit "*": version "*" entities, "*" block definitions" ]]
done
