// The construction preview: the frame, the box each of the first command
// group leaves for the click, the measurement texts, the alignment aids and
// the pickers that keep the candidate nearest the cursor.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "preview_fixture.h"

namespace sketch_preview_test {

using namespace sketchtest;
using PointT = TFormaSketch::PointT;
constexpr double kPi = std::numbers::pi;

TEST(SketchPreviewFrame, NoCommandKeepsTheBoxAnOtherCommandClearsIt) {
  Preview f;
  f.sketch.Box.ResultType = 1;
  f.sketch.Box.ResultGeometry = {1, 2, 3, 4, 0};
  f.At(10, 10);
  EXPECT_EQ(f.Box().ResultType, 1);
  EXPECT_TRUE(f.canvas.Calls.empty());

  // A command whose preview comes later: cleared, only the dotted pen set,
  // the last arc kept.
  f.sketch.CommandCode = 201;
  f.sketch.Box.LastArc = {2, {1, 1, 5, 0, 1}};
  f.sketch.Box.Angle = 3;
  f.At(10, 10);
  EXPECT_EQ(f.Box().ResultType, 0);
  EXPECT_EQ(f.Box().Angle, 0);
  EXPECT_EQ(f.Box().LastArc.Geometry[2], 5);
  EXPECT_EQ(f.canvas.Joined(), "pen 4 1 1");
}

TEST(SketchPreviewFrame, EveryRepaintRequestComputesTheBoxWithoutAWindow) {
  Preview f;
  f.Command(0);
  f.sketch.CursorPoint = {3, 4};
  f.sketch.Repaint();
  EXPECT_EQ(f.Box().ResultType, 1);
  ExpectGeometry(f.Box().ResultGeometry, {3, 4, 3, 4, 0}, "cursor point");
  // Typing into the grid repaints on key release.
  f.Type("X", "7");
  f.sketch.StringGridKeyUp();
  ExpectGeometry(f.Box().ResultGeometry, {7, 4, 7, 4, 0}, "typed X");
  // The same inputs again give the same result.
  f.sketch.Repaint();
  ExpectGeometry(f.Box().ResultGeometry, {7, 4, 7, 4, 0}, "again");
}

TEST(SketchPreviewLine, ModesAxisRulesAndTexts) {
  const struct {
    const char* what;
    std::vector<std::pair<std::string, std::string>> values;
    bool parallelX, parallelY;
    PointT cursor;
    std::array<double, 5> want;
    const char *text1, *text2;
    bool selected;
  } cases[] = {
      {"aligned with P1's x", {{"X1", "0"}, {"Y1", "0"}}, false, false, {3, 50}, {0, 0, 0, 50, 0}, "L=50", "A=90", true},
      {"aligned with P1's y", {{"X1", "0"}, {"Y1", "0"}}, false, false, {60, 4}, {0, 0, 60, 0, 0}, "L=60", "A=0", true},
      {"length and angle", {{"X1", "0"}, {"Y1", "0"}, {"L", "10"}, {"A", "30"}}, false, false, {-40, 70},
       {0, 0, 8.660254, 5, 0}, "L=10", "A=30", false},
      {"rounded texts", {{"X1", "0"}, {"Y1", "0"}, {"L", "12.34567"}, {"A", "45"}}, false, false, {-40, 70},
       {0, 0, 8.729713, 8.729713, 0}, "L=12.3457", "A=45", false},
      {"mode 4", {{"X1", "0"}, {"Y1", "0"}, {"X2", "5"}, {"A", "45"}}, false, false, {-40, 70}, {0, 0, 5, 5, 0},
       "L=7.0711", "A=45", false},
      {"mode 4 parallel", {{"X1", "0"}, {"Y1", "0"}, {"X2", "5"}, {"A", "90"}}, false, false, {-40, 70},
       {0, 0, 5, 70, 0}, "L=70.1783", "A=85.9144", false},
      {"mode 5", {{"X1", "0"}, {"Y1", "0"}, {"Y2", "5"}, {"A", "45"}}, false, false, {-40, 70}, {0, 0, 5, 5, 0},
       "L=7.0711", "A=45", false},
      {"mode 1", {{"X1", "0"}, {"Y1", "0"}, {"A", "90"}}, false, false, {30, 40}, {0, 0, 0, 50, 0}, "L=50", "A=90",
       false},
      {"L 0 is missing", {{"X1", "0"}, {"Y1", "0"}, {"L", "0"}}, false, false, {30, 40}, {0, 0, 30, 40, 0}, "L=50",
       "A=53.1301", false},
      {"A towards the cursor itself", {{"X1", "0"}, {"Y1", "0"}, {"L", "10"}}, false, false, {3, 40},
       {0, 0, 0.747899, 9.971993, 0}, "L=10", "A=85.7108", true},
      {"X2 starred", {{"X1", "2"}, {"Y1", "0"}, {"X2", "*"}}, false, false, {30, 40}, {2, 0, 2, 40, 0}, "L=40",
       "A=90", false},
      {"parallel to X", {{"X1", "0"}, {"Y1", "0"}}, true, false, {30, 40}, {0, 0, 30, 0, 0}, "L=30", "A=0", false},
      {"parallel to Y", {{"X1", "0"}, {"Y1", "0"}}, false, true, {30, 40}, {0, 0, 0, 40, 0}, "L=40", "A=90", false},
      {"nothing typed", {}, false, false, {30, 40}, {30, 40, 30, 40, 0}, "", "", false},
  };
  for (const auto& c : cases) {
    Preview f;
    f.Command(1, c.values);
    f.sketch.PParall_X.Checked = c.parallelX;
    f.sketch.PParall_Y.Checked = c.parallelY;
    f.At(c.cursor.x, c.cursor.y);
    EXPECT_EQ(f.Box().ResultType, 1) << c.what;
    ExpectGeometry(f.Box().ResultGeometry, c.want, c.what);
    EXPECT_EQ(f.sketch.MeasureText1, c.text1) << c.what;
    EXPECT_EQ(f.sketch.MeasureText2, c.text2) << c.what;
    EXPECT_EQ(f.Drew("pen 7 1 1"), c.selected) << c.what;
  }
}

TEST(SketchPreviewCircle, RadiusFromTheGridOrTheCursor) {
  Preview f;
  f.Command(2, {{"X", "10"}, {"Y", "0"}});
  f.At(10, 20);
  ExpectGeometry(f.Box().ResultGeometry, {10, 0, 20, 0, 2 * kPi}, "radius to the cursor");
  EXPECT_EQ(f.sketch.MeasureText1, "R=20");
  f.Type("R", "-5");
  f.At(10, 20);
  ExpectGeometry(f.Box().ResultGeometry, {10, 0, 5, 0, 2 * kPi}, "|R|");
  // The centre mark's arms reach the circle.
  EXPECT_TRUE(f.Drew("line 405,300 415,300"));
  f.Type("R", "");
  f.Type("Y", "");
  f.At(10, 20);
  EXPECT_EQ(f.Box().ResultGeometry[2], NoValue);
  EXPECT_EQ(f.sketch.MeasureText1, "");
  EXPECT_TRUE(f.canvas.Polylines.empty());
}

TEST(SketchPreviewCircle, ThroughThreePoints) {
  Preview f;
  f.Command(3, {{"X1", "0"}, {"Y1", "0"}, {"X2", "2"}, {"Y2", "0"}});
  f.At(1, 1);
  EXPECT_EQ(f.Box().ResultType, 2);
  ExpectGeometry(f.Box().ResultGeometry, {1, 0, 1, 0, 0}, "circle");
  EXPECT_EQ(f.sketch.MeasureText1, "R=1");
  f.At(5, 0);
  ExpectGeometry(f.Box().ResultGeometry, {0, 0, 0, 0, 0}, "collinear");
  EXPECT_EQ(f.sketch.MeasureText1, "");
  // With P2 missing a starred Y2 takes P1's y.
  f.Type("X2", "");
  f.Type("Y2", "*");
  f.At(5, 7);
  ExpectGeometry(f.Box().ResultGeometry, {0, 0, 0, 0, 0}, "second point pending");
  EXPECT_TRUE(f.Drew("line 400,300 405,300"));
}

TEST(SketchPreviewArc, WithCentreTurnsClockwiseWithTheCursorInside) {
  const struct {
    PointT cursor;
    double radius;
  } cases[] = {{{5, 0}, -10}, {{0, 10}, 10}, {{-15, 0}, 10}};
  for (const auto& c : cases) {
    Preview f;
    f.Command(4, {{"X", "0"}, {"Y", "0"}, {"R", "10"}});
    f.At(c.cursor.x, c.cursor.y);
    const double towards = std::atan2(c.cursor.y, c.cursor.x);
    const double angle = towards < 0 ? towards + 2 * kPi : towards;
    ExpectGeometry(f.Box().ResultGeometry, {0, 0, c.radius, angle, angle}, "cursor " + std::to_string(c.cursor.x));
    EXPECT_EQ(f.sketch.MeasureText1, "A1=" + DataTextServices::FormatNumber(4, angle * 180 / kPi));
  }
  Preview f;
  f.Command(4, {{"X", "0"}, {"Y", "0"}, {"A1", "0"}});
  f.At(0, 3);
  ExpectGeometry(f.Box().ResultGeometry, {0, 0, 3, 0, kPi / 2}, "radius and end from the cursor");
  EXPECT_EQ(f.sketch.MeasureText1, "R=3");
}

TEST(SketchPreviewArc, WithoutCentre) {
  const struct {
    const char* what;
    const char *x2, *r;
    PointT cursor;
    double type;
    std::array<double, 5> want;
    const char* text;
  } cases[] = {
      {"radius too small", "10", "4", {5, 10}, 0, {}, ""},
      {"half circle", "10", "5", {5, 10}, 2, {5, 0, 5, kPi, 0}, ""},
      {"right of the chord", "10", "6.5", {5, 10}, 2, {5, -4.153312, 6.5, 2.448433, 0.693160}, ""},
      {"left of the chord", "10", "-6.5", {5, 20}, 2, {5, 4.153312, -6.5, 3.834753, 5.590025}, ""},
      {"cursor inside", "10", "-6.5", {5, 4}, 2, {5, 4.153312, 6.5, 3.834753, 5.590025}, ""},
      {"through the cursor, left", "2", "", {1, 1}, 2, {1, 0, -1, kPi, 0}, "R=-1"},
      {"through the cursor, right", "2", "", {1, -1}, 2, {1, 0, 1, kPi, 0}, "R=1"},
      {"collinear keeps the grid's R", "2", "0", {5, 0}, 2, {0, 0, 0, 0, 0}, ""},
  };
  for (const auto& c : cases) {
    Preview f;
    f.Command(5, {{"X1", "0"}, {"Y1", "0"}, {"X2", c.x2}, {"Y2", "0"}, {"R", c.r}});
    f.At(c.cursor.x, c.cursor.y);
    EXPECT_EQ(f.Box().ResultType, c.type) << c.what;
    if (c.type != 0) ExpectArc(f.Box().ResultGeometry, c.want, c.what);
    EXPECT_EQ(f.sketch.MeasureText1, c.text) << c.what;
  }
  // The last arc survives the next preview's clearing.
  Preview f;
  f.Command(5, {{"X1", "0"}, {"Y1", "0"}, {"X2", "10"}, {"Y2", "0"}, {"R", "5"}});
  f.At(5, 10);
  f.Type("X2", "");
  f.At(5, 10);
  EXPECT_EQ(f.Box().LastArc.ElementType, 2);
  ExpectGeometry(f.Box().LastArc.Geometry, {5, 0, 5, kPi, 0}, "last arc");
}

TEST(SketchPreviewAids, AxisCollinearPerpendicular) {
  Preview f;
  PointT q;
  const struct {
    PointT p;
    bool moved;
    PointT want;
  } axis[] = {{{3, 4}, true, {0, 4}}, {{3, 40}, true, {0, 40}}, {{40, 4}, true, {40, 0}}, {{40, 40}, false, {40, 40}}};
  for (const auto& c : axis) {
    EXPECT_EQ(f.sketch.AxisAlignAid({0, 0}, c.p, q), c.moved) << c.p.x << " " << c.p.y;
    EXPECT_EQ(q, c.want) << c.p.x << " " << c.p.y;
  }

  const double off = 0.5 * kPi / 180;
  const struct {
    const char* what;
    PointT p3;
    bool collinear;
    PointT want;
  } line[] = {
      {"on the extension", {20, 0}, true, {20, 0}},
      {"half a degree off", {10 + 10 * std::cos(off), 10 * std::sin(off)}, true, {20, 0}},
      {"back towards P1", {10 - 5 * std::cos(off), 5 * std::sin(off)}, true, {5, 0}},
      {"45 degrees off", {20, 10}, false, {20, 10}},
  };
  for (const auto& c : line) {
    EXPECT_EQ(f.sketch.CollinearAid({0, 0}, {10, 0}, c.p3, q), c.collinear) << c.what;
    EXPECT_NEAR(q.x, c.want.x, 1e-9) << c.what;
    EXPECT_NEAR(q.y, c.want.y, 1e-9) << c.what;
  }

  EXPECT_TRUE(f.sketch.PerpendicularAid({0, 0}, {10, 0}, {10 + 5 * std::sin(off), -5 * std::cos(off)}, q));
  EXPECT_NEAR(q.x, 10, 1e-9);
  EXPECT_NEAR(q.y, -5, 1e-9);
  EXPECT_FALSE(f.sketch.PerpendicularAid({0, 0}, {10, 0}, {15, 5}, q));
  EXPECT_EQ(q, (PointT{15, 5}));
}

TEST(SketchPreviewAids, CentreMarkArms) {
  const struct {
    double scale, size;
    const char* drawn;
  } cases[] = {
      {1, 0, "pen 4 1 2 | line 350,300 450,300 | line 400,350 400,250 | pen 9 1 0"},
      {2, NoValue, "pen 4 1 2 | line 350,300 450,300 | line 400,350 400,250 | pen 9 1 0"},
      {2, -20, "pen 4 1 2 | line 360,300 440,300 | line 400,340 400,260 | pen 9 1 0"},
  };
  for (const auto& c : cases) {
    Preview f(c.scale);
    f.sketch.Canvas = &f.canvas;
    f.canvas.SetPen({9, 1, sketch::PenStyle::Solid});
    f.canvas.Calls.clear();
    f.sketch.DrawCentreMark(0, 0, c.size);
    EXPECT_EQ(f.canvas.Joined(), c.drawn) << c.scale << " " << c.size;
    f.sketch.Canvas = nullptr;
  }
}

TEST(SketchPreviewPickers, StrictlyNearerWinsAndTheFirstKeepsATie) {
  Preview f;
  f.sketch.CursorPoint = {0, 0};
  f.sketch.BestCandidateDistance = NoValue;
  // Two equal circles about (−10, 5) and (10, 5), the cursor on the symmetry
  // line: both touching points lie equally far, and the line is taken by the
  // first.
  EXPECT_TRUE(f.sketch.TryCircleTangentLine(-10, 5, 2, 10, 5, 2));
  const auto first = f.Box().ResultGeometry;
  const double best = f.sketch.BestCandidateDistance;
  EXPECT_NEAR(best, std::hypot(10, 3), 1e-9);
  // The same candidate again does not improve.
  EXPECT_FALSE(f.sketch.TryCircleTangentLine(-10, 5, 2, 10, 5, 2));
  EXPECT_EQ(f.Box().ResultGeometry, first);
  // A farther one changes nothing either; a nearer one takes over.
  EXPECT_FALSE(f.sketch.TryCircleTangentLine(-10, 50, 2, 10, 50, 2));
  EXPECT_TRUE(f.sketch.TryCircleTangentLine(-10, 1, 0, 10, 1, 0));
  ExpectGeometry(f.Box().ResultGeometry, {-10, 1, 10, 1, 0}, "points as circles");
  EXPECT_EQ(f.sketch.BestCandidateDistance, std::hypot(10, 1));
}

TEST(SketchPreviewPickers, CornerBetweenLinesRoundsOrChamfers) {
  using GeometryT = TFormaSketch::GeometryT;
  const GeometryT first{1, {-10, 0, 0, 0, 0}}, second{1, {0, 0, 0, 10, 0}};
  Preview f;
  f.sketch.CursorPoint = {0, 0};
  f.sketch.BestCandidateDistance = NoValue;
  EXPECT_TRUE(f.sketch.TryCornerBetweenLines(first, second, {2, {50, 50, -2, 0, 0}}));
  EXPECT_EQ(f.Box().ResultType, 2);
  EXPECT_NEAR(f.Box().ResultGeometry[0], -2, 1e-9);
  EXPECT_NEAR(f.Box().ResultGeometry[1], 2, 1e-9);
  EXPECT_NEAR(f.sketch.BestCandidateDistance, std::hypot(2, 2), 1e-9);
  // A chamfer cutting 2 from each line scores by its middle (−1, 1), nearer
  // than that centre.
  EXPECT_TRUE(f.sketch.TryCornerBetweenLines(first, second, {1, {0, 0, 2, 0, 0}}));
  EXPECT_EQ(f.Box().ResultType, 1);
  EXPECT_NEAR(f.sketch.BestCandidateDistance, std::hypot(1, 1), 1e-9);
  // Parallel lines have no corner.
  EXPECT_FALSE(f.sketch.TryCornerBetweenLines(first, {1, {0, 1, 10, 1, 0}}, {2, {0, 0, 1, 0, 0}}));
}

}  // namespace sketch_preview_test
