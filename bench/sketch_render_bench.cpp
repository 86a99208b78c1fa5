// The sketch is drawn anew on every processed mouse move. BM_SketchRender
// draws 95,000 elements (half of them arcs, every fifth a contour member) into
// a 1920 x 1080 picture and, in the same iteration, cairo strokes the same
// polylines with the same pens without antialiasing into an image of the same
// size, in the thread's processor time: render/cairo with the arcs' chords as
// the view draws them (target: at most 0.25), render/cairo_part with the
// fixed 60 chords an arc.
#include <benchmark/benchmark.h>

#include <QImage>
#include <cairo.h>
#include <chrono>
#include <cmath>
#include <numbers>
#include <random>
#include <vector>

#include "core/daten_form.h"
#include "core/forms.h"
#include "core/geometry_kernel.h"
#include "core/settings_form.h"
#include "cairo_color.h"
#include "gui_application.h"
#include "spread_elements.h"
#include "sketch/sketch_form.h"
#include "sketch/sketch_paint.h"
#include "thread_clock.h"
#include "ui/colors.h"
#include "ui/paint/canvas.h"
#include "ui/platform.h"

namespace {

constexpr int kSketchWidth = 1920, kSketchHeight = 1080, kSketchElements = 95000;
constexpr double kPi = std::numbers::pi;

struct SketchForms {
  SketchForms() {
    EnsureApplication();
    ui::setPlatform(nullptr);
    CreateForm<TFormaDaten>();
    CreateForm<TFormaSettings>();
    CreateForm<TFormaSketch>();
    TFormaSketch& s = *FormaSketch;
    SpreadElements spread(7, kSketchWidth, kSketchHeight);
    for (int i = 0; i < kSketchElements; ++i) {
      s.AddSketchElement();
      TFormaSketch::ElementT& e = *s.CurrentElement;
      e.Contour = i % 5 == 0 ? 1 + i % 250 : 0;
      spread.Next(i, e.ElementType, e.Geometry);
    }
    s.BackBuffer = {kSketchWidth, kSketchHeight};
    s.Scale = 1;
    s.OriginX = s.OriginY = 0;
    s.OffsetX = kSketchWidth / 2.0;
    s.OffsetY = kSketchHeight / 2.0;
    s.CursorPoint = s.SnapPoint = {100, 100};
    s.MousePixel = {1060, 440};
  }
  ~SketchForms() {
    DestroyForm<TFormaSketch>();
    DestroyForm<TFormaSettings>();
    DestroyForm<TFormaDaten>();
    ResetGlobals();
  }
};

// The elements in their pens; arcs with the view's chords, or with sixty.
void CairoSketch(cairo_surface_t* surface, const TFormaSketch& s, const TFormaSettings& settings, bool sixty) {
  cairo_t* cr = cairo_create(surface);
  cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
  SetCairoColor(cr, settings.ColorBrush);
  cairo_paint(cr);
  std::vector<double> angles;
  auto to = [&](double x, double y, bool first) {
    double sx, sy;
    s.SketchWorldToScreen(x, y, sx, sy);
    if (first)
      cairo_move_to(cr, std::nearbyint(sx) + 0.5, std::nearbyint(sy) + 0.5);
    else
      cairo_line_to(cr, std::nearbyint(sx) + 0.5, std::nearbyint(sy) + 0.5);
  };
  for (std::int32_t i = 1; i <= s.ElementCount; ++i) {
    const TFormaSketch::ElementT* e = s.Elements.at(i);
    const auto& g = e->Geometry;
    cairo_set_line_width(cr, e->Contour > 0 ? 2 : 1);
    SetCairoColor(cr, e->Contour > 0 ? settings.ColorEnabled : settings.ColorDefault);
    if (e->ElementType == 1) {
      to(g[0], g[1], true);
      to(g[2], g[3], false);
    } else {
      const double sweep = kernel::ArcSweepAngle(g[2], g[3], g[4]), r = std::fabs(g[2]);
      angles.clear();
      if (sixty)
        for (int k = 0; k <= 60; ++k) angles.push_back(g[3] + k * sweep / 60);
      else
        ui::paint::ArcAngles(g[3], sweep, r * s.Scale, 60, angles);
      for (std::size_t k = 0; k < angles.size(); ++k)
        to(g[0] + r * std::cos(angles[k]), g[1] + r * std::sin(angles[k]), k == 0);
    }
    cairo_stroke(cr);
  }
  cairo_destroy(cr);
  cairo_surface_flush(surface);
}

void BM_SketchRender(benchmark::State& state) {
  SketchForms forms;
  TFormaSketch& s = *FormaSketch;
  QImage picture(kSketchWidth, kSketchHeight, QImage::Format_RGB32);
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kSketchWidth, kSketchHeight);
  ThreadClock::duration render{}, cairo{}, cairoPart{};
  for (auto _ : state) {
    const auto t0 = ThreadClock::now();
    PaintSketch(s, picture);
    const auto t1 = ThreadClock::now();
    CairoSketch(surface, s, *FormaSettings, false);
    const auto t2 = ThreadClock::now();
    CairoSketch(surface, s, *FormaSettings, true);
    const auto t3 = ThreadClock::now();
    render += t1 - t0;
    cairo += t2 - t1;
    cairoPart += t3 - t2;
    benchmark::DoNotOptimize(picture.constBits());
  }
  cairo_surface_destroy(surface);
  auto seconds = [](ThreadClock::duration d) { return std::chrono::duration<double>(d).count(); };
  const double n = static_cast<double>(state.iterations());
  state.counters["render_ms"] = seconds(render) * 1e3 / n;
  state.counters["cairo_ms"] = seconds(cairo) * 1e3 / n;
  state.counters["cairo_part_ms"] = seconds(cairoPart) * 1e3 / n;
  state.counters["render/cairo"] = seconds(render) / seconds(cairo);
  state.counters["render/cairo_part"] = seconds(render) / seconds(cairoPart);
}

}  // namespace

BENCHMARK(BM_SketchRender)->Unit(benchmark::kMillisecond)->MinTime(2.0);
