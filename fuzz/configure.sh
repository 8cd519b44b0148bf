#!/usr/bin/env bash
# Configures the fuzz build into FOLDER, unless it already is: clang 14, the
# sanitizers and libFuzzer's coverage (FuzzFlags.cmake), warnings not fatal.
# scripts/fuzz builds its programs there; the test fuzz.clang_compiles_the_chain
# compiles the chain's sources there the same way.
#
#   fuzz/configure.sh FOLDER
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build="${1:?usage: fuzz/configure.sh FOLDER}"
if [ ! -f "$build/CMakeCache.txt" ]; then
  CC=clang-14 CXX=clang++-14 cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DTUMBRA_FUZZ=ON -DTUMBRA_WARNINGS_AS_ERRORS=OFF -DTUMBRA_TSAN=OFF
fi
