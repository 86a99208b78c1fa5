// No roughing level takes more than its step of stock: where the dialog
// knows the blank, the levels are counted from the blank's surface, and a
// contour whose end leaves stock the levels cannot reach is refused. The
// stock is followed here on its own: each cut of the path, run as the
// dialog runs it, takes what lies beyond it towards the tool's side (mode
// 1, above the level for an outer contour) or towards the start (mode 2),
// and no cut may take more than the step.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "turn_test_support.h"

namespace turn_levels_test {

using namespace turntest;

// The deepest a feed move of the path goes into the stock the moves before
// it left, and the depth of the first cut that takes any stock at all.
struct Depths {
  double deepest = 0;
  double first = 0;
  std::int32_t at = 0;  // the path slot of the deepest cut
};

Depths Measure(const TFormaTurn::ElementList& path, const TurnBlank& blank, int mode, bool fromFace, bool bore) {
  // Mode 1: the stock's edge on the tool's side of each column along the
  // axis; mode 2: its edge on the start side of each row across it.
  constexpr double cell = 0.02;
  const double lo = mode == 1 ? blank.MinX : blank.MinY, hi = mode == 1 ? blank.MaxX : blank.MaxY;
  const int cells = static_cast<int>(std::ceil((hi - lo) / cell)) + 1;
  // Held as a coordinate that grows into the stock.
  const double edge = mode == 1 ? (bore ? -blank.MinY : blank.MaxY) : (fromFace ? -blank.MaxX : blank.MinX);
  std::vector<double> stock(static_cast<std::size_t>(cells), edge);
  Depths d;
  for (std::int32_t i = 1; i <= path.Count; ++i) {
    const TFormaTurn::ElementT* e = path.Element(i);
    if (!e || e->Feed == Rapid) continue;
    const turn::Point a = turn::StartOf(*e), b = turn::EndOf(*e);
    std::vector<turn::Point> points;
    if (e->ElementType == 1) {
      const int n = std::max(2, static_cast<int>(std::hypot(b.x - a.x, b.y - a.y) / 0.005));
      for (int k = 0; k <= n; ++k) points.push_back({a.x + (b.x - a.x) * k / n, a.y + (b.y - a.y) * k / n});
    } else {
      const auto& g = e->Geometry;
      const double sweep = turn::Sweep(*e);
      const int n = std::max(8, static_cast<int>(std::fabs(sweep * g[2]) / 0.005));
      for (int k = 0; k <= n; ++k) {
        const double t = g[3] + sweep * k / n;
        points.push_back({g[0] + std::fabs(g[2]) * std::cos(t), g[1] + std::fabs(g[2]) * std::sin(t)});
      }
    }
    double deepest = 0;
    for (const turn::Point p : points) {
      const double along = mode == 1 ? p.x : p.y;
      // The cells at the blank's very edges are met by few samples; the
      // stock is judged inside them.
      if (along < lo + cell || along > hi - cell) continue;
      // The nearest cell: a point that lies on a cell's middle line lands in
      // it whatever the rounding of its coordinate.
      double& s = stock[static_cast<std::size_t>(std::clamp(static_cast<int>(std::lround((along - lo) / cell)), 0,
                                                            cells - 1))];
      // The cut's point, as a coordinate that grows out of the stock.
      const double at = mode == 1 ? (bore ? -p.y : p.y) : (fromFace ? -p.x : p.x);
      if (mode == 1 ? at < s : at > s) {
        deepest = std::max(deepest, std::fabs(s - at));
        s = at;
      }
    }
    if (d.first == 0 && deepest > 1e-6) d.first = deepest;
    if (deepest > d.deepest) {
      d.deepest = deepest;
      d.at = i;
    }
  }
  return d;
}

struct LevelCase {
  const char* name;  // the fault the row guards
  std::vector<El> profile;
  TurnBlank blank;
  int cycle;
  double m;
  double l2, a2;   // the departure line
  TurnFault fault;  // None: a path is made
};

TEST(TurnLevels, NoLevelTakesMoreThanItsStep) {
  // A shaft from the face: Ø20 to z-10, Ø30 to z-25, Ø35.2 to the chuck.
  const std::vector<El> shaft = {L(0, 10, -10, 10), L(-10, 10, -10, 15), L(-10, 15, -25, 15), L(-25, 15, -25, 17.6),
                                 L(-25, 17.6, -40, 17.6)};
  // The same with a groove 3 deep behind the Ø20.
  const std::vector<El> grooved = {L(0, 10, -10, 10), L(-10, 10, -10, 7),  L(-10, 7, -14, 7),
                                   L(-14, 7, -14, 15), L(-14, 15, -25, 15), L(-25, 15, -25, 17.6),
                                   L(-25, 17.6, -40, 17.6)};
  const TurnBlank bar40{true, -40, 0, 0, 20};
  const TurnBlank bar35{true, -40, 0, 0, 17.6};
  const TurnBlank longer{true, -40, 3, 0, 20};
  const double up = pi / 2;
  const std::vector<LevelCase> cases = {
      {"ending 2.4 below a Ø40 bar: the first level would take 3.9 with m1.5, the row is refused", shaft, bar40, 1,
       1.5, 0, NoValue, TurnFault::NotReached},
      {"the same across the axis", shaft, bar40, 2, 1.5, 0, NoValue, TurnFault::NotReached},
      {"ending below the bar with a departure up past it: counted from the bar", shaft, bar40, 1, 1.5, 4, up,
       TurnFault::None},
      {"a departure far above the bar: the first level still takes a whole step", shaft, bar40, 1, 1.5, 12, up,
       TurnFault::None},
      {"a departure up past the bar across the axis", shaft, bar40, 2, 1.5, 4, up, TurnFault::None},
      {"ending in the allowance above the bar: counted from the bar, not from the end in the air", shaft, bar35, 1, 1, 0,
       NoValue, TurnFault::None},
      {"ending above the bar, a step larger than the stock", shaft, bar35, 1, 5, 0, NoValue, TurnFault::None},
      {"ending above the bar across the axis", shaft, bar35, 2, 2, 0, NoValue, TurnFault::None},
      {"a groove below the last level is not taken in one follow of the contour", grooved, bar35, 1, 1.5, 0,
       NoValue, TurnFault::None},
      {"a groove across the axis", grooved, bar35, 2, 1.5, 0, NoValue, TurnFault::None},
      {"stock in front of the contour's start is refused", shaft, longer, 2, 1.5, 4, up, TurnFault::StartInBlank},
  };
  for (const LevelCase& c : cases) {
    for (const int typ : {2, 0}) {
      SCOPED_TRACE(std::string(c.name) + " g4" + std::to_string(typ));
      Fixture f;
      PutAll(f.turn.InputElements, c.profile);
      TurnCycleValues v;
      v.Cycle = c.cycle;
      v.Typ = typ;
      v.E3 = 0.2;
      v.M = c.m;
      v.F = 0.25;
      v.L2 = c.l2;
      v.A2 = c.a2;
      const TurnVerdict verdict = f.turn.RunTurnCycle(v, c.blank);
      ASSERT_EQ(verdict.Fault, c.fault) << Describe(f.turn.PathElements);
      if (c.fault != TurnFault::None) continue;
      const Depths d = Measure(f.turn.PathElements, c.blank, c.cycle, true, false);
      EXPECT_LE(d.deepest, c.m + 0.01) << "path element " << d.at << "\n" << Describe(f.turn.PathElements);
      // The stock the blank holds beyond the profile along the cut's way.
      const double stock = c.cycle == 1 ? c.blank.MaxY - 10 - (typ == 0 ? 0 : 0.2) : c.blank.MaxX + 40;
      EXPECT_GE(d.first, std::min(c.m, stock) - 0.01) << Describe(f.turn.PathElements);
    }
  }
}

// A bore from the face, Ø24 then Ø16 deeper, roughed outward from the
// blank's bore with the tool towards the axis.
TEST(TurnLevels, ABoreTakesNoMoreThanItsStepOutward) {
  const std::vector<El> bore = {L(0, 12, -10, 12), L(-10, 12, -10, 8), L(-10, 8, -30, 8)};
  const struct {
    const char* name;
    TurnBlank blank;
    int cycle;
    TurnFault fault;
  } cases[] = {
      {"drilled Ø16, the allowance inside it: counted from the bore, not from the end in the air",
       {true, -30, 0, 8, 20}, 1, TurnFault::None},
      {"drilled Ø16 across the axis", {true, -30, 0, 8, 20}, 2, TurnFault::None},
      {"drilled Ø10: stock inside the contour's end, which the first level would take all at once, is refused",
       {true, -30, 0, 5, 20}, 1, TurnFault::NotReached},
      {"drilled Ø10 across the axis", {true, -30, 0, 5, 20}, 2, TurnFault::NotReached},
      {"a solid bar", {true, -30, 0, 0, 20}, 1, TurnFault::NotReached},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Fixture f;
    PutAll(f.turn.InputElements, bore);
    TurnCycleValues v;
    v.Cycle = c.cycle;
    v.Typ = 1;
    v.E3 = 0.2;
    v.M = 1.5;
    v.F = 0.25;
    const TurnVerdict verdict = f.turn.RunTurnCycle(v, c.blank);
    ASSERT_EQ(verdict.Fault, c.fault) << Describe(f.turn.PathElements);
    if (c.fault != TurnFault::None) continue;
    const Depths d = Measure(f.turn.PathElements, c.blank, c.cycle, true, true);
    EXPECT_LE(d.deepest, 1.5 + 0.01) << "path element " << d.at << "\n" << Describe(f.turn.PathElements);
    EXPECT_GE(d.first, 1.5 - 0.01) << Describe(f.turn.PathElements);
  }
}

}  // namespace turn_levels_test
