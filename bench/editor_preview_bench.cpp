// The contour editor repaints its whole preview on every mouse move and
// tracks the element under the mouse first. BM_EditorPreviewPaint paints
// about 95,000 compiled elements (half of them arcs) into a 1920 x 1080 back
// bitmap; in the same iterations cairo strokes the same polylines (same
// pixels, colours and dots, no antialiasing) into an image of the same size:
// preview/cairo with the arcs' chords as the preview draws them (target: at
// most 0.25), preview/cairo_part with the Part's fixed 61 points an arc. BM_EditorTracking runs the tracking at 1,000 mouse positions over the
// same elements; track/paint is one step against one paint (target: at most
// 0.1).
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <cairo.h>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <numbers>
#include <random>
#include <vector>

#include "contours/editor_form.h"
#include "contours/editor_paint.h"
#include "contours/geom_form.h"
#include "core/daten_form.h"
#include "core/forms.h"
#include "core/geometry_kernel.h"
#include "core/novalue.h"
#include "core/settings_form.h"
#include "cairo_color.h"
#include "gui_application.h"
#include "spread_elements.h"
#include "ui/colors.h"
#include "ui/paint/canvas.h"
#include "ui/platform.h"
#include "thread_clock.h"

namespace {

constexpr double kPi = std::numbers::pi;
constexpr int kWidth = 1920, kHeight = 1080, kStatusBar = 20;
constexpr int kElements = 95000;


struct EditorForms {
  EditorForms() {
    EnsureApplication();
    ui::setPlatform(nullptr);
    CreateForm<TFormaDaten>();
    CreateForm<TFormaGeom>();
    CreateForm<TFormaEditor>();
    CreateForm<TFormaSettings>();
    TFormaEditor& editor = *FormaEditor;
    editor.Width = kWidth;
    editor.Height = kHeight + kStatusBar;
    editor.StatusBarHeight = kStatusBar;
    editor.ScreenOrigin = {kWidth / 2.0, kHeight / 2.0};
    editor.Scale = 1;
    SpreadElements spread(3, kWidth, kHeight);
    for (int i = 0; i < kElements; ++i) {
      FormaGeom->NewElement();
      TFormaGeom::GeomT& e = *FormaGeom->CurrentElement;
      e.Contour = 1 + i % 253;
      e.Kind = static_cast<std::uint8_t>(i % 3);
      spread.Next(i, e.ElementType, e.Geometry);
    }
  }
  ~EditorForms() {
    DestroyForm<TFormaSettings>();
    DestroyForm<TFormaEditor>();
    DestroyForm<TFormaGeom>();
    DestroyForm<TFormaDaten>();
    ResetGlobals();
  }
};

void Point(cairo_t* cr, bool first, double wx, double wy) {
  const TFormaEditor::PointT s = FormaEditor->EditorWorldToScreen(wx, wy);
  if (first)
    cairo_move_to(cr, std::nearbyint(s.x) + 0.5, std::nearbyint(s.y) + 0.5);
  else
    cairo_line_to(cr, std::nearbyint(s.x) + 0.5, std::nearbyint(s.y) + 0.5);
}

// The compiled elements as the preview strokes them: dotted, in their kind's
// colour (a kind 0 after a kind 1 or 2 in that one's), arcs in the chords the
// preview draws, or of the Part's 61 points.
void CairoPaint(cairo_surface_t* surface, const TFormaSettings& s, bool partChords) {
  std::vector<double> angles;
  cairo_t* cr = cairo_create(surface);
  cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
  cairo_set_line_width(cr, 1);
  SetCairoColor(cr, s.ColorBrush);
  cairo_paint(cr);
  const double dots[] = {1, 2};
  cairo_set_dash(cr, dots, 2, 0);
  const TFormaGeom& geom = *FormaGeom;
  int previous = 0;
  for (std::int32_t i = 1; i <= geom.ElementCount; ++i) {
    const TFormaGeom::GeomT* e = geom.Element(i);
    if (!e) continue;
    ui::Color c = s.ColorDefault;
    if (e->Kind == 1 || (e->Kind == 0 && previous == 1)) c = s.ColorToolType1;
    if (e->Kind == 2 || (e->Kind == 0 && previous == 2)) c = s.ColorToolType2;
    previous = e->Kind;
    SetCairoColor(cr, c);
    const auto& g = e->Geometry;
    if (e->ElementType == 1) {
      Point(cr, true, g[0], g[1]);
      Point(cr, false, g[2], g[3]);
    } else {
      const double sweep = kernel::ArcSweepAngle(g[2], g[3], g[4]), r = std::fabs(g[2]);
      angles.clear();
      if (partChords)
        for (int k = 0; k <= 60; ++k) angles.push_back(g[3] + k * sweep / 60);
      else
        ui::paint::ArcAngles(g[3], sweep, r * FormaEditor->Scale, 60, angles);
      for (std::size_t k = 0; k < angles.size(); ++k)
        Point(cr, k == 0, g[0] + r * std::cos(angles[k]), g[1] + r * std::sin(angles[k]));
    }
    cairo_stroke(cr);
  }
  cairo_destroy(cr);
  cairo_surface_flush(surface);
}

double Seconds(ThreadClock::duration d) { return std::chrono::duration<double>(d).count(); }

void BM_EditorPreviewPaint(benchmark::State& state) {
  EditorForms forms;
  QImage picture(kWidth, kHeight, QImage::Format_RGB32);
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kWidth, kHeight);
  ThreadClock::duration preview{}, cairo{}, cairoPart{};
  for (auto _ : state) {
    const auto t0 = ThreadClock::now();
    PaintGeometryPreview(*FormaEditor, picture);
    const auto t1 = ThreadClock::now();
    CairoPaint(surface, *FormaSettings, false);
    const auto t2 = ThreadClock::now();
    CairoPaint(surface, *FormaSettings, true);
    const auto t3 = ThreadClock::now();
    preview += t1 - t0;
    cairo += t2 - t1;
    cairoPart += t3 - t2;
    benchmark::DoNotOptimize(picture.constBits());
  }
  cairo_surface_destroy(surface);
  const double n = static_cast<double>(state.iterations());
  state.counters["preview_ms"] = Seconds(preview) * 1e3 / n;
  state.counters["cairo_ms"] = Seconds(cairo) * 1e3 / n;
  state.counters["cairo_part_ms"] = Seconds(cairoPart) * 1e3 / n;
  state.counters["preview/cairo"] = Seconds(preview) / Seconds(cairo);
  state.counters["preview/cairo_part"] = Seconds(preview) / Seconds(cairoPart);
  state.counters["elements"] = FormaGeom->ElementCount;
}

void BM_EditorTracking(benchmark::State& state) {
  EditorForms forms;
  TFormaEditor& editor = *FormaEditor;
  QImage picture(kWidth, kHeight, QImage::Format_RGB32);
  // One paint to compare with.
  const auto p0 = ThreadClock::now();
  PaintGeometryPreview(editor, picture);
  const double paint = Seconds(ThreadClock::now() - p0);
  std::mt19937 random(5);
  std::uniform_int_distribution<int> px(0, kWidth - 1), py(0, kHeight - 1);
  std::vector<TFormaEditor::PixelT> mouse(1000);
  for (auto& m : mouse) m = {px(random), py(random)};
  ThreadClock::duration track{};
  long long steps = 0;
  for (auto _ : state) {
    const auto t0 = ThreadClock::now();
    for (const auto& m : mouse) {
      editor.MousePoint = m;
      editor.TrackElementUnderCursor();
    }
    track += ThreadClock::now() - t0;
    steps += static_cast<long long>(mouse.size());
    benchmark::DoNotOptimize(editor.SnapPoint);
  }
  const double step = Seconds(track) / static_cast<double>(steps);
  state.counters["step_us"] = step * 1e6;
  state.counters["paint_ms"] = paint * 1e3;
  state.counters["track/paint"] = step / paint;
}

}  // namespace

BENCHMARK(BM_EditorPreviewPaint)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_EditorTracking)->Unit(benchmark::kMillisecond)->MinTime(1.0);
