#!/usr/bin/env bash
# Keeps the layers of src/: a lower layer never includes a header of a higher
# one (a lower form reaches a higher window through a hook that the higher one
# sets). Checks every source under the given src folder (default: the
# project's), names each include that breaks a rule, and exits 1 if any does.
set -euo pipefail
src="$(cd "${1:-$(dirname "$0")/../../src}" && pwd)"
cd "$(dirname "$src")"
top="$(basename "$src")"

# "<folder>: <the folders whose headers its sources may not include>",
# lowest layer first: ui, core, contours, machining and ncoutput, the windows
# (mainwindow, sketch, dxf, model3d, step), app. The main window is composed
# of the other windows' forms, so none of them may include it back, the step
# import included.
rules=(
  "ui: core contours machining ncoutput mainwindow sketch dxf model3d step app"
  "core: contours machining ncoutput mainwindow sketch dxf model3d step app"
  "contours: machining ncoutput mainwindow sketch dxf model3d step app"
  "machining: mainwindow sketch dxf model3d step app"
  "ncoutput: mainwindow sketch dxf model3d step app"
  "mainwindow: app"
  "sketch: app"
  "dxf: app"
  "model3d: app"
  "step: mainwindow app"
)

broken=0
for rule in "${rules[@]}"; do
  folder="${rule%%:*}"
  read -r -a forbidden <<<"${rule#*:}"
  [ -d "$top/$folder" ] || continue
  alternatives="$(IFS='|'; echo "${forbidden[*]}")"
  pattern="^[[:space:]]*#[[:space:]]*include[[:space:]]*[\"<]($alternatives)/[^\">]*[\">]"
  while IFS= read -r hit; do
    [ -n "$hit" ] || continue
    file="${hit%%:*}"
    rest="${hit#*:}"
    line="${rest%%:*}"
    header="$(sed -E 's/^[^"<]*["<]([^">]*)[">].*/\1/' <<<"${rest#*:}")"
    echo "$file:$line: includes \"$header\": $top/$folder may not include $top/${header%%/*}"
    broken=1
  done < <(grep -rnE --include='*.h' --include='*.hpp' --include='*.cpp' --include='*.inc' "$pattern" \
             "$top/$folder" | sort -t: -k1,1 -k2,2n || true)
done

if [ "$broken" -ne 0 ]; then
  echo "Includes across the layers found (see above)."
  exit 1
fi
echo "Every include keeps the layers."
