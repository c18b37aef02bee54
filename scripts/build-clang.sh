#!/usr/bin/env bash
# Builds every target (program, plug-ins, tools, tests, benchmarks) with clang
# in build-clang/ (or $TINTONIA_CLANG_BUILD_DIR), unoptimised and without debug
# information: it checks that the code compiles with a second compiler, and
# runs nothing. clang comes with `scripts/install-deps.sh --fuzz`.
set -euo pipefail
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${TINTONIA_CLANG_BUILD_DIR:-$top/build-clang}
jobs=${TINTONIA_JOBS:-2}
"$top/scripts/install-deps.sh" --fuzz
start=$(date +%s)
cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=ClangCheck \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_C_FLAGS_CLANGCHECK=-O0 -DCMAKE_CXX_FLAGS_CLANGCHECK=-O0 "$@"
cmake --build "$build" -j "$jobs"
echo "clang build: $(( $(date +%s) - start )) s"
