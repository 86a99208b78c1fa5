#!/usr/bin/env bash
# Installs what is missing, builds everything (the benchmarks too) and runs
# every test under a virtual X server. Exits non-zero on any failure.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/setup.sh
zarno_install_missing
zarno_build
cd "${ZARNO_BUILD_DIR:-build}"
xvfb-run -a ctest --output-on-failure -j "$(nproc)" "$@"
