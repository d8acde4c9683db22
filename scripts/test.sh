#!/usr/bin/env bash
# Sets up, builds (release with debug info) and runs every test. Benchmarks and long soaks are
# separate: see the README.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
build=${BUILD_DIR:-build}
cmake --preset default -B "$build" >/dev/null
cmake --build "$build" -j "$(nproc)"
(cd "$build" && ctest --output-on-failure -j "$(nproc)" --timeout 600)
# The fuzz targets on clang with libFuzzer: a short run of each from its committed corpus.
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$(nproc)"
ctest --preset fuzz -j "$(nproc)"
