#!/usr/bin/env bash
# Builds and runs the benchmarks; arguments go to Google Benchmark
# (for instance --benchmark_filter=Keyword).
set -euo pipefail
cd "$(dirname "$0")"
source scripts/setup.sh
ZARNO_PACKAGES+=("${ZARNO_BENCH_PACKAGES[@]}")
zarno_install_missing
# A build folder configured before those packages came looks for them again.
if [ -f "${ZARNO_BUILD_DIR:-build}/build.ninja" ]; then
  cmake -S . -B "${ZARNO_BUILD_DIR:-build}" > /dev/null
fi
zarno_build --target zarno_bench
exec "${ZARNO_BUILD_DIR:-build}/bench/zarno_bench" "$@"
