// The DXF window's paint of the reading benchmark's plan of about a million
// entities (bench/make_dxf.py), fitted into a 1920 x 1080 picture. Each
// benchmark runs its two sides in turn in every iteration, in the thread's
// processor time, and reports their ratio:
//   BM_DxfPaint       the whole paint (elements in both passes, texts, marks,
//                     status texts) against cairo stroking the same lines
//                     and arc polylines (the same chords, colours, widths and
//                     dashes, no antialiasing) into an image of that size:
//                     paint/cairo (target: at most 0.25).
//   BM_DxfMouseMove   a mouse move over the unchanged drawing (the form's
//                     handler, the marks, the cursor information and the
//                     status texts over the kept drawing) against the whole
//                     paint: move/paint (target: at most 0.02); the form's
//                     handler alone (the snapping): handler_ms. The first
//                     move that snaps gathers the drawing's boxes, once a
//                     drawing: first_move_ms.
#include <benchmark/benchmark.h>

#include <QFont>
#include <QImage>
#include <cairo.h>
#include <chrono>
#include <cmath>
#include <vector>

#include "core/daten_form.h"
#include "core/forms.h"
#include "core/settings_form.h"
#include "dxf/dxf_form.h"
#include "dxf/dxf_paint.h"
#include "core/geometry_kernel.h"
#include "dxf/dxf_view.h"
#include "dxf_plans.h"
#include "gui_application.h"
#include "thread_clock.h"
#include "ui/paint/canvas.h"
#include "ui/platform.h"

namespace {

using Clock = ThreadClock;
constexpr int kWidth = 1920, kHeight = 1080;

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

// The plan read once into a DXF window's form, fitted, with a Qt
// application for the painting.
struct PaintForms {
  bool application = (EnsureApplication(), true);
  DxfPlanForms plan{kWidth, kHeight};
  bool ready = plan.ready;
};

void SetColor(cairo_t* cr, ui::Color c) {
  const ui::Rgb rgb = ui::ToRgb(c);
  cairo_set_source_rgb(cr, rgb.r / 255.0, rgb.g / 255.0, rgb.b / 255.0);
}

void MoveOrLine(cairo_t* cr, const TFormaDxf& dxf, double x, double y, bool first) {
  double sx = 0, sy = 0;
  dxf.DxfToScreen(x, y, sx, sy);
  if (first)
    cairo_move_to(cr, std::nearbyint(sx) + 0.5, std::nearbyint(sy) + 0.5);
  else
    cairo_line_to(cr, std::nearbyint(sx) + 0.5, std::nearbyint(sy) + 0.5);
}

// The drawing's lines and arc polylines with cairo, in the pens of their
// kind, arcs with the chords the window draws.
void CairoPaint(cairo_surface_t* surface, TFormaDxf& dxf, const TFormaSettings& s) {
  cairo_t* cr = cairo_create(surface);
  cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
  cairo_set_line_width(cr, 1);
  SetColor(cr, s.ColorBrush);
  cairo_paint(cr);
  std::vector<double> angles;
  const double dashes[] = {3, 1};
  for (std::int32_t i = 1; i <= dxf.ElementCount; ++i) {
    const TFormaDxf::GeomT* e = dxf.Elements.at(i);
    if (!e) continue;
    const bool solid = e->LineType == 0 || e->LineType == 6;
    cairo_set_dash(cr, solid ? nullptr : dashes, solid ? 0 : 2, 0);
    cairo_set_line_width(cr, e->LineType == 6 ? 2 : 1);
    SetColor(cr, e->Additional ? s.ColorDefaultAdditional : solid ? s.ColorDefault : s.ColorEnabled);
    const auto& g = e->Geometry;
    if (e->ElementType == 1) {
      MoveOrLine(cr, dxf, g[0], g[1], true);
      MoveOrLine(cr, dxf, g[2], g[3], false);
    } else {
      const double sweep = kernel::ShownArcSweep(g[2], g[3], g[4]);
      const double ratio = e->EllipseRatio == 0 ? 1 : e->EllipseRatio, r = std::fabs(g[2]);
      ui::paint::ArcAngles(g[3], sweep, r * std::max(1.0, std::fabs(ratio)) * dxf.Scale,
                           DxfArcMostSegments(sweep, false), angles);
      const double c = std::cos(e->EllipseAngle), sn = std::sin(e->EllipseAngle);
      for (std::size_t k = 0; k < angles.size(); ++k) {
        double dx = r * std::cos(angles[k]), dy = r * std::sin(angles[k]) * ratio;
        if (e->EllipseAngle != 0) {
          const double tx = dx * c - dy * sn;
          dy = dx * sn + dy * c;
          dx = tx;
        }
        MoveOrLine(cr, dxf, g[0] + dx, g[1] + dy, k == 0);
      }
    }
    cairo_stroke(cr);
  }
  cairo_destroy(cr);
  cairo_surface_flush(surface);
}

void BM_DxfPaint(benchmark::State& state) {
  PaintForms forms;
  if (!forms.ready) {
    state.SkipWithError("the plan could not be written or read (python3-ezdxf)");
    return;
  }
  QImage picture(kWidth, kHeight, QImage::Format_RGB32);
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kWidth, kHeight);
  const QFont font("DejaVu Sans");
  Clock::duration paint{}, cairo{};
  for (auto _ : state) {
    const auto t0 = Clock::now();
    PaintDrawing(picture, *FormaDxf, font);
    const auto t1 = Clock::now();
    CairoPaint(surface, *FormaDxf, *FormaSettings);
    const auto t2 = Clock::now();
    paint += t1 - t0;
    cairo += t2 - t1;
    benchmark::DoNotOptimize(picture.constBits());
  }
  cairo_surface_destroy(surface);
  const double n = static_cast<double>(state.iterations());
  state.counters["paint_ms"] = Seconds(paint) * 1e3 / n;
  state.counters["cairo_ms"] = Seconds(cairo) * 1e3 / n;
  state.counters["paint/cairo"] = Seconds(paint) / Seconds(cairo);
  state.counters["elements"] = FormaDxf->ElementCount;
  state.counters["texts"] = FormaDxf->TextCount;
}

void BM_DxfMouseMove(benchmark::State& state) {
  PaintForms forms;
  if (!forms.ready) {
    state.SkipWithError("the plan could not be written or read (python3-ezdxf)");
    return;
  }
  TFormaDxf& dxf = *FormaDxf;
  dxf.SpeedButtonCursor.Checked = true;
  QImage picture(kWidth, kHeight, QImage::Format_RGB32), whole(kWidth, kHeight, QImage::Format_RGB32);
  const QFont font("DejaVu Sans");
  DxfDrawingCache cache;
  // The mouse's first move only takes its place; the first that snaps
  // gathers the boxes that later moves look up (timed on its own).
  dxf.FormMouseMove(0, kWidth / 2, kHeight / 2);
  cache.PaintDrawing(picture, dxf, font);
  const auto g0 = Clock::now();
  dxf.FormMouseMove(0, kWidth / 2 + 1, kHeight / 2 + 1);
  const auto g1 = Clock::now();
  cache.PaintDrawing(picture, dxf, font);
  constexpr int kMoves = 20;
  Clock::duration moves{}, full{};
  int step = 0;
  Clock::duration handler{};
  for (auto _ : state) {
    const auto t0 = Clock::now();
    PaintDrawing(whole, dxf, font);
    const auto t1 = Clock::now();
    for (int i = 0; i < kMoves; ++i, ++step) {
      const auto m0 = Clock::now();
      dxf.FormMouseMove(0, 200 + step * 7 % 1500, 150 + step * 11 % 800);
      const auto m1 = Clock::now();
      cache.PaintDrawing(picture, dxf, font);
      handler += m1 - m0;
    }
    const auto t2 = Clock::now();
    full += t1 - t0;
    moves += t2 - t1;
    benchmark::DoNotOptimize(picture.constBits());
  }
  if (cache.DrawingDraws() != 1) state.SkipWithError("a mouse move drew the drawing again");
  const double n = static_cast<double>(state.iterations());
  state.counters["move_ms"] = Seconds(moves) * 1e3 / (n * kMoves);
  state.counters["paint_ms"] = Seconds(full) * 1e3 / n;
  state.counters["move/paint"] = Seconds(moves) / kMoves / Seconds(full);
  state.counters["handler_ms"] = Seconds(handler) * 1e3 / (n * kMoves);
  state.counters["first_move_ms"] = Seconds(g1 - g0) * 1e3;
}

}  // namespace

BENCHMARK(BM_DxfPaint)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_DxfMouseMove)->Unit(benchmark::kMillisecond)->MinTime(2.0);
