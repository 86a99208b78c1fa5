#!/usr/bin/env bash
# Installs what is missing, builds and starts Zarno.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/setup.sh
zarno_install_missing
zarno_build --target zarno
exec "${ZARNO_BUILD_DIR:-build}/bin/zarno" "$@"
