#include <cmath>
#include <string>
#include <vector>

#include "turn_test_support.h"

namespace turn_rough_test {

using namespace turntest;

constexpr double F = 0.2;
constexpr double R = Rapid;
const double r3 = std::sqrt(3.0);

// A shaft of radius 4 over 10 mm in front of a shoulder of radius 8.
const std::vector<El> kStep = {L(0, 4, -10, 4), L(-10, 4, -10, 8), L(-10, 8, -20, 8)};
// The same with a quarter arc of radius 2 into the shoulder.
const std::vector<El> kArcStep = {L(0, 4, -5, 4), A(-5, 6, -2, 3 * pi / 2, pi), L(-7, 6, -10, 6)};

struct RoughCase {
  const char* name;
  int mode;
  std::vector<El> contour;
  double m, f, l;
  std::vector<El> want;
};

bool Rough(TFormaTurn& turn, int mode, double m, double f, double l) {
  // The points passed in are replaced by the contour's own.
  return mode == 1 ? turn.RoughContourMode1(1, 2, 3, 4, m, f, l) : turn.RoughContourMode2(1, 2, 3, 4, m, f, l);
}

TEST(TurnRoughing, FinishingPassCopiesTheContour) {
  Fixture f;
  PutAll(f.turn.ContourElements, kArcStep);
  ASSERT_TRUE(f.turn.FinishContourPass(2, 0.15));
  EXPECT_TRUE(SameElements(f.turn.PathElements, {L(0, 4, -5, 4, 0.15, 2), A(-5, 6, -2, 3 * pi / 2, pi, 0.15, 2),
                                                 L(-7, 6, -10, 6, 0.15, 2)}));
  EXPECT_EQ(f.turn.ContourElements.Count, 0);
  EXPECT_FALSE(f.turn.FinishContourPass(2, 0.15));

  // A path list that fills up ends the pass without a result.
  PutAll(f.turn.ContourElements, kArcStep);
  f.turn.ClearPathElements();
  for (int i = 0; i < TFormaTurn::MaxElements - 2; ++i) f.turn.AddPathElement();
  EXPECT_FALSE(f.turn.FinishContourPass(0, 0.15));
}

TEST(TurnRoughing, MakesThePathElementByElement) {
  const std::vector<RoughCase> cases = {
      {"step profile along the axis", 1, kStep, 1, F, 0,
       {L(0, 7, -10, 7, F), L(-10, 7, -10, 8, F), L(-10, 8, -20, 8, F), L(-20, 8, -19.5, 8.5, R),
        L(-19.5, 8.5, 0, 8.5, R), L(0, 8.5, 0, 6, R), L(0, 6, -10, 6, F), L(-10, 6, -10, 7, F),
        L(-10, 7, -9.5, 7.5, R), L(-9.5, 7.5, 0, 7.5, R), L(0, 7.5, 0, 5, R), L(0, 5, -10, 5, F),
        L(-10, 5, -10, 6, F), L(-10, 6, -9.5, 6.5, R), L(-9.5, 6.5, 0, 6.5, R), L(0, 6.5, 0, 4, R),
        L(0, 4, -10, 4, F), L(-10, 4, -10, 5, F), L(-10, 5, -9.5, 5.5, R), L(-9.5, 5.5, 0, 5.5, R),
        L(0, 5.5, 0, 7, R)}},
      {"an arc along the axis", 1, kArcStep, 1, F, 0,
       {L(0, 5, -5 - r3, 5, F), A(-5, 6, -2, 7 * pi / 6, pi, F), L(-7, 6, -10, 6, F), L(-10, 6, -9.5, 6.5, R),
        L(-9.5, 6.5, 0, 6.5, R), L(0, 6.5, 0, 4, R), L(0, 4, -5, 4, F), A(-5, 6, -2, 3 * pi / 2, 7 * pi / 6, F),
        L(-5 - r3, 5, -4.5 - r3, 5.5, R), L(-4.5 - r3, 5.5, 0, 5.5, R), L(0, 5.5, 0, 5, R)}},
      {"step profile across the axis", 2, {L(0, 4, -2, 4), L(-2, 4, -2, 8), L(-2, 8, -3, 8)}, 1, F, 0,
       {L(-1, 8, -1, 4, F), L(-1, 4, 0, 4, F), L(0, 4, 0.5, 4.5, R), L(0.5, 4.5, 0.5, 8, R), L(0.5, 8, -2, 8, R),
        L(-2, 8, -2, 4, F), L(-2, 4, -1, 4, F), L(-1, 4, -0.5, 4.5, R), L(-0.5, 4.5, -0.5, 8, R),
        L(-0.5, 8, -3, 8, R), L(-3, 8, -2, 8, F), L(-2, 8, -2, 4, F), L(-2, 4, -1.5, 4.5, R),
        L(-1.5, 4.5, -1.5, 8, R), L(-1.5, 8, -1, 8, R)}},
      {"an arc across the axis", 2, {L(0, 4, -1, 4), A(-1, 6, -2, 3 * pi / 2, pi), L(-3, 6, -3, 7)}, 1, F, 0,
       {L(-1, 7, -1, 4, F), L(-1, 4, 0, 4, F), L(0, 4, 0.5, 4.5, R), L(0.5, 4.5, 0.5, 7, R), L(0.5, 7, -2, 7, R),
        L(-2, 7, -2, 6 - r3, F), A(-1, 6, 2, 4 * pi / 3, 3 * pi / 2, F), L(-1, 4, -0.5, 4.5, R),
        L(-0.5, 4.5, -0.5, 7, R), L(-0.5, 7, -3, 7, R), L(-3, 7, -3, 6, F), A(-1, 6, 2, pi, 4 * pi / 3, F),
        L(-2, 6 - r3, -1.5, 6.5 - r3, R), L(-1.5, 6.5 - r3, -1.5, 7, R), L(-1.5, 7, -1, 7, R)}},
      // Trimmed at the first level to 60 degrees, the clockwise arc of 270
      // degrees has moved across half a turn and is left out; at the second
      // it keeps 210 degrees.
      {"a clockwise arc trimmed below half a turn", 1, {A(-2, 4, -2, 0, pi / 2), L(-2, 6, -6, 6)}, 1, F, 0,
       {L(0, 5, -2 - r3, 5, F), L(-2, 6, -6, 6, F), L(-6, 6, -5.5, 6.5, R), L(-5.5, 6.5, 0, 6.5, R),
        L(0, 6.5, 0, 4, R), A(-2, 4, -2, 0, 5 * pi / 6, F), L(-2 - r3, 5, -1.5 - r3, 5.5, R),
        L(-1.5 - r3, 5.5, 0, 5.5, R), L(0, 5.5, 0, 5, R)}},
      // The last level is clamped to the start radius; L = 1 lifts off by 1;
      // a feed of "rapid" cuts without feed.
      {"clamped last level", 1, {L(0, 4, -10, 4), L(-10, 4, -10, 7)}, 2, R, 1,
       {L(0, 5, -10, 5, 0), L(-10, 5, -10, 7, 0), L(-10, 7, -9, 8, R), L(-9, 8, 0, 8, R), L(0, 8, 0, 4, R),
        L(0, 4, -10, 4, 0), L(-10, 4, -10, 5, 0), L(-10, 5, -9, 6, R), L(-9, 6, 0, 6, R), L(0, 6, 0, 5, R)}},
  };
  for (const RoughCase& c : cases) {
    Fixture f;
    PutAll(f.turn.ContourElements, c.contour);
    ASSERT_TRUE(Rough(f.turn, c.mode, c.m, c.f, c.l)) << c.name;
    EXPECT_TRUE(SameElements(f.turn.PathElements, c.want)) << c.name;
  }
}

TEST(TurnRoughing, LiftsOffTowardTheStartInXAndTheEndInY) {
  struct Case {
    double sx, sy, ex, ey;
    double hx, hy;
  };
  for (const Case& c : {Case{0, 4, -10, 8, 0.5, 0.5}, Case{-10, 4, 0, 8, -0.5, 0.5}, Case{0, 8, -10, 4, 0.5, -0.5},
                        Case{-10, 8, 0, 4, -0.5, -0.5}}) {
    for (int mode : {1, 2}) {
      Fixture f;
      Put(f.turn.ContourElements, L(c.sx, c.sy, c.ex, c.ey));
      ASSERT_TRUE(Rough(f.turn, mode, 1, F, 0));
      // The first lift-off: from the previous entry, here the contour's end
      // (mode 1) or start (mode 2).
      ASSERT_GE(f.turn.PathElements.Count, 3);
      const TFormaTurn::ElementT& lift = *f.turn.PathElements.Element(3);
      const double bx = mode == 1 ? c.ex : c.sx, by = mode == 1 ? c.ey : c.sy;
      EXPECT_TRUE(lift.Geometry[0] == bx && lift.Geometry[1] == by &&
                  std::fabs(lift.Geometry[2] - (bx + c.hx)) < 1e-12 &&
                  std::fabs(lift.Geometry[3] - (by + c.hy)) < 1e-12 && lift.Feed == Rapid)
          << "mode " << mode << " from (" << c.sx << ", " << c.sy << ")\n" << Describe(f.turn.PathElements);
    }
  }
}

TEST(TurnRoughing, EndsWithoutAPath) {
  struct Case {
    const char* name;
    int mode;
    std::vector<El> contour;
    double m;
    int preset = 0;  // path elements already there
  };
  const std::vector<Case> cases = {
      {"step below 0.1", 1, kStep, 0.0999},
      {"negative step below 0.1", 2, kStep, -0.05},
      {"empty contour", 1, {}, 1},
      {"start and end at one X", 2, {L(0, 4, -1, 6), L(-1, 6, 0, 8)}, 1},
      {"start and end at one Y", 1, {L(0, 4, -1, 6), L(-1, 6, -2, 4)}, 1},
      {"start and end on one radius but for rounding", 1, {L(0, 1e-16, 0, 4), L(0, 4, -10, 4), L(-10, 4, -10, -1e-16)}, 1},
      {"start and end at one X but for rounding", 2, {L(0, 4, -1, 6), L(-1, 6, 1e-15, 8)}, 1},
      // With the start line and the end level the contour encloses the part
      // below it, while g42 puts the tool above.
      {"the part enclosed, the tool outside", 1, {L(0, 4, -10, 4, 0, 2), L(-10, 4, -10, 0, 0, 2)}, 1},
      {"the part enclosed, the tool outside, across", 2, {L(0, 4, -10, 4, 0, 2), L(-10, 4, -10, 0, 0, 2)}, 1},
      {"a level without entry", 1, {L(0, 4, -5, 4), L(-6, 6, -10, 8)}, 1},
      {"a level without entry across", 2, {L(0, 4, -1, 4), L(-3, 6, -4, 8)}, 1},
      {"a full path list", 1, kStep, 1, TFormaTurn::MaxElements - 10},
      {"a full path list across", 2, kStep, 1, TFormaTurn::MaxElements - 10},
  };
  for (const Case& c : cases) {
    Fixture f;
    PutAll(f.turn.ContourElements, c.contour);
    for (int i = 0; i < c.preset; ++i) f.turn.AddPathElement();
    EXPECT_FALSE(Rough(f.turn, c.mode, c.m, F, 0)) << c.name;
  }
  // The same contour with the tool below it (a bore from the face) encloses
  // the material the tool removes.
  for (int mode : {1, 2}) {
    Fixture f;
    PutAll(f.turn.ContourElements, {L(0, 4, -10, 4, 0, 1), L(-10, 4, -10, 0, 0, 1)});
    EXPECT_TRUE(Rough(f.turn, mode, 1, F, 0)) << mode;
  }
}

TEST(TurnRoughing, NegativeStepAndLiftOffCountByMagnitude) {
  Fixture f;
  PutAll(f.turn.ContourElements, kStep);
  ASSERT_TRUE(f.turn.RoughContourMode1(0, 0, 0, 0, -2, F, -1));
  // Levels 6 and 4, lift-off 1.
  EXPECT_TRUE(SameElements(f.turn.PathElements,
                           {L(0, 6, -10, 6, F), L(-10, 6, -10, 8, F), L(-10, 8, -20, 8, F), L(-20, 8, -19, 9, R),
                            L(-19, 9, 0, 9, R), L(0, 9, 0, 4, R), L(0, 4, -10, 4, F), L(-10, 4, -10, 6, F),
                            L(-10, 6, -9, 7, R), L(-9, 7, 0, 7, R), L(0, 7, 0, 6, R)}));
}

}  // namespace turn_rough_test
