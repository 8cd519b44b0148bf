#!/usr/bin/env bash
# Compiles the chain's sources (dsp/, effects/) and the fuzz programs' own
# the way scripts/fuzz does, so that code clang refuses cannot wait unseen
# for the next fuzzing run: configures FOLDER with fuzz/configure.sh and
# builds those object files in it, JOBS at a time. A warning clang gives on
# our own code fails it too, as GCC's do in the main build (the fuzz build
# itself keeps warnings from stopping a fuzzing run). Every object is made
# again, so that an object built before still shows its warnings; nothing is
# linked. ccache keeps the run short once the objects are in its cache, and
# repeats a cached object's warnings.
#
#   fuzz/compile_chain.sh FOLDER JOBS
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
build="${1:?usage: fuzz/compile_chain.sh FOLDER JOBS}"
jobs="${2:?usage: fuzz/compile_chain.sh FOLDER JOBS}"
mkdir -p "$build"
"$here/configure.sh" "$build" >"$build/configure.log" 2>&1 || { cat "$build/configure.log" >&2; exit 1; }
mapfile -t objects < <(cmake --build "$build" -- -t targets all | sed -n -E 's#^((dsp|effects|fuzz)/[^:]*\.o): .*#\1#p')
[ ${#objects[@]} -gt 50 ] || { echo "FAIL: only ${#objects[@]} of the chain's objects found in $build" >&2; exit 1; }
cmake --build "$build" -- -t clean "${objects[@]}" >/dev/null
status=0
cmake --build "$build" -- -k 0 -j "$jobs" "${objects[@]}" >"$build/compile.log" 2>&1 || status=$?
cat "$build/compile.log"
[ "$status" = 0 ] || exit 1
if grep -E ': warning: ' "$build/compile.log" | grep -v '^/usr/' >"$build/warnings.log"; then
  echo "FAIL: clang 14 warns on the chain's code:" >&2
  cat "$build/warnings.log" >&2
  exit 1
fi
echo "ok: ${#objects[@]} sources compile with clang 14 and the fuzz flags, without a warning"
