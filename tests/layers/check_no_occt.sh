#!/usr/bin/env bash
# Fails when the program's dynamic section names an OpenCascade library:
# OpenCascade is linked into the benchmarks alone.
#   check_no_occt.sh BINARY
set -euo pipefail
binary="$1"
needed=$(readelf -d "$binary" | grep '(NEEDED)' || true)
if [ -z "$needed" ]; then
  echo "no libraries listed in the dynamic section of $binary: nothing was checked" >&2
  exit 1
fi
if found=$(grep -Ei 'libTK[A-Za-z0-9]*\.so|opencascade|occt' <<<"$needed"); then
  echo "$binary needs OpenCascade:" >&2
  echo "$found" >&2
  exit 1
fi
