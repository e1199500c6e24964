#!/usr/bin/env bash
# Installs the Debian packages the build needs, when some are missing.
#   install-deps.sh            the Linux build, its tests and the fuzzers
#   install-deps.sh programs   only what the library and the two programs need
#   install-deps.sh windows    also the Windows cross-build and Wine to test it
set -euo pipefail
pkgs=(cmake g++ make libicu-dev zlib1g-dev pkg-config libstb-dev)
if [ "${1:-}" != programs ]; then
  pkgs+=(libgtest-dev libbenchmark-dev clang libclang-rt-14-dev python3-ezdxf librsvg2-bin)
fi
windows=0
if [ "${1:-}" = windows ]; then
  windows=1
  # MinGW-w64 for 32-bit Windows (posix threads), its zlib, GoogleTest's
  # sources to build for it, and Wine with its 32-bit part.
  pkgs+=(g++-mingw-w64-i686-posix gcc-mingw-w64-i686-posix mingw-w64-i686-dev libz-mingw-w64-dev
    googletest wine wine32:i386)
fi
missing=()
for p in "${pkgs[@]}"; do
  dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
if [ "$(id -u)" -ne 0 ]; then
  echo "missing packages: ${missing[*]} (run as root, or install them with apt-get)" >&2
  exit 1
fi
export DEBIAN_FRONTEND=noninteractive
# wine32 is a package of the i386 architecture.
if [ $windows -eq 1 ] && ! dpkg --print-foreign-architectures | grep -qx i386; then
  dpkg --add-architecture i386
fi
apt-get update -qq
apt-get install -y -qq "${missing[@]}" >/dev/null
