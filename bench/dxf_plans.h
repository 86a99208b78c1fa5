#pragma once
// The drawings of the DXF benchmarks, written by bench/make_dxf.py into the
// build folder the first time one is asked for.
#include <cstdlib>
#include <string>

#include "core/daten_form.h"
#include "core/forms.h"
#include "core/settings_form.h"
#include "dxf/dxf_form.h"
#include "ui/platform.h"

// The path of a plan, written first when it is missing; empty when the
// plans cannot be written (no ezdxf).
inline std::string Plan(int version, bool quarter) {
  static const bool written = [] {
#ifdef ZARNO_NO_EZDXF
    return false;
#endif
    const std::string command =
        "/usr/bin/python3 " ZARNO_SOURCE_DIR "/bench/make_dxf.py " ZARNO_DXF_BENCH_DATA " 2>&1";
    return std::system(command.c_str()) == 0;
  }();
  if (!written) return {};
  // Version 2: the drawing of 1,000,001 LINE entities alone.
  if (version == 2) return std::string(ZARNO_DXF_BENCH_DATA) + "/lines_1m.dxf";
  return std::string(ZARNO_DXF_BENCH_DATA) + (version == 0 ? "/plan_r2000" : "/plan_r12") + (quarter ? "_quarter" : "") +
         ".dxf";
}

// The drawing of block references, or its quarter; empty like Plan.
inline std::string BlockDrawing(bool quarter) {
  if (Plan(0, false).empty()) return {};
  return std::string(ZARNO_DXF_BENCH_DATA) + (quarter ? "/blocks_quarter.dxf" : "/blocks.dxf");
}

// A read plan fitted into a DXF window of the size of a picture, with no
// fit left pending.
inline void FitDxfPlan(TFormaDxf& dxf, int width, int height) {
  dxf.ClientWidth = width;
  dxf.PanelLeft.Height = height;
  dxf.BitmapWidth = width;
  dxf.BitmapHeight = height;
  dxf.ActionReferensExecute();
  dxf.FitPending = 0;
}

// The DXF window's form, with the forms it reads, holding the plan read and
// fitted; ready says whether the plan could be had.
struct DxfPlanForms {
  bool ready = false;
  DxfPlanForms(int width, int height) {
    ui::setPlatform(nullptr);
    CreateForm<TFormaDxf>();
    CreateForm<TFormaDaten>();
    CreateForm<TFormaSettings>();
    const std::string plan = Plan(0, false);
    if (plan.empty() || !FormaDxf->ReadDxfFile(plan)) return;
    FitDxfPlan(*FormaDxf, width, height);
    ready = true;
  }
  ~DxfPlanForms() {
    DestroyForm<TFormaSettings>();
    DestroyForm<TFormaDaten>();
    DestroyForm<TFormaDxf>();
    ResetGlobals();
  }
  DxfPlanForms(const DxfPlanForms&) = delete;
  DxfPlanForms& operator=(const DxfPlanForms&) = delete;
};
