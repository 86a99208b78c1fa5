#!/usr/bin/env bash
# Builds and runs the benchmarks; arguments go to Google Benchmark
# (for instance --benchmark_filter=Keyword).
set -euo pipefail
cd "$(dirname "$0")"
source scripts/setup.sh
zarno_install_missing
zarno_build --target zarno_bench
exec "${ZARNO_BUILD_DIR:-build}/bench/zarno_bench" "$@"
