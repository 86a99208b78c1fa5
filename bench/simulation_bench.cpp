// The milling simulation over a generated pocket of 5,000 moves (lines and
// arcs) on a 200 x 150 blank in a 1280 x 800 view, with "->" held and every
// wait answered at once, against a plain loop that stamps the same disc
// positions into a float height array. Also the same pocket cut at four
// depths, against the single pass: the walk must stay linear.
#include <benchmark/benchmark.h>

#include <QImage>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <numbers>
#include <vector>

#include "gui_application.h"
#include "main_forms.h"
#include "thread_clock.h"
#include "core/settings_form.h"
#include "mainwindow/simulation_paint.h"

namespace {

constexpr double kPi = std::numbers::pi;
constexpr int kWidth = 1280, kHeight = 800;

// Pumps read the clock, as the window's pump does while 20 ms have not
// passed, and answer the waits at once: Space, and the start button once
// the final picture is up.
class AnsweringPlatform final : public ui::Platform {
public:
  void startTimer(ui::Timer&, int) override {}
  void stopTimer(ui::Timer&) override {}
  void pumpEvents() override {
    const auto now = std::chrono::steady_clock::now();
    if (now - last_ >= std::chrono::milliseconds(20)) last_ = now;
    Forma->PressedKey = ui::VK_SPACE;
    if (Forma->Button3D.Enabled) Forma->ButtonStart.Enabled = true;
  }
  int runMessageLoop() override { return 0; }
  void quit(int) override {}
  void watchReadable(int, std::function<void()>) override {}
  void runModal(ui::Form&) override {}
  ui::Answer messageBox(const std::string&, const std::string&, ui::Buttons, ui::MessageKind) override {
    return ui::idCancel;
  }
  bool openFileDialog(ui::FileDialog&) override { return false; }
  bool saveFileDialog(ui::FileDialog&) override { return false; }
  std::string chooseFolder(const std::string&) override { return ""; }
  bool chooseColor(ui::Color&) override { return false; }
  bool chooseFont(ui::Font&) override { return false; }
  bool openInShell(const std::string&) override { return false; }
  bool startProgram(const std::string&, const std::vector<std::string>&) override { return false; }
  std::uint32_t keyboardLayoutId() override { return 0; }
  std::optional<std::string> versionValue(const std::string&) override { return std::nullopt; }

private:
  std::chrono::steady_clock::time_point last_{};
};

// One disc position of the walk, in world units.
struct Position {
  double x, y, z;
};

// The pocket: rows 1 apart across 20..180 x 20..130, each row 44 lines of
// 160/44 and a half circle of radius 0.5 onto the next row, at each of the
// given depths.
void BuildPocket(TForma& main, double radius, const std::vector<double>& depths) {
  main.ClearProgram();
  main.BlankMin = {0, 0, -10};
  main.BlankMax = {200, 150, 0};
  main.BlankValid = true;
  for (double z : depths) {
    for (int row = 0; row <= 110; ++row) {
      const double y = 20 + row;
      const bool east = row % 2 == 0;
      for (int k = 0; k < 44; ++k) {
        const double a = 20 + 160.0 * k / 44, b = 20 + 160.0 * (k + 1) / 44;
        main.AddProgramElement();
        TForma::GeomT& e = *main.CurrentProgramElement;
        e.ElementType = 1;
        e.X1 = east ? a : 200 - a;
        e.X2 = east ? b : 200 - b;
        e.Y1 = e.Y2 = y;
        e.Z1 = e.Z2 = z;
        e.ToolShape = 1;
        e.ToolRadius = radius;
        e.Feed = 300;
      }
      main.AddProgramElement();
      TForma::GeomT& arc = *main.CurrentProgramElement;
      arc.ElementType = 2;
      arc.X1 = east ? 180 : 20;
      arc.Y1 = y + 0.5;
      arc.X2 = east ? 0.5 : -0.5;
      arc.Y2 = east ? -kPi / 2 : 3 * kPi / 2;
      arc.Z1 = kPi / 2;
      arc.Z2 = z;
      arc.ToolShape = 1;
      arc.ToolRadius = radius;
      arc.Feed = 300;
    }
  }
}

// The positions SimulateMilling stamps: the walk of every line and arc,
// then its end point.
std::vector<Position> Walk(const TForma& main) {
  std::vector<Position> out;
  for (std::int32_t i = 1; i <= main.ProgramElementCount; ++i) {
    const TForma::GeomT& e = *main.ProgramElement(i);
    const double r = e.ToolRadius, s = r * 0.0697564737;
    if (e.ElementType == 1) {
      const double length = std::hypot(e.X2 - e.X1, e.Y2 - e.Y1);
      const double ca = (e.X2 - e.X1) / length, sa = (e.Y2 - e.Y1) / length;
      for (double t = 0;; t = std::min(t + s, length)) {
        out.push_back({e.X1 + t * ca, e.Y1 + t * sa, e.Z2});
        if (t == length) break;
      }
      out.push_back({e.X2, e.Y2, e.Z2});
    } else {
      const double radius = std::fabs(e.X2);
      const double delta = radius <= s / 2 ? kPi : std::fabs(2 * std::asin((s / 2) / radius));
      const double w = e.X2 < 0 ? -kPi : kPi;
      const long n = std::max(1L, std::labs(std::lrint(w / delta)));
      for (long k = 0; k <= n; ++k) {
        const double angle = e.Y2 + k * w / n;
        out.push_back({e.X1 + radius * std::cos(angle), e.Y1 + radius * std::sin(angle), e.Z2});
      }
      out.push_back(out.back());
    }
  }
  return out;
}

// The plain loop: each position's disc lowers a float height per pixel.
// Returns how many pixels it lowered; the simulation's cells at the pass's
// depth must be as many.
long StampPlain(const std::vector<Position>& positions, double radius, const TForma& main) {
  std::vector<float> height(static_cast<std::size_t>(kWidth + 1) * (kHeight + 1), 0.0f);
  for (const Position& p : positions) {
    double sx, sy;
    main.WorldToScreenFlat(p.x - radius, p.y - radius, sx, sy);
    const int xl = static_cast<int>(std::nearbyint(sx)), yb = static_cast<int>(std::nearbyint(sy));
    main.WorldToScreenFlat(p.x + radius, p.y + radius, sx, sy);
    const int xr = static_cast<int>(std::nearbyint(sx)), yt = static_cast<int>(std::nearbyint(sy));
    const double rho = (xr - xl) / 2.0, cx = xl + rho, cy = yt + rho;
    const float z = static_cast<float>(p.z);
    for (int x = std::max(xl, 0); x <= std::min(xr, kWidth); ++x)
      for (int y = std::max(yt, 0); y <= std::min(yb, kHeight); ++y) {
        const double dx = x - cx, dy = y - cy;
        if (dx * dx + dy * dy > rho * rho) continue;
        float& h = height[static_cast<std::size_t>(x) * (kHeight + 1) + y];
        h = std::min(h, z);
      }
  }
  return std::count_if(height.begin(), height.end(), [](float h) { return h < 0; });
}

void Simulate(TForma& main) {
  main.ButtonStart.Enabled = false;
  main.ButtonRapid2.Tag = 1;
  main.SimulateMilling();
}

double Seconds(ThreadClock::duration d) { return std::chrono::duration<double>(d).count(); }

void BM_SimulateMilling(benchmark::State& state) {
  EnsureApplication();
  MainForms forms;
  AnsweringPlatform platform;
  ui::setPlatform(&platform);
  CreateForm<TFormaSettings>();
  TForma& main = *Forma;
  const double radius = static_cast<double>(state.range(0)) / 10;
  main.ProjectType = 3;
  main.BitmapWidth = kWidth;
  main.BitmapHeight = kHeight;
  main.PanelLeft.Width = 40;
  main.PanelLeft.Height = kHeight;
  main.PanelRight.Left = kWidth - 40;
  main.PanelRight.Height = kHeight;
  main.ViewScale = 5;
  main.ViewOriginX = 100;
  main.ViewOriginY = 75;
  main.ViewAnchorX = kWidth / 2.0;
  main.ViewAnchorY = kHeight / 2.0;
  main.SavedView = {0, 0, main.ViewOriginX, main.ViewOriginY, main.ViewScale, main.ViewAnchorX, main.ViewAnchorY};
  main.PanelOption.Visible = true;
  QImage draw(kWidth, kHeight, QImage::Format_RGB32), simulation(kWidth, kHeight, QImage::Format_RGB32);
  SimulationPicture picture(draw, simulation);
  main.SimulationPaint = &picture;

  BuildPocket(main, radius, {-5});
  const std::vector<Position> positions = Walk(main);
  ThreadClock::duration simulated{}, plain{}, fourDepths{};
  long plainCut = 0, simulatedCut = 0;
  for (auto _ : state) {
    BuildPocket(main, radius, {-5});
    auto t0 = ThreadClock::now();
    Simulate(main);
    auto t1 = ThreadClock::now();
    plainCut = StampPlain(positions, radius, main);
    auto t2 = ThreadClock::now();
    simulatedCut = std::count_if(main.SimulationCells.begin(), main.SimulationCells.end(),
                                 [](const TForma::SimulationCellT& c) { return c.Height == -5; });
    BuildPocket(main, radius, {-2, -4, -6, -8});
    auto t3 = ThreadClock::now();
    Simulate(main);
    auto t4 = ThreadClock::now();
    simulated += t1 - t0;
    plain += t2 - t1;
    fourDepths += t4 - t3;
  }
  main.SimulationPaint = nullptr;
  state.counters["moves"] = 111 * 45;
  state.counters["positions"] = static_cast<double>(positions.size());
  state.counters["cut_cells"] = static_cast<double>(simulatedCut);
  state.counters["plain_cut_cells"] = static_cast<double>(plainCut);
  state.counters["simulate_s"] = Seconds(simulated) / static_cast<double>(state.iterations());
  state.counters["simulate/plain"] = Seconds(simulated) / Seconds(plain);
  state.counters["four_depths/one"] = Seconds(fourDepths) / Seconds(simulated);
  DestroyForm<TFormaSettings>();
  ui::setPlatform(nullptr);
}

}  // namespace

BENCHMARK(BM_SimulateMilling)->ArgName("r_tenths")->Arg(50)->Arg(5)->Unit(benchmark::kMillisecond)->Iterations(3);
