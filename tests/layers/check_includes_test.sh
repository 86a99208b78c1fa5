#!/usr/bin/env bash
# The include check on a small tree of its own: each case plants one source
# in it, and the check, run once over the tree, names exactly the files,
# lines and headers the cases expect, each once, and none of the sources
# expected to pass. A clean tree passes. (One run for all the cases: each
# run of the check is a few processes, which a loaded machine starts slowly.)
set -uo pipefail
check="$(cd "$(dirname "$0")" && pwd)/check_includes.sh"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT

# "<file under src/> | <its text> | <the report expected, or "ok">"
cases=(
  'core/a.cpp|#include "mainwindow/main_form.h"|src/core/a.cpp:1: includes "mainwindow/main_form.h": src/core may not include src/mainwindow'
  'core/b.h|#pragma once\n#include <string>\n  #  include "contours/syntax_form.h"|src/core/b.h:3: includes "contours/syntax_form.h": src/core may not include src/contours'
  'ui/qt/c.h|#include <core/forms.h>|src/ui/qt/c.h:1: includes "core/forms.h": src/ui may not include src/core'
  'contours/d.cpp|#include "ncoutput/stringgrid_form.h"|src/contours/d.cpp:1: includes "ncoutput/stringgrid_form.h": src/contours may not include src/ncoutput'
  'machining/e.cpp|#include "mainwindow/main_form.h"|src/machining/e.cpp:1: includes "mainwindow/main_form.h": src/machining may not include src/mainwindow'
  'machining/f.h|#include "contours/geom_form.h"\n#include "ncoutput/nc_program.h"|src/machining/f.h:2: includes "ncoutput/nc_program.h": src/machining may not include src/ncoutput'
  'ncoutput/g.cpp|#include "machining/program_form.h"\n#include "contours/geom_form.h"|ok'
  'ncoutput/f.cpp|#include "mainwindow/main_form.h"|src/ncoutput/f.cpp:1: includes "mainwindow/main_form.h": src/ncoutput may not include src/mainwindow'
  'step/g.cpp|#include "mainwindow/main_form.h"|src/step/g.cpp:1: includes "mainwindow/main_form.h": src/step may not include src/mainwindow'
  'sketch/h.cpp|#include "app/window_set.h"|src/sketch/h.cpp:1: includes "app/window_set.h": src/sketch may not include src/app'
  'sketch/o.cpp|#include "contours/geom_form.h"\n#include "mainwindow/main_form.h"|src/sketch/o.cpp:2: includes "mainwindow/main_form.h": src/sketch may not include src/mainwindow'
  'sketch/p.h|#include "dxf/dxf_form.h"|src/sketch/p.h:1: includes "dxf/dxf_form.h": src/sketch may not include src/dxf'
  'sketch/q.cpp|#include "machining/program_form.h"|src/sketch/q.cpp:1: includes "machining/program_form.h": src/sketch may not include src/machining'
  'sketch/r.cpp|#include "contours/geom_form.h"\n#include "core/forms.h"\n#include "ui/form.h"|ok'
  'model3d/n.cpp|#include "contours/geom_form.h"\n#include "step/step_form.h"|src/model3d/n.cpp:2: includes "step/step_form.h": src/model3d may not include src/step'
  'model3d/o.h|#include "mainwindow/main_form.h"|src/model3d/o.h:1: includes "mainwindow/main_form.h": src/model3d may not include src/mainwindow'
  'model3d/p.cpp|#include "machining/program_form.h"|src/model3d/p.cpp:1: includes "machining/program_form.h": src/model3d may not include src/machining'
  'step/r.cpp|#include "model3d/model_form.h"\n#include "dxf/viewer_form.h"|src/step/r.cpp:2: includes "dxf/viewer_form.h": src/step may not include src/dxf'
  'step/s.h|#include "machining/program_form.h"|src/step/s.h:1: includes "machining/program_form.h": src/step may not include src/machining'
  'step/t.cpp|#include "model3d/placement.h"\n#include "contours/geom_form.h"\n#include "core/forms.h"|ok'
  'model3d/q.cpp|#include "dxf/viewer_form.h"\n#include "core/forms.h"|ok'
  'core/i.cpp|#include "core/forms.h"\n#include "ui/form.h"|ok'
  'mainwindow/j.cpp|#include "step/step_form.h"\n#include "ncoutput/stringgrid_form.h"|ok'
  'app/k.cpp|#include "mainwindow/main_form.h"|ok'
  'core/l.cpp|// #include "mainwindow/main_form.h" was here\nconst char* s = "#include \\"dxf/dxf_form.h\\"";|ok'
  'core/m.cpp|#include "core/mainwindow/x.h"|ok'
  'contours/store.cpp|#include "contours/editor_form.h"|src/contours/store.cpp:1: includes "contours/editor_form.h": a computing file of src/contours may not include an editor, island or syntax header'
  'contours/compiler.h|#pragma once\n#include "contours/geom_form.h"\n#include "contours/insel_form.h"|src/contours/compiler.h:3: includes "contours/insel_form.h": a computing file of src/contours may not include an editor, island or syntax header'
  'contours/offsets.cpp|#include "contours/syntax_window.h"|src/contours/offsets.cpp:1: includes "contours/syntax_window.h": a computing file of src/contours may not include an editor, island or syntax header'
  'contours/geom_form.h|#include "contours/editor_paint.h"|src/contours/geom_form.h:1: includes "contours/editor_paint.h": a computing file of src/contours may not include an editor, island or syntax header'
  'contours/editor_view.cpp|#include "contours/editor_form.h"\n#include "contours/insel_form.h"\n#include "contours/syntax_form.h"|ok'
  'contours/insel_hatch.cpp|#include "contours/insel_form.h"|ok'
  'contours/table_form.cpp|#include "contours/editor_form.h"|ok'
  'contours/geom_window.cpp|#include "contours/syntax_form.h"|ok'
  'contours/corners.cpp|#include "contours/geom_form.h"\n#include "contours/compile_state.h"|ok'
  'dxf/o.cpp|#include "contours/geom_form.h"\n#include "model3d/model_form.h"|src/dxf/o.cpp:2: includes "model3d/model_form.h": src/dxf may not include src/model3d'
  'dxf/p.h|#include "machining/program_form.h"|src/dxf/p.h:1: includes "machining/program_form.h": src/dxf may not include src/machining'
  'dxf/q.cpp|#include "core/forms.h"\n#include "contours/geom_form.h"\n#include "ui/controls.h"|ok'
  'mainwindow/n.cpp|#include "contours/editor_form.h"\n#include "contours/insel_form.h"|ok'
)

root="$tmp/tree"
mkdir -p "$root/src/core" "$root/src/ui" "$root/src/mainwindow"
printf '#include "ui/form.h"\n' >"$root/src/core/clean.cpp"
printf '#include "core/forms.h"\n' >"$root/src/mainwindow/clean.cpp"
failed=0
output="$(bash "$check" "$root/src")"
status=$?
if [ $status -ne 0 ] || [ "$output" != "Every include keeps the layers." ]; then
  echo "FAIL the clean tree: expected no report, got ($status):"; echo "$output"; failed=1
fi

expected=()
folders=()
for c in "${cases[@]}"; do
  file="${c%%|*}"
  folders+=("$root/src/${file%/*}")
done
mkdir -p "${folders[@]}"
for c in "${cases[@]}"; do
  IFS='|' read -r file text report <<<"$c"
  if [ -e "$root/src/$file" ]; then
    echo "FAIL $file: two cases plant it"; failed=1
  fi
  printf "$text\n" >"$root/src/$file"
  [ "$report" = ok ] || expected+=("$report")
done
output="$(bash "$check" "$root/src")"
status=$?
if [ $status -ne 1 ] || [ "$(tail -n 1 <<<"$output")" != "Includes across the layers found (see above)." ]; then
  echo "FAIL the planted tree: expected a failing check, got ($status):"; echo "$output"; failed=1
fi
reported="$(sed '$d' <<<"$output" | sort)"
wanted="$(printf '%s\n' "${expected[@]}" | sort)"
if [ "$reported" != "$wanted" ]; then
  echo "FAIL the planted tree: the reports differ from the cases' (< expected, > reported):"
  diff <(echo "$wanted") <(echo "$reported"); failed=1
fi

[ $failed -eq 0 ] && echo "The include check reports every planted include and nothing else."
exit $failed
