// Every paint of the main window draws the whole scene again, on every mouse
// move too. BM_ScenePaint paints about 95,000 contour elements and 95,000
// program elements (half of each are arcs, every tenth program element a
// dotted rapid move) into a 1920 x 1080 picture; its argument 1 holds a
// button, which draws arcs with 10 instead of 60 segments a turn. In the
// same iterations cairo strokes the same polylines (same pixels, colours,
// widths and dashes, no antialiasing) into an image of the same size; the
// counter scene/cairo is the ratio (target: at most 2).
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

#include "contours/geom_form.h"
#include "core/daten_form.h"
#include "core/forms.h"
#include "core/novalue.h"
#include "core/settings_form.h"
#include "gui_application.h"
#include "mainwindow/main_form.h"
#include "mainwindow/scene_paint.h"
#include "ui/colors.h"
#include "ui/platform.h"

namespace {

constexpr double kPi = std::numbers::pi;
constexpr int kWidth = 1920, kHeight = 1080;
constexpr int kElements = 95000;


struct Element {
  double type, a, b, c, d, e;  // line x1 y1 x2 y2; arc cx cy r start end
  double feed;
  int compensation;
};

// Elements spread over the world rectangle that the view shows (one unit a
// pixel, origin at the picture's centre): short lines and arcs up to a
// quarter turn, as machining paths are.
std::vector<Element> Spread(unsigned seed, bool program) {
  std::mt19937 random(seed);
  std::uniform_real_distribution<double> x(-kWidth / 2.0 + 60, kWidth / 2.0 - 60), y(-kHeight / 2.0 + 60,
                                                                                        kHeight / 2.0 - 60);
  std::uniform_real_distribution<double> len(-40, 40), radius(5, 50), angle(0, 2 * kPi), sweep(0.2, kPi / 2);
  std::vector<Element> elements;
  elements.reserve(kElements);
  for (int i = 0; i < kElements; ++i) {
    const double feed = program && i % 10 == 0 ? NoValue : 100;
    const int compensation = i % 3;
    if (i % 2 == 0) {
      const double x1 = x(random), y1 = y(random);
      elements.push_back({1, x1, y1, x1 + len(random), y1 + len(random), 0, feed, compensation});
    } else {
      const double r = radius(random) * (i % 4 == 1 ? 1 : -1), a = angle(random);
      const double end = std::fmod(a + (r > 0 ? 1 : -1) * sweep(random) + 4 * kPi, 2 * kPi);
      elements.push_back({2, x(random), y(random), r, a, end, feed, compensation});
    }
  }
  return elements;
}

struct SceneForms {
  std::vector<Element> contour = Spread(1, false), program = Spread(2, true);

  SceneForms() {
    EnsureApplication();
    ui::setPlatform(nullptr);
    CreateForm<TForma>();
    CreateForm<TFormaDaten>();
    CreateForm<TFormaGeom>();
    CreateForm<TFormaSettings>();
    TForma& main = *Forma;
    main.ProjectType = 3;
    main.ViewAnchorX = kWidth / 2.0;
    main.ViewAnchorY = kHeight / 2.0;
    main.ViewScale = 1;
    main.BitmapWidth = kWidth;
    main.BitmapHeight = kHeight;
    for (std::size_t i = 0; i < contour.size(); ++i) {
      const Element& s = contour[i];
      FormaGeom->NewElement();
      TFormaGeom::GeomT& e = *FormaGeom->CurrentElement;
      e.Contour = static_cast<std::int32_t>(1 + i % 253);
      e.Kind = static_cast<std::uint8_t>(s.compensation);
      e.ElementType = s.type;
      e.Geometry = {s.a, s.b, s.c, s.d, s.e};
    }
    for (int n = 1; n <= TFormaGeom::SlotCount; ++n) FormaGeom->ContourVisible[static_cast<std::size_t>(n)] = 1;
    for (const Element& s : program) {
      main.AddProgramElement();
      TForma::GeomT& e = *main.CurrentProgramElement;
      e.ElementType = s.type;
      e.X1 = s.a, e.Y1 = s.b, e.X2 = s.c, e.Y2 = s.d, e.Z1 = s.type == 2 ? s.e : 0;
      e.Feed = s.feed;
      e.Compensation = static_cast<std::uint8_t>(s.compensation);
    }
  }
  ~SceneForms() {
    DestroyForm<TFormaSettings>();
    DestroyForm<TFormaGeom>();
    DestroyForm<TFormaDaten>();
    DestroyForm<TForma>();
    ResetGlobals();
  }
};

void SetColor(cairo_t* cr, ui::Color c) {
  const ui::Rgb rgb = ui::ToRgb(c);
  cairo_set_source_rgb(cr, rgb.r / 255.0, rgb.g / 255.0, rgb.b / 255.0);
}

// The polyline of one element in pixels, as the view draws it: arcs with
// perTurn segments a turn and at least 10, pixels rounded.
void Stroke(cairo_t* cr, const TForma& view, const Element& e, int perTurn) {
  double sx = 0, sy = 0;
  if (e.type == 1) {
    view.WorldToScreen(e.a, e.b, 0, sx, sy);
    cairo_move_to(cr, std::nearbyint(sx) + 0.5, std::nearbyint(sy) + 0.5);
    view.WorldToScreen(e.c, e.d, 0, sx, sy);
    cairo_line_to(cr, std::nearbyint(sx) + 0.5, std::nearbyint(sy) + 0.5);
  } else {
    double sweep = 0;
    GeometryKernel::ArcSweepAngle(e.c, e.d, e.e, sweep);
    const int n = std::max(10, static_cast<int>(std::nearbyint(std::fabs(sweep) * perTurn / (2 * kPi))));
    const double r = std::fabs(e.c);
    for (int i = 0; i <= n; ++i) {
      const double t = e.d + i * sweep / n;
      view.WorldToScreen(e.a + r * std::cos(t), e.b + r * std::sin(t), 0, sx, sy);
      if (i == 0)
        cairo_move_to(cr, std::nearbyint(sx) + 0.5, std::nearbyint(sy) + 0.5);
      else
        cairo_line_to(cr, std::nearbyint(sx) + 0.5, std::nearbyint(sy) + 0.5);
    }
  }
  cairo_stroke(cr);
}

// The same picture with cairo: background, contour elements in their kind
// colours, program elements in theirs, rapid moves dotted.
void CairoPaint(cairo_surface_t* surface, const SceneForms& forms, const TFormaSettings& s, int perTurn) {
  cairo_t* cr = cairo_create(surface);
  cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
  cairo_set_line_width(cr, 1);
  SetColor(cr, s.ColorBrush);
  cairo_paint(cr);
  const ui::Color kinds[] = {s.ColorDefault, s.ColorToolType1, s.ColorToolType2};
  for (const Element& e : forms.program) {
    if (e.feed == NoValue) {
      const double dots[] = {1, 2};
      cairo_set_dash(cr, dots, 2, 0);
      SetColor(cr, s.ColorToolMax);
    } else {
      cairo_set_dash(cr, nullptr, 0, 0);
      SetColor(cr, kinds[e.compensation]);
    }
    Stroke(cr, *Forma, e, perTurn);
  }
  cairo_set_dash(cr, nullptr, 0, 0);
  for (const Element& e : forms.contour) {
    SetColor(cr, kinds[e.compensation]);
    Stroke(cr, *Forma, e, perTurn);
  }
  cairo_destroy(cr);
  cairo_surface_flush(surface);
}

double Seconds(std::chrono::steady_clock::duration d) { return std::chrono::duration<double>(d).count(); }

void BM_ScenePaint(benchmark::State& state) {
  SceneForms forms;
  const bool held = state.range(0) != 0;
  Forma->ButtonHeld = held;
  QImage picture(kWidth, kHeight, QImage::Format_RGB32);
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kWidth, kHeight);
  std::chrono::steady_clock::duration scene{}, cairo{};
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    DrawScene(picture, *Forma);
    const auto t1 = std::chrono::steady_clock::now();
    CairoPaint(surface, forms, *FormaSettings, held ? 10 : 60);
    const auto t2 = std::chrono::steady_clock::now();
    scene += t1 - t0;
    cairo += t2 - t1;
    benchmark::DoNotOptimize(picture.constBits());
  }
  cairo_surface_destroy(surface);
  const double n = static_cast<double>(state.iterations());
  state.counters["scene_ms"] = Seconds(scene) * 1e3 / n;
  state.counters["cairo_ms"] = Seconds(cairo) * 1e3 / n;
  state.counters["scene/cairo"] = Seconds(scene) / Seconds(cairo);
  state.counters["elements"] = FormaGeom->ElementCount + Forma->ProgramElementCount;
}

}  // namespace

BENCHMARK(BM_ScenePaint)->ArgName("held")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(2.0);
