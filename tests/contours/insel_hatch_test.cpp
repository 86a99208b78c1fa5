// Island pocketing: hatching, linking, collecting the result, and whole runs
// on generated pockets.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <numbers>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "compile_helpers.h"
#include "contours/insel_form.h"

namespace insel_hatch_test {

using compiletest::SplitText;
using IslandElementT = TFormaInsel::IslandElementT;
using kernel::Point;
using Status = TFormaInsel::IslandStatus;
constexpr double pi = std::numbers::pi;

struct Island {
  World world;
  TFormaDaten& daten = world.create<TFormaDaten>();
  TFormaGeom& geom = world.create<TFormaGeom>();
  TFormaInsel& insel = world.create<TFormaInsel>();
  std::vector<IslandElementT> sources;  // what was gathered, kept for the clearance check

  Island() { Application.BusyFlag = 0; }

  void Compile(const std::string& text) {
    std::string error;
    ASSERT_EQ(geom.CompileContours(SplitText(text), error), CompileStatus::Done) << text;
    ASSERT_EQ(error, "") << text;
  }
  // Gathers and offsets the contours with the panel's parameters.
  bool Prepare(std::vector<std::pair<int, int>> selections, double angle, double radius, double stepOver) {
    int k = 1;
    for (auto [contour, kind] : selections) insel.Selections[k++] = {contour, static_cast<std::uint8_t>(kind)};
    insel.HatchAngle = angle;
    insel.ToolRadius = radius;
    insel.StepOver = stepOver;
    if (!insel.GatherIslandContours()) return false;
    for (int i = 1; i <= insel.SourceElements.Count(); ++i) sources.push_back(*insel.SourceElements[i]);
    return insel.OffsetIslandContours();
  }
  // The rest of a run in the panel's order.
  std::int32_t lines = 0, elements = 0, chains = 0;
  bool linked = false;
  void Finish() {
    if (insel.FindHatchStart()) {
      lines = insel.HatchPocket();
      if (lines > 2) linked = insel.LinkHatchSegments();
    }
    insel.CollectIslandResult();
    insel.NumberChains(elements, chains);
  }
  void AddOffset(int contour, double type, std::array<double, 5> g) {
    ASSERT_TRUE(insel.OffsetElements.Append());
    insel.OffsetElements.Current->Contour = contour;
    insel.OffsetElements.Current->ElementType = type;
    insel.OffsetElements.Current->Geometry = g;
  }
  void AddResult(int contour, double type, std::array<double, 5> g) {
    ASSERT_TRUE(insel.ResultElements.Append());
    insel.ResultElements.Current->Contour = contour;
    insel.ResultElements.Current->ElementType = type;
    insel.ResultElements.Current->Geometry = g;
  }
  std::vector<IslandElementT> Result(int contour = 0) const {
    std::vector<IslandElementT> held;
    for (int i = 1; i <= insel.ResultElements.Count(); ++i)
      if (const IslandElementT* e = insel.ResultElements[i]; e && (contour == 0 || e->Contour == contour))
        held.push_back(*e);
    return held;
  }
};

std::string Describe(const std::vector<IslandElementT>& list) {
  std::ostringstream s;
  s.precision(10);
  for (const auto& e : list)
    s << "  " << e.ElementType << " (" << e.Geometry[0] << ", " << e.Geometry[1] << ", " << e.Geometry[2] << ", "
      << e.Geometry[3] << ", " << e.Geometry[4] << ") c" << e.Contour << "\n";
  return s.str();
}

::testing::AssertionResult Lines(const std::vector<IslandElementT>& got, const std::vector<std::array<double, 4>>& want) {
  bool same = got.size() == want.size();
  for (std::size_t i = 0; same && i < got.size(); ++i) {
    same = got[i].ElementType == 1;
    for (int j = 0; j < 4; ++j) same = same && std::fabs(got[i].Geometry[j] - want[i][j]) <= 1e-9;
  }
  if (same) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "got:\n" << Describe(got);
}

const char* kRectangle = "%1\nx0 y0\nx40 y0\nx40 y20\nx0 y20\nx0 y0\n";

// The rectangle (0, 0)-(40, 20), walked counter-clockwise from (0, 0).
struct RectangleIsland : Island {
  RectangleIsland() { Compile(kRectangle); }
};

TEST(IslandHatch, TheRectangleGivesEverySecondLine) {
  RectangleIsland f;
  ASSERT_TRUE(f.Prepare({{1, 0}}, pi / 2, 5, 0.5));
  ASSERT_TRUE(f.insel.FindHatchStart());
  EXPECT_NEAR(f.insel.HatchStartX, 40, 1e-9);
  int cursor = 0;
  f.insel.SetBusyCursor = [&] { ++cursor; };
  EXPECT_EQ(f.insel.HatchPocket(), 16);
  EXPECT_EQ(cursor, 1);
  EXPECT_EQ(f.insel.LastStatus, Status::Done);
  EXPECT_EQ(Application.BusyFlag, 0);
  EXPECT_EQ(f.Result(1).size(), 4u);
  std::vector<std::array<double, 4>> want;
  for (double x = 39.99; x > 0; x -= 5) want.push_back({x, 0, x, 20});
  EXPECT_TRUE(Lines(f.Result(2), want));
}

TEST(IslandHatch, RefusedAndCancelledRunsAddNothing) {
  struct Case {
    const char* name;
    double angle, radius, stepOver;
    bool busy;
    int cancelAtPump;  // 0: none
    Status status;
  };
  const std::vector<Case> cases = {
      {"a run while busy", pi / 2, 5, 0.5, true, 0, Status::Busy},
      {"cancelled at the first pump", pi / 2, 5, 0.5, false, 1, Status::Cancelled},
      {"cancelled at pump 7", pi / 2, 5, 0.5, false, 7, Status::Cancelled},
      {"cancelled at pump 40", pi / 2, 5, 0.5, false, 40, Status::Cancelled},
      {"no step-over", pi / 2, 5, 0, false, 0, Status::Failed},
      {"a negative radius", pi / 2, -5, 0.5, false, 0, Status::Failed},
      {"an angle that is no number", NAN, 5, 0.5, false, 0, Status::Failed},
      {"an infinite step-over", pi / 2, 5, INFINITY, false, 0, Status::Failed},
      {"too many lines", pi / 2, 1e-6, 0.5, false, 0, Status::TooManyLines},
  };
  for (const auto& c : cases) {
    RectangleIsland f;
    ASSERT_TRUE(f.Prepare({{1, 0}}, pi / 2, 5, 0.5));
    ASSERT_TRUE(f.insel.FindHatchStart());
    f.insel.HatchAngle = c.angle;
    f.insel.ToolRadius = c.radius;
    f.insel.StepOver = c.stepOver;
    if (c.cancelAtPump) f.world.Platform.onPump(f.world.Platform.PumpCount + c.cancelAtPump, [] { Application.BusyFlag = 0; });
    Application.BusyFlag = c.busy ? 1 : 0;
    const std::int32_t lines = f.insel.HatchPocket();
    EXPECT_EQ(f.insel.LastStatus, c.status) << c.name;
    EXPECT_EQ(f.insel.ResultElements.Count(), 0) << c.name;
    EXPECT_EQ(Application.BusyFlag, c.busy ? 1 : 0) << c.name;
    if (c.status == Status::Cancelled) {
      EXPECT_LE(lines, 16) << c.name;
      EXPECT_EQ(f.insel.HatchPocket(), 16) << c.name << ": a new run starts afresh";
      EXPECT_EQ(f.Result(2).size(), 8u) << c.name;
    } else {
      EXPECT_EQ(lines, 0) << c.name;
      EXPECT_EQ(f.insel.HatchSegments.Count(), 0) << c.name;
    }
  }
}

TEST(IslandHatch, AngleTwoPiHatchesLikeAngleZero) {
  std::vector<IslandElementT> got[2];
  for (int i = 0; i < 2; ++i) {
    RectangleIsland f;
    ASSERT_TRUE(f.Prepare({{1, 0}}, i == 0 ? 0 : 2 * pi, 2, 0.8));
    ASSERT_TRUE(f.insel.FindHatchStart());
    EXPECT_GT(f.insel.HatchPocket(), 2);
    got[i] = f.Result(2);
  }
  ASSERT_FALSE(got[0].empty());
  ASSERT_EQ(got[0].size(), got[1].size());
  for (std::size_t i = 0; i < got[0].size(); ++i)
    for (int j = 0; j < 4; ++j) EXPECT_NEAR(got[0][i].Geometry[j], got[1][i].Geometry[j], 1e-9);
}

// The crossings of the first hatch line, y = 0 with the angle 0, counted per
// offset contour. Contour 1 is a frame around the shape under test.
// The crossings of the first hatch line, 0.01 to the left of the start
// point, with a frame (contour 1) and a shape (contour 2): each crossing's
// contour and point.
std::vector<std::pair<int, Point>> FirstLine(const std::vector<std::pair<double, std::array<double, 5>>>& shape,
                                             double angle, Point start) {
  Island f;
  f.AddOffset(1, 1, {-30, -20, 30, -20, 0});
  f.AddOffset(1, 1, {30, -20, 30, 20, 0});
  f.AddOffset(1, 1, {30, 20, -30, 20, 0});
  f.AddOffset(1, 1, {-30, 20, -30, -20, 0});
  for (const auto& [type, g] : shape) f.AddOffset(2, type, g);
  f.insel.HatchAngle = angle;
  f.insel.ToolRadius = 1;
  f.insel.StepOver = 0.5;
  f.insel.HatchStartX = start.x;
  f.insel.HatchStartY = start.y;
  std::vector<std::pair<int, Point>> crossings;
  bool seen = false;
  for (int pump = 1; pump < 400; ++pump)
    f.world.Platform.onPump(pump, [&] {
      if (seen || f.insel.Crossings.Count() == 0) return;
      seen = true;
      for (int i = 1; i <= f.insel.Crossings.Count(); ++i) {
        const Point q = *f.insel.Crossings[i];
        EXPECT_NEAR(-(q.x - start.x) * std::sin(angle) + (q.y - start.y) * std::cos(angle), 0.01, 1e-9);
        crossings.push_back({f.insel.CrossingContours[static_cast<std::size_t>(i - 1)], q});
      }
    });
  f.insel.HatchPocket();
  EXPECT_TRUE(seen);
  return crossings;
}

// The same for lines along X: the first lies exactly on y = 0.
std::map<int, int> FirstLineCrossings(const std::vector<std::pair<double, std::array<double, 5>>>& shape) {
  std::map<int, int> counts;
  for (const auto& [contour, q] : FirstLine(shape, 0, {-30, -0.01})) ++counts[contour];
  return counts;
}

using Shape = std::vector<std::pair<double, std::array<double, 5>>>;
Shape Polygon(const std::vector<Point>& points) {
  Shape shape;
  for (std::size_t i = 0; i < points.size(); ++i) {
    const Point a = points[i], b = points[(i + 1) % points.size()];
    shape.push_back({1, {a.x, a.y, b.x, b.y, 0}});
  }
  return shape;
}

TEST(IslandHatch, EveryContourCrossesEachLineAnEvenNumberOfTimes) {
  struct Case {
    const char* name;
    Shape shape;
    int crossings;  // of the shape, contour 2
  };
  const std::vector<Case> cases = {
      {"a line through two vertices where the contour passes", Polygon({{0, -5}, {5, 0}, {0, 5}, {-5, 0}}), 2},
      {"a line touching a vertex", Polygon({{0, -10}, {5, -5}, {0, 0}, {-5, -5}}), 0},
      {"a vertex 0.0005 beyond the line", Polygon({{0, -10}, {5, -5}, {0, 0.0005}, {-5, -5}}), 0},
      {"a vertex 0.0005 short of the line", Polygon({{0, -10}, {5, -5}, {0, -0.0005}, {-5, -5}}), 0},
      {"vertices 0.0005 off the line where it passes",
       Polygon({{0, -4.9995}, {5, 0.0005}, {0, 5.0005}, {-5, 0.0005}}), 2},
      {"a line along an edge where the contour passes",
       Polygon({{0, -5}, {5, -5}, {5, 0}, {10, 0}, {10, 5}, {0, 5}}), 2},
      {"a line along the edge of a contour on one side", Polygon({{0, 0}, {10, 0}, {10, 5}, {0, 5}}), 0},
      {"a tangent to a round island", {{2, {0, 5, -5, 0, 2 * pi}}}, 0},
      {"a tangent where two half circles meet", {{2, {0, 5, -5, 3 * pi / 2, pi / 2}}, {2, {0, 5, -5, pi / 2, 3 * pi / 2}}},
       0},
      {"a line cutting a round island", {{2, {0, 4.9997, -5, 0, 2 * pi}}}, 2},
      {"a join gap under 0.001 at the vertex the line passes",
       {{1, {0, -5, 5, 0, 0}}, {1, {5, 0, 0, 5, 0}}, {1, {0, 5, -5, 0.0002, 0}}, {1, {-5, -0.0002, 0, -5, 0}}}, 2},
  };
  for (const auto& c : cases) {
    const auto counts = FirstLineCrossings(c.shape);
    EXPECT_EQ(counts.count(1) ? counts.at(1) : 0, 2) << c.name;
    const int shape = counts.count(2) ? counts.at(2) : 0;
    EXPECT_EQ(shape % 2, 0) << c.name;
    EXPECT_EQ(shape, c.crossings) << c.name;
  }
}

// A point exactly on a hatch line lies beyond it, on the side the lines
// advance to: where an edge runs along the line, the crossing stands at the
// end of the edge where the contour comes up to the line. The lines run
// down, each exactly on x = 0.01 k, and advance along +X: the points'
// sides are exact there.
TEST(IslandHatch, APointExactlyOnALineLiesBeyondIt) {
  struct Case {
    const char* name;
    Shape shape;
    std::vector<double> ys;  // of the shape's crossings, contour 2, from the top
  };
  const std::vector<Case> cases = {
      {"an edge along the line, the contour coming up to its upper end",
       Polygon({{-5, 0}, {-5, -5}, {0, -5}, {0, -10}, {5, -10}, {5, 0}}), {0, -5}},
      {"an edge along the line, the contour coming up to its lower end",
       Polygon({{-5, 0}, {-5, -10}, {0, -10}, {0, -5}, {5, -5}, {5, 0}}), {0, -10}},
      {"an end on the line that the next element, 0.002 off, does not meet",
       {{1, {-5, 0, -5, -5, 0}},
        {1, {-5, -5, 0, -5, 0}},
        {1, {0.002, -5, 0, -10, 0}},
        {1, {0, -10, 5, -10, 0}},
        {1, {5, -10, 5, 0, 0}},
        {1, {5, 0, -5, 0, 0}}},
       {0, -5}},
  };
  for (const auto& c : cases) {
    std::vector<double> ys;
    for (const auto& [contour, q] : FirstLine(c.shape, -pi / 2, {-0.01, 0}))
      if (contour == 2) ys.push_back(q.y);
    std::sort(ys.rbegin(), ys.rend());
    ASSERT_EQ(ys.size(), c.ys.size()) << c.name;
    for (std::size_t i = 0; i < ys.size(); ++i) EXPECT_NEAR(ys[i], c.ys[i], 1e-9) << c.name;
  }
}

// Distance from p to a source element.
double DistanceTo(const IslandElementT& e, Point p) {
  const auto& g = e.Geometry;
  if (e.ElementType == 1) {
    const double dx = g[2] - g[0], dy = g[3] - g[1], len2 = dx * dx + dy * dy;
    const double u = len2 == 0 ? 0 : std::clamp(((p.x - g[0]) * dx + (p.y - g[1]) * dy) / len2, 0.0, 1.0);
    return std::hypot(p.x - g[0] - u * dx, p.y - g[1] - u * dy);
  }
  const double sweep = kernel::ArcSweepAngle(g[2], g[3], g[4]);
  const double r = std::fabs(g[2]);
  const double angle = std::atan2(p.y - g[1], p.x - g[0]);
  double d = sweep >= 0 ? angle - g[3] : g[3] - angle;
  d = std::fmod(d, 2 * pi);
  if (d < 0) d += 2 * pi;
  if (sweep == 0 || d <= std::fabs(sweep)) return std::fabs(std::hypot(p.x - g[0], p.y - g[1]) - r);
  const Point s = TFormaInsel::StartOf(e), t = TFormaInsel::EndOf(e);
  return std::min(std::hypot(p.x - s.x, p.y - s.y), std::hypot(p.x - t.x, p.y - t.y));
}

// Every point of the path keeps the tool radius from every wall and island.
::testing::AssertionResult KeepsClear(const Island& f, double radius) {
  for (const IslandElementT& e : f.Result(2)) {
    const int samples = 50;
    for (int i = 0; i <= samples; ++i) {
      Point p;
      const auto& g = e.Geometry;
      if (e.ElementType == 1) {
        p = {g[0] + (g[2] - g[0]) * i / samples, g[1] + (g[3] - g[1]) * i / samples};
      } else {
        const double sweep = kernel::ArcSweepAngle(g[2], g[3], g[4]);
        const double a = g[3] + sweep * i / samples;
        p = {g[0] + std::fabs(g[2]) * std::cos(a), g[1] + std::fabs(g[2]) * std::sin(a)};
      }
      for (const IslandElementT& s : f.sources)
        if ((s.Kind == 1 || s.Kind == 2) && DistanceTo(s, p) < radius - 0.001)
          return ::testing::AssertionFailure() << "(" << p.x << ", " << p.y << ") lies " << DistanceTo(s, p)
                                               << " from a source element of contour " << s.Contour;
    }
  }
  return ::testing::AssertionSuccess();
}

std::string Circle(int contour, double cx, double cy, double r) {
  std::ostringstream s;
  s.precision(12);
  s << "%" << contour << "\ng41\nx" << cx - r << " y" << cy << "\nx" << cx + r << " y" << cy << " b-" << r << "\nx"
    << cx - r << " y" << cy << " b-" << r << "\n";
  return s.str();
}

std::string Frame(double w, double h) {
  std::ostringstream s;
  s.precision(12);
  s << "%1\ng41\nx0 y0\nx" << w << " y0\nx" << w << " y" << h << "\nx0 y" << h << "\nx0 y0\n";
  return s.str();
}

TEST(IslandHatch, PocketsBeyondThePartsLimits) {
  struct Case {
    const char* name;
    std::string text;
    int contours;
    double angle, radius, stepOver;
    double reachY;  // some path element reaches this height
  };
  std::string row = Frame(1300, 40);
  for (int i = 0; i < 60; ++i) row += Circle(i + 2, 20 + 21 * i, 20, 5);
  const std::vector<Case> cases = {
      {"1,500 long along the hatch direction", Frame(1500, 30) + Circle(2, 700, 15, 5) + Circle(3, 1300, 15, 5), 3,
       0, 2, 0.9, 27},
      {"over 1,001 lines", Frame(30, 600) + Circle(2, 15, 300, 5), 2, 0, 1, 0.5, 598},
      {"60 islands in a row", row, 61, 0, 2, 0.9, 37},
  };
  for (const auto& c : cases) {
    Island f;
    f.Compile(c.text);
    std::vector<std::pair<int, int>> selections;
    for (int k = 1; k <= c.contours; ++k) selections.push_back({k, 1});
    ASSERT_TRUE(f.Prepare(selections, c.angle, c.radius, c.stepOver)) << c.name;
    f.Finish();
    EXPECT_EQ(f.insel.LastStatus, Status::Done) << c.name;
    EXPECT_TRUE(f.linked) << c.name;
    double top = 0;
    for (const auto& e : f.Result(2)) top = std::max({top, e.Geometry[1], e.Geometry[3]});
    EXPECT_GE(top, c.reachY) << c.name;
    EXPECT_TRUE(KeepsClear(f, c.radius)) << c.name;
  }
}

TEST(IslandHatch, GeneratedPocketsKeepClearAndTheIndexesChangeNothing) {
  std::mt19937 random(17);
  std::uniform_real_distribution<double> unit(0, 1);
  for (int pocket = 0; pocket < 12; ++pocket) {
    const double w = 60 + 80 * unit(random), h = 40 + 60 * unit(random), radius = 1 + 3 * unit(random);
    const double angle = 2 * pi * unit(random), stepOver = 0.5 + 0.5 * unit(random);
    std::string text = Frame(w, h);
    std::vector<std::array<double, 3>> circles;
    for (int tries = 0; tries < 200 && circles.size() < 6; ++tries) {
      const double r = 2 + 4 * unit(random);
      const double x = r + 2 * radius + 1 + (w - 2 * (r + 2 * radius + 1)) * unit(random);
      const double y = r + 2 * radius + 1 + (h - 2 * (r + 2 * radius + 1)) * unit(random);
      bool apart = true;
      for (const auto& c : circles) apart = apart && std::hypot(c[0] - x, c[1] - y) > c[2] + r + 2 * radius + 1;
      if (!apart) continue;
      circles.push_back({x, y, r});
      text += Circle(static_cast<int>(circles.size()) + 1, x, y, r);
    }
    std::vector<IslandElementT> results[2];
    std::int32_t chains[2] = {0, 0};
    for (int plain = 0; plain < 2; ++plain) {
      Island f;
      f.Compile(text);
      f.insel.PlainSearch = plain == 1;
      std::vector<std::pair<int, int>> selections;
      for (std::size_t k = 1; k <= circles.size() + 1; ++k) selections.push_back({static_cast<int>(k), 1});
      ASSERT_TRUE(f.Prepare(selections, angle, radius, stepOver)) << pocket << " status " << int(f.insel.LastStatus) << "\n" << text;
      f.Finish();
      EXPECT_EQ(f.insel.LastStatus, Status::Done) << pocket;
      EXPECT_TRUE(f.linked) << pocket;
      EXPECT_TRUE(KeepsClear(f, radius)) << pocket;
      results[plain] = f.Result();
      chains[plain] = f.chains;
    }
    EXPECT_EQ(chains[0], chains[1]) << pocket;
    ASSERT_EQ(results[0].size(), results[1].size()) << pocket;
    for (std::size_t i = 0; i < results[0].size(); ++i) {
      EXPECT_EQ(results[0][i].Geometry, results[1][i].Geometry) << pocket << " element " << i;
      EXPECT_EQ(results[0][i].Contour, results[1][i].Contour) << pocket << " element " << i;
    }
  }
}

TEST(IslandLink, TheRectangleZigZagsAlongBottomAndTop) {
  RectangleIsland f;
  ASSERT_TRUE(f.Prepare({{1, 0}}, pi / 2, 5, 0.5));
  ASSERT_TRUE(f.insel.FindHatchStart());
  ASSERT_EQ(f.insel.HatchPocket(), 16);
  ASSERT_TRUE(f.insel.LinkHatchSegments());
  EXPECT_EQ(f.insel.HatchSegments.Count(), 0);
  EXPECT_EQ(f.insel.SourceElements.Count(), 0);
  std::vector<std::array<double, 4>> want;
  bool down = true;
  for (double x = 39.99; x > 0; x -= 5, down = !down) {
    if (x < 39) want.push_back(down ? std::array<double, 4>{x + 5, 20, x, 20} : std::array<double, 4>{x + 5, 0, x, 0});
    want.push_back(down ? std::array<double, 4>{x, 20, x, 0} : std::array<double, 4>{x, 0, x, 20});
  }
  EXPECT_TRUE(Lines(f.Result(2), want));
  f.insel.CollectIslandResult();
  std::int32_t elements = 0, chains = 0;
  f.insel.NumberChains(elements, chains);
  EXPECT_EQ(elements, 4 + 15);
  EXPECT_EQ(chains, 2);
  EXPECT_EQ(f.insel.KeepChain(2), 0);
  f.insel.CollectIslandResult();
  EXPECT_TRUE(Lines(f.Result(), want));
}

TEST(IslandLink, LinksStayOnOneContour) {
  struct Case {
    const char* name;
    int contourCount;
    std::vector<std::array<double, 4>> segments;
    std::vector<std::array<double, 4>> want;  // the path
  };
  const std::vector<Case> cases = {
      {"no link between the wall and an island", 2, {{5, 0, 5, 20}, {15, 15, 15, 20}},
       {{5, 20, 5, 0}, {15, 15, 15, 20}}},
      {"one contour: the link crosses where it closes", 1, {{0, 5, 30, 5}, {5, 0, 15, 0}},
       {{30, 5, 0, 5}, {0, 5, 0, 0}, {0, 0, 5, 0}, {5, 0, 15, 0}}},
      {"two contours: the link runs back through the list", 2, {{0, 5, 30, 5}, {5, 0, 15, 0}},
       {{30, 5, 0, 5}, {0, 5, 0, 20}, {0, 20, 40, 20}, {40, 20, 40, 0}, {40, 0, 5, 0}, {5, 0, 15, 0}}},
      {"no segment 0.1 long: linking starts at the first one's end", 1, {{10, 0, 10, 0.05}, {20, 0, 20, 0.05}},
       {{10, 0.05, 10, 0}, {10, 0, 20, 0}, {20, 0, 20, 0.05}}},
  };
  for (const auto& c : cases) {
    Island f;
    f.insel.ContourCount = c.contourCount;
    f.AddOffset(1, 1, {0, 0, 40, 0, 0});
    f.AddOffset(1, 1, {40, 0, 40, 20, 0});
    f.AddOffset(1, 1, {40, 20, 0, 20, 0});
    f.AddOffset(1, 1, {0, 20, 0, 0, 0});
    if (c.contourCount == 2) {
      f.AddOffset(2, 1, {10, 5, 10, 15, 0});
      f.AddOffset(2, 1, {10, 15, 20, 15, 0});
      f.AddOffset(2, 1, {20, 15, 20, 5, 0});
      f.AddOffset(2, 1, {20, 5, 10, 5, 0});
    }
    for (int i = 1; i <= f.insel.OffsetElements.Count(); ++i)
      f.AddResult(1, 1, f.insel.OffsetElements[i]->Geometry);
    for (const auto& s : c.segments) f.AddResult(2, 1, {s[0], s[1], s[2], s[3], 0});
    EXPECT_TRUE(f.insel.LinkHatchSegments()) << c.name;
    EXPECT_TRUE(Lines(f.Result(2), c.want)) << c.name;
  }
}

TEST(IslandLink, ArcsOfALinkRunTheShortWay) {
  Island f;
  f.insel.ContourCount = 1;
  // A circle of two halves, clockwise: a link from the top down the right.
  f.AddOffset(1, 2, {0, 0, -10, pi / 2, 3 * pi / 2});
  f.AddOffset(1, 2, {0, 0, -10, 3 * pi / 2, pi / 2});
  f.AddResult(2, 1, {0, 10, -5, 10, 0});
  f.AddResult(2, 1, {10, 0, 20, 0, 0});
  ASSERT_TRUE(f.insel.LinkHatchSegments());
  const auto path = f.Result(2);
  ASSERT_EQ(path.size(), 3u) << Describe(path);
  EXPECT_EQ(path[1].ElementType, 2);
  EXPECT_EQ(path[1].Geometry[2], -10);
  const double sweep = kernel::ArcSweepAngle(path[1].Geometry[2], path[1].Geometry[3], path[1].Geometry[4]);
  EXPECT_NEAR(sweep, -pi / 2, 1e-9);
}

TEST(IslandLink, NothingToLinkAndFullLists) {
  Island empty;
  EXPECT_FALSE(empty.insel.LinkHatchSegments());
  Island offsetsOnly;
  offsetsOnly.AddResult(1, 1, {0, 0, 10, 0, 0});
  EXPECT_FALSE(offsetsOnly.insel.LinkHatchSegments());

  Island full;
  full.insel.ContourCount = 1;
  full.AddOffset(1, 1, {0, 0, 40, 0, 0});
  full.AddOffset(1, 1, {40, 0, 40, 20, 0});
  full.AddOffset(1, 1, {40, 20, 0, 20, 0});
  full.AddOffset(1, 1, {0, 20, 0, 0, 0});
  for (double x = 5; x < 40; x += 5) full.AddResult(2, 1, {x, 0, x, 20, 0});
  while (full.insel.ResultElements.Count() < 10000) full.AddResult(1, 1, {0, 0, 1, 0, 0});
  EXPECT_FALSE(full.insel.LinkHatchSegments());
  EXPECT_EQ(full.insel.LastStatus, Status::ListFull);
  EXPECT_EQ(full.insel.ResultElements.Count(), 0) << "no partial path is kept";
}

TEST(IslandCollect, DropsDegenerateAndEmptyEntries) {
  Island f;
  f.AddResult(1, 2, {0, 0, 5, 0, 2 * pi});          // a full circle
  f.AddResult(1, 1, {0, 0, 0.0005, 0, 0});          // ends closer than 0.001
  f.AddResult(2, 2, {0, 0, -5, pi / 2, 0});         // a clockwise quarter
  f.AddResult(2, 1, {0, 0, 10, 0, 0});
  f.AddResult(1, 2, {3, 3, 2, 0, 3 * pi / 2});      // three quarters
  f.insel.ResultElements.Remove(4);
  EXPECT_EQ(f.insel.KeepChain(7), 0);
  EXPECT_EQ(f.insel.ResultElements.Count(), 5) << "KeepChain leaves empty entries";
  Island g;
  g.AddResult(1, 2, {0, 0, 5, 0, 2 * pi});
  g.AddResult(1, 1, {0, 0, 0.0005, 0, 0});
  g.AddResult(2, 2, {0, 0, -5, pi / 2, 0});
  g.AddResult(2, 1, {0, 0, 10, 0, 0});
  g.AddResult(1, 2, {3, 3, 2, 0, 3 * pi / 2});
  g.insel.ResultElements.Remove(4);
  g.insel.CollectIslandResult();
  const auto kept = g.Result();
  ASSERT_EQ(kept.size(), 2u) << Describe(kept);
  EXPECT_NEAR(kept[0].Extra, -pi / 2, 1e-12);
  EXPECT_NEAR(kept[1].Extra, 3 * pi / 2, 1e-12);
  EXPECT_EQ(g.insel.ResultElements.Count(), 2);
  g.insel.KeepChain(3);
  g.insel.CollectIslandResult();
  EXPECT_EQ(g.insel.ResultElements.Count(), 0);
}

}  // namespace insel_hatch_test
