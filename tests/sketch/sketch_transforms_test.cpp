// The previews of the moves, the parallel and the rotation, what they leave
// for the commit, and their commits through clicks.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "core/geometry_kernel.h"
#include "preview_fixture.h"

namespace sketch_transforms_test {

using namespace sketchtest;
using PointT = TFormaSketch::PointT;
using Values = std::vector<std::pair<std::string, std::string>>;
constexpr double kPi = std::numbers::pi;

// For 301, typed values give the target point and "*" keeps the pick's coordinate, so X 10 moves
// by 10 − 2 = 8, and the cursor's 9 − 3 = 6 fills in Y. Holding an axis zeroes the other move. For
// 302 the values count from the base point (1, 1), so X 4 Y 0 gives a target of (5, 1) and a move
// of (3, −2). LX and LY show the target relative to the base; with Y held, LX is the pick's own 2
// − 1 = 1.
TEST(SketchMovePreview, TargetTypedOrFollowingTheCursorAxesHeld) {
  // A point at (2, 3), picked there; the cursor at (7, 9).
  const struct {
    const char* what;
    int code;
    Values values;
    bool parallelX, parallelY;
    double dx, dy;
    const char* lx;
    const char* ly;
  } cases[] = {
      {"301 X typed, Y from the cursor", 301, {{"X", "10"}}, false, false, 8, 6, "", ""},
      {"301 Y starred", 301, {{"X", "10"}, {"Y", "*"}}, false, false, 8, 0, "", ""},
      {"301 X starred", 301, {{"X", "*"}}, false, false, 0, 6, "", ""},
      {"301 along X whatever Y says", 301, {{"X", "10"}, {"Y", "7"}}, true, false, 8, 0, "", ""},
      {"301 along Y", 301, {{"X", "10"}, {"Y", "7"}}, false, true, 0, 4, "", ""},
      {"301 nothing typed", 301, {}, false, false, 5, 6, "", ""},
      {"302 from the base point", 302, {{"X", "4"}, {"Y", "0"}}, false, false, 3, -2, "LX=4", "LY=0"},
      {"302 X starred: the base point's X", 302, {{"X", "*"}, {"Y", "0"}}, false, false, -1, -2, "LX=0", "LY=0"},
      {"302 nothing typed", 302, {}, false, false, 5, 6, "LX=6", "LY=8"},
      {"302 along Y", 302, {{"X", "4"}}, false, true, 0, 6, "LX=1", "LY=8"},
  };
  for (const auto& c : cases) {
    Preview f;
    f.Add(0, 1, {2, 3, 2, 3, 0});
    f.Code(c.code, c.values);
    f.sketch.BasePoint = {1, 1};
    f.sketch.PParall_X.Checked = c.parallelX;
    f.sketch.PParall_Y.Checked = c.parallelY;
    f.Pick(1, 1, 1, {2, 3});
    f.At(7, 9);
    EXPECT_NEAR(f.sketch.MoveVector.DX, c.dx, 1e-12) << c.what;
    EXPECT_NEAR(f.sketch.MoveVector.DY, c.dy, 1e-12) << c.what;
    EXPECT_EQ(f.sketch.MeasureText1, c.lx) << c.what;
    EXPECT_EQ(f.sketch.MeasureText2, c.ly) << c.what;
    // A move leaves no result geometry in the box.
    EXPECT_EQ(f.Box().ResultType, 0) << c.what;
  }
}

TEST(SketchMovePreview, TheWholeContourOfAMemberIsDrawnMovedAFreeElementAlone) {
  for (const bool member : {true, false}) {
    Preview f;
    f.Add(3, 1, {0, 0, 10, 0, 0});
    f.Add(3, 1, {10, 0, 10, 10, 0});
    f.Add(0, 1, {50, 50, 60, 50, 0});
    // Both moved by (8, 6).
    if (member) {
      // The move is (8, 6) in both runs: typed directly for the member picked at (0, 0), and as
      // the target (58, 56) for the free line picked at (50, 50).
      f.Code(301, {{"X", "8"}, {"Y", "6"}});
      f.Pick(1, 1, 1, {0, 0});
    } else {
      f.Code(301, {{"X", "58"}, {"Y", "56"}});
      f.Pick(1, 3, 1, {50, 50});
    }
    f.At(-30, -30);
    const std::string what = member ? "member" : "free";
    // The world's (x, y) lies at pixel (400 + x, 300 - y).
    EXPECT_EQ(f.Drew("line 408,294 418,294"), member) << what;
    EXPECT_EQ(f.Drew("line 418,294 418,284"), member) << what;
    EXPECT_EQ(f.Drew("line 458,244 468,244"), !member) << what;
  }
}

TEST(SketchParallelPreview, TheOffsetSignFollowsTheCursorsSide) {
  // In these cases an arc's third number is its radius, with a negative sign for clockwise. The
  // cursor's side gives the offset's side and the sign of I, and a typed L gives only the size, so
  // L −3 with the cursor to the right still gives y = −3 and I=3. A cursor on the element, or at
  // the arc's centre, gives no result.
  const struct {
    const char* what;
    double type;
    std::array<double, 5> g;
    Values values;
    PointT cursor;
    double resultType;
    std::array<double, 5> result;
    const char* text;
  } cases[] = {
      {"line, cursor right of it", 1, {0, 0, 10, 0, 0}, {}, {5, -2}, 1, {0, -2, 10, -2, 0}, "I=2"},
      {"line, cursor left of it", 1, {0, 0, 10, 0, 0}, {}, {5, 2}, 1, {0, 2, 10, 2, 0}, "I=-2"},
      {"line, L typed, cursor left", 1, {0, 0, 10, 0, 0}, {{"L", "3"}}, {5, 2}, 1, {0, 3, 10, 3, 0}, "I=-3"},
      {"line, L typed, cursor right", 1, {0, 0, 10, 0, 0}, {{"L", "-3"}}, {5, -1}, 1, {0, -3, 10, -3, 0}, "I=3"},
      {"line, cursor on it", 1, {0, 0, 10, 0, 0}, {}, {5, 0}, 0, {}, ""},
      {"arc, cursor outside", 2, {0, 0, 5, 0, 1}, {}, {7, 0}, 2, {0, 0, 7, 0, 1}, "I=2"},
      {"arc, cursor inside", 2, {0, 0, 5, 0, 1}, {}, {0, 3}, 2, {0, 0, 3, 0, 1}, "I=-2"},
      {"clockwise arc, cursor outside", 2, {0, 0, -5, 0, 1}, {}, {0, -7}, 2, {0, 0, -7, 0, 1}, "I=-2"},
      {"clockwise arc, cursor inside", 2, {0, 0, -5, 0, 1}, {}, {3, 0}, 2, {0, 0, -3, 0, 1}, "I=2"},
      {"arc, L typed, cursor inside", 2, {0, 0, 5, 0, 1}, {{"L", "1"}}, {1, 0}, 2, {0, 0, 4, 0, 1}, "I=-1"},
      {"arc, cursor on it", 2, {0, 0, 5, 0, 1}, {{"L", "1"}}, {3, 4}, 0, {}, ""},
      {"arc, cursor at the centre: no radius left", 2, {0, 0, 5, 0, 1}, {}, {0, 0}, 0, {}, ""},
  };
  for (const auto& c : cases) {
    Preview f;
    f.Add(0, c.type, c.g);
    f.Code(303, c.values);
    f.Pick(1, 1);
    f.At(c.cursor.x, c.cursor.y);
    ASSERT_EQ(f.Box().ResultType, c.resultType) << c.what;
    EXPECT_EQ(f.sketch.MeasureText1, c.text) << c.what;
    if (c.resultType != 0) ExpectGeometry(f.Box().ResultGeometry, c.result, c.what);
    const bool typed = !c.values.empty();
    // The box keeps the typed distance as its absolute value, or NoValue when nothing was typed.
    EXPECT_EQ(f.Box().Offset, typed ? std::fabs(std::stod(c.values[0].second)) : NoValue) << c.what;
  }
}

// A replaces the angle, IA adds to A, or to the 45 degree reference when A is absent (45 + 90 =
// 135), and with nothing typed the cursor direction (−5, 5) gives 135.
TEST(SketchRotationPreview, TargetAngleFromATypedAngleATurnOrTheCursor) {
  // Base point at the origin, the pick point at (10, 10): reference 45
  // degrees.
  const struct {
    const char* what;
    Values values;
    PointT cursor;
    double target;
  } cases[] = {
      {"A", {{"A", "90"}}, {-5, 1}, 90},
      {"IA on the reference angle", {{"IA", "90"}}, {-5, 1}, 135},
      {"IA on A", {{"A", "90"}, {"IA", "10"}}, {-5, 1}, 100},
      {"the cursor's direction", {}, {-5, 5}, 135},
  };
  for (const auto& c : cases) {
    Preview f;
    f.Add(0, 1, {10, 10, 20, 10, 0});
    f.Code(304, c.values);
    f.sketch.BasePoint = {0, 0};
    f.sketch.ReferenceAngle = kPi / 4;
    f.Pick(1, 1, 1, {10, 10});
    f.At(c.cursor.x, c.cursor.y);
    EXPECT_NEAR(f.sketch.TargetAngle * 180 / kPi, c.target, 1e-9) << c.what;
    // The pick point ends in the target direction at its distance.
    const PointT end = kernel::Towards({0, 0}, std::sqrt(200.0), f.sketch.TargetAngle);
    // The pick point, √200 from the base, must be drawn at the target angle from pixel 400,300,
    // the base's position on screen.
    const std::string handle = "line 400,300 " + std::to_string(static_cast<int>(std::lround(400 + end.x))) + "," +
                               std::to_string(static_cast<int>(std::lround(300 - end.y)));
    EXPECT_TRUE(f.Drew(handle)) << c.what << ": " << f.canvas.Joined();
    EXPECT_EQ(f.sketch.MeasureText1, "") << c.what;
  }
}

TEST(SketchTransformCommit, MovesParallelsAndRotationsThroughClicks) {
  {
    // 3.1: pick the line at its start, click at the target.
    Clicks f;
    f.Add(0, 1, {20, 20, 30, 20, 0});
    f.Code(301);
    // The first click picks the line at its start, so the second click moves that start to (−30,
    // −10), a shift of (−50, −30).
    f.ClickAt(20, 20);
    f.sketch.Modified = false;
    f.ClickAt(-30, -10);
    EXPECT_EQ(f.Store(), "0 1 -30 -10 -20 -10 0");
    EXPECT_TRUE(f.sketch.Modified);
    // A commit sets Modified and clears the picks.
    EXPECT_EQ(f.sketch.Picks[1].ElementType, 0);
  }
  {
    // 3.2: base point, pick, typed distance; Duplicate keeps the original.
    Clicks f;
    f.Add(0, 1, {20, 20, 30, 20, 0});
    f.Code(302, {{"X", "4"}, {"Y", "0"}});
    f.ClickAt(30, 20);
    // The clicks give the base (30, 20) and then the pick (20, 20), so X 4 Y 0 sets the target to
    // (34, 20) and the shift to +14.
    f.ClickAt(20, 20);
    f.At(0, 0);
    f.sketch.PCopyClick();
    EXPECT_EQ(f.Store(), "0 1 20 20 30 20 0 | 0 1 34 20 44 20 0");
  }
  {
    // 3.3: a free line is replaced by its parallel, a contour member gets a
    // new free one.
    Clicks f;
    f.Add(0, 1, {-40, 20, 40, 20, 0});
    f.Add(5, 1, {-40, -20, 40, -20, 0});
    f.Code(303);
    f.ClickAt(10, 20);
    f.ClickAt(10, 27);
    f.ClickAt(10, -20);
    f.ClickAt(10, -27);
    // The free line is replaced at y = 27, while the member in contour 5 stays and a new free line
    // in contour 0 is added at y = −27.
    EXPECT_EQ(f.Store(), "0 1 -40 27 40 27 0 | 5 1 -40 -20 40 -20 0 | 0 1 -40 -27 40 -27 0");
  }
  {
    // 3.4: base point at the line's start, pick at its end, A typed.
    Clicks f;
    f.Add(0, 1, {20, 20, 30, 20, 0});
    f.Code(304, {{"A", "90"}});
    f.ClickAt(20, 20);
    f.ClickAt(30, 20);
    // The base at the start and the pick at the end give a reference angle of 0.
    EXPECT_NEAR(f.sketch.ReferenceAngle, 0, 1e-12);
    // A is typed, so this click only commits, and the line turns 90 degrees about (20, 20).
    f.ClickAt(-50, -50);
    const auto& g = f.sketch.Elements.at(1)->Geometry;
    ExpectGeometry(g, {20, 20, 20, 30, 0}, "rotated");
  }
}

TEST(SketchTransformCommit, ARotationWithoutTargetAngleChangesNothingYetResetsThePicks) {
  Preview f;
  f.Add(0, 1, {10, 0, 20, 0, 0});
  f.Code(304);
  f.sketch.BasePoint = {0, 0};
  f.Pick(1, 1, 1, {10, 0});
  f.sketch.TargetAngle = NoValue;
  f.sketch.Modified = false;
  // With no target angle the click is still taken, but the store and Modified stay unchanged; only
  // the picks are reset.
  EXPECT_TRUE(f.sketch.ApplyConstructionClick());
  EXPECT_EQ(Show(f.sketch.Elements), "0 1 10 0 20 0 0");
  EXPECT_FALSE(f.sketch.Modified);
  EXPECT_EQ(f.sketch.Picks[1].ElementType, 0);
}

}  // namespace sketch_transforms_test
