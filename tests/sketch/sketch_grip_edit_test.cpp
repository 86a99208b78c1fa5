// The grip edit's preview for a point and for every grip of a line and of an
// arc, started as the operator starts it (the mouse over the grip, then the
// edit command), and its commit through a click.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "core/geometry_kernel.h"
#include "preview_fixture.h"

namespace sketch_grip_edit_test {

using namespace sketchtest;
using PointT = TFormaSketch::PointT;
using Geometry = std::array<double, 5>;
using Values = std::vector<std::pair<std::string, std::string>>;
constexpr double kPi = std::numbers::pi;
// Multiplying by kDeg turns degrees into radians, so 30 * kDeg is π/6; every angle in the arc
// cases is written this way.
constexpr double kDeg = kPi / 180;
// The select colour's solid pen of width 3.
const char* const kThickPen = "pen 7 3 0";

// A sketch holding one free element whose grip nearest `At` is under edit, at
// scale Scale; the extra grips are offered.
struct GripEdit : Preview {
  // The mouse enters the form and first stands at pixel (1, 1), then moves onto the grip, and only
  // then is the edit command run, so the edit starts from the grip under the mouse. `grip` is the
  // index the edit must report: -1 for a point's single grip, 1 and 2 for a line's ends, 3 for its
  // middle and higher numbers for the frame and arc grips.
  GripEdit(double type, Geometry g, PointT at, int grip, double scale = 1) : Preview(scale) {
    Add(0, type, g);
    sketch.SpeedButtonCursor.Checked = true;
    sketch.ActionEdit.Visible = true;
    sketch.FormMouseEnter();
    sketch.FormMouseMove(0, 1, 1);
    // A world point maps to pixel (400 + x·scale, 300 − y·scale), rounded: the arc start (8.66, 5)
    // at scale 10 lands on pixel (487, 250).
    sketch.FormMouseMove(0, static_cast<int>(std::lround(400 + at.x * scale)),
                         static_cast<int>(std::lround(300 - at.y * scale)));
    sketch.ActionEditExecute();
    EXPECT_EQ(sketch.CommandCode, TFormaSketch::GripEditCode);
    EXPECT_EQ(sketch.EditGrip, grip);
  }
  void TypeAll(const Values& values) {
    // Values are typed one after another in the order the case lists them.
    for (const auto& [name, value] : values) Type(name, value);
  }
  // The preview left the element as it is and drew nothing of it.
  void ExpectUnchanged(const Geometry& g, const std::string& what) {
    // Geometry is compared exactly here, so the preview must hand back the element's own numbers
    // untouched.
    EXPECT_EQ(Box().ResultGeometry, g) << what;
    EXPECT_EQ(canvas.Joined(), "pen 4 1 1") << what;
  }
};

TEST(SketchGripEditPoint, AlignedStarredAndTypedCoordinates) {
  const struct {
    const char* what;
    Values values;
    PointT cursor;
    PointT moved;
    bool selected;
  } cases[] = {
      {"to the cursor", {}, {20, 30}, {20, 30}, false},
      {"aligned with the point's X", {}, {7, 30}, {5, 30}, true},
      {"Y starred", {{"y", "*"}}, {20, 30}, {20, 5}, true},
      {"X typed", {{"x", "3"}}, {20, 30}, {3, 30}, false},
      {"both typed", {{"x", "3"}, {"y", "-4"}}, {20, 30}, {3, -4}, false},
  };
  for (const auto& c : cases) {
    // A point is stored as a line with equal ends, (5, 5) to (5, 5), so a moved point must keep
    // both ends equal.
    GripEdit f(1, {5, 5, 5, 5, 0}, {5, 5}, -1);
    f.TypeAll(c.values);
    f.At(c.cursor.x, c.cursor.y);
    EXPECT_EQ(f.Box().ResultType, 1) << c.what;
    ExpectGeometry(f.Box().ResultGeometry, {c.moved.x, c.moved.y, c.moved.x, c.moved.y, 0}, c.what);
    // The thin select pen is drawn only in the cases marked selected, where the result lines up
    // with the point's own coordinate, as the cursor at X 7 yields X 5.
    EXPECT_EQ(f.Drew("pen 7 1 1"), c.selected) << c.what;
  }
}

// For "end on its line", the cursor (20, 20.1) lies about 28.355 from the start; laid along the
// 45° line this gives 28.355 / √2 ≈ 20.0501 for both coordinates. For "start by L", the end (6, 8)
// stays and the start moves 4 back along (0.6, 0.8), to (3.6, 4.8).
TEST(SketchGripEditLine, EndsMiddleAndFrameGrips) {
  const struct {
    const char* what;
    Geometry line;
    PointT grip;
    int kind;
    Values values;
    PointT cursor;
    Geometry result;
    bool thick;
    const char* text;
  } cases[] = {
      {"end on its line at the cursor's distance", {0, 0, 10, 10, 0}, {10, 10}, 2, {}, {20, 20.1},
       {0, 0, 20.0501, 20.0501, 0}, true, ""},
      {"end to the cursor", {0, 0, 10, 10, 0}, {10, 10}, 2, {}, {20, 30}, {0, 0, 20, 30, 0}, false, ""},
      {"end aligned with its own X", {0, 0, 10, 10, 0}, {10, 10}, 2, {}, {12, 40}, {0, 0, 10, 40, 0}, false, ""},
      // A line of length 10 whose ends no frame grip hides.
      {"end by L along the line", {0, 0, 6, 8, 0}, {6, 8}, 2, {{"l", "5"}}, {3, 30}, {0, 0, 3, 4, 0}, true, ""},
      {"start by L along the line", {0, 0, 6, 8, 0}, {0, 0}, 1, {{"l", "4"}}, {3, 30}, {3.6, 4.8, 6, 8, 0}, true,
       ""},
      {"end typed", {0, 0, 10, 10, 0}, {10, 10}, 2, {{"x", "20"}, {"y", "-5"}}, {3, 30}, {0, 0, 20, -5, 0}, false,
       ""},
      {"X typed, cursor on the line: the end slides along it", {0, 0, 10, 10, 0}, {10, 10}, 2, {{"x", "20"}},
       {15, 15.1}, {0, 0, 20, 20, 0}, true, ""},
      {"X typed, cursor off the line", {0, 0, 10, 10, 0}, {10, 10}, 2, {{"x", "20"}}, {15, 40}, {0, 0, 20, 40, 0},
       false, ""},
      {"L with X: the cursor", {0, 0, 10, 10, 0}, {10, 10}, 2, {{"x", "20"}, {"l", "3"}}, {15, 40},
       {0, 0, 15, 40, 0}, false, ""},
      {"middle: A typed, the cursor 3 away", {0, 0, 10, 0, 0}, {5, 0}, 3, {{"a", "90"}}, {8, 0},
       {5, -3, 5, 3, 0}, false, "L=6 A 90"},
      {"middle: L typed, A starred", {0, 0, 10, 0, 0}, {5, 0}, 3, {{"l", "4"}, {"a", "*"}}, {30, 40},
       {3, 0, 7, 0, 0}, false, "L=4 A 0"},
      {"middle: IA on A", {0, 0, 10, 0, 0}, {5, 0}, 3, {{"a", "30"}, {"ia", "90"}, {"l", "2"}}, {30, 40},
       {5 - std::cos(120 * kDeg), -std::sin(120 * kDeg), 5 + std::cos(120 * kDeg), std::sin(120 * kDeg), 0}, false,
       "L=2 A 120"},
      {"middle: IA on the line's direction", {0, 0, 10, 0, 0}, {5, 0}, 3, {{"ia", "90"}}, {5, 20},
       {5, -20, 5, 20, 0}, false, "L=40 A 90"},
      {"middle: turned to the cursor", {0, 0, 10, 0, 0}, {5, 0}, 3, {}, {20, 40}, {-10, -40, 20, 40, 0}, false,
       "L=85.44 A 69.444"},
      {"frame 4: IY", {0, 0, 10, 50, 0}, {10, 25}, 4, {{"iy", "3"}}, {70, 70}, {0, 0, 10, 3, 0}, false, "IY=3"},
      {"frame 4: the cursor's Y", {0, 0, 10, 50, 0}, {10, 25}, 4, {}, {70, 70}, {0, 0, 10, 70, 0}, false, "IY=70"},
      {"frame 5: X", {0, 0, 10, 50, 0}, {10, 0}, 5, {{"x", "12"}}, {70, 70}, {0, 0, 12, 50, 0}, false, "X=12"},
      {"frame 6: IX", {0, 0, 10, 50, 0}, {5, 0}, 6, {{"ix", "-4"}}, {70, 70}, {6, 0, 10, 50, 0}, false, "IX=-4"},
      {"frame 7: IY", {0, 0, 10, 50, 0}, {0, 25}, 7, {{"iy", "2"}}, {70, 70}, {0, 52, 10, 50, 0}, false, "IY=2"},
      {"frame 8: Y", {0, 0, 10, 50, 0}, {0, 50}, 8, {{"y", "9"}}, {70, 70}, {0, 0, 10, 9, 0}, false, "Y=9"},
      {"frame 9: IX", {0, 0, 10, 50, 0}, {5, 50}, 9, {{"ix", "3"}}, {70, 70}, {0, 0, 3, 50, 0}, false, "IX=3"},
      {"frame 9: the cursor's X", {0, 0, 10, 50, 0}, {5, 50}, 9, {}, {70, 70}, {0, 0, 70, 50, 0}, false, "IX=70"},
  };
  for (const auto& c : cases) {
    // Each case gets a fresh sketch, so no typed value or grip state carries over from the case
    // before.
    GripEdit f(1, c.line, c.grip, c.kind);
    f.TypeAll(c.values);
    f.At(c.cursor.x, c.cursor.y);
    EXPECT_EQ(f.Box().ResultType, 1) << c.what;
    ExpectGeometry(f.Box().ResultGeometry, c.result, c.what);
    // The thick select pen appears just in the cases whose result keeps the line's own direction.
    EXPECT_EQ(f.Drew(kThickPen), c.thick) << c.what;
    // MeasureText1 stays empty for the end grips; the middle grip shows L and A, e.g. the cursor
    // (20, 40) from the middle (5, 0) gives the vector (15, 40), about 42.72 long, so L = 85.44
    // and A = atan2(40, 15) ≈ 69.444°.
    EXPECT_EQ(f.sketch.MeasureText1, c.text) << c.what;
  }
  // The cursor on the middle: nothing changes, nothing is drawn.
  GripEdit f(1, {0, 0, 10, 0, 0}, {5, 0}, 3);
  // With the cursor on the middle grip itself, the vector from the middle is zero and gives no
  // direction, so no new line is made.
  f.At(5, 0);
  f.ExpectUnchanged({0, 0, 10, 0, 0}, "cursor on the middle");
}

// An arc's geometry is centre X, centre Y, radius, start angle and end angle in radians. For
// "start by X", X1 = 6 meets the circle at (6, ±8), and the cursor at Y −7 picks −8; for "start to
// an abscissa I", I = 0 gives 90° or 270°, and the cursor at Y −9 picks 270°.
TEST(SketchGripEditArc, EveryGripByTypedValuesAndTheCursor) {
  // The arc about the origin of radius 10 from 30 to 120 degrees (radius -10:
  // the same points clockwise), edited at scale 10.
  const Geometry ccw{0, 0, 10, 30 * kDeg, 120 * kDeg}, cw{0, 0, -10, 30 * kDeg, 120 * kDeg};
  // The start at 30° is (8.66, 5) and the end at 120° is (−5, 8.66).
  const PointT start{10 * std::cos(30 * kDeg), 5}, end{-5, 10 * std::sin(120 * kDeg)};
  // The chord grip is the middle of the chord between start and end.
  const PointT chord{(start.x + end.x) / 2, (start.y + end.y) / 2};
  // Cos and sin of the bisector at 75 degrees.
  const double bc = std::cos(75 * kDeg), bs = std::sin(75 * kDeg);
  const struct {
    const char* what;
    Geometry arc;
    PointT grip;
    int kind;
    Values values;
    PointT cursor;
    Geometry result;
    const char* text;
  } cases[] = {
      {"start to the cursor's direction", ccw, start, 1, {}, {-3, 3}, {0, 0, 10, 135 * kDeg, 120 * kDeg}, ""},
      {"start typed on the circle", ccw, start, 1, {{"x1", "6"}, {"y1", "8"}}, {0, 0},
       {0, 0, 10, std::atan2(8, 6), 120 * kDeg}, ""},
      {"start by X: the crossing nearer in Y", ccw, start, 1, {{"x1", "6"}}, {3, -7},
       {0, 0, 10, -std::atan2(8, 6), 120 * kDeg}, ""},
      {"end by Y: the crossing nearer in X", ccw, end, 2, {{"y2", "6"}}, {-3, 20},
       {0, 0, 10, 30 * kDeg, kPi - std::atan2(6, 8)}, ""},
      {"clockwise radius by D, the sign kept", cw, {0, 0}, 3, {{"d", "8"}}, {1, 1}, {0, 0, -4, 30 * kDeg, 120 * kDeg},
       "R=-4"},
      {"clockwise radius by R", cw, {0, 0}, 3, {{"r", "6"}}, {1, 1}, {0, 0, -6, 30 * kDeg, 120 * kDeg}, "R=-6"},
      {"D wins over R", cw, {0, 0}, 3, {{"r", "6"}, {"d", "8"}}, {1, 1}, {0, 0, -4, 30 * kDeg, 120 * kDeg}, "R=-4"},
      {"radius to the cursor", cw, {0, 0}, 3, {}, {0, 7}, {0, 0, -7, 30 * kDeg, 120 * kDeg}, "R=-7"},
      {"start angle typed", ccw, {start.x / 2, start.y / 2}, 4, {{"a1", "45"}}, {0, 0},
       {0, 0, 10, 45 * kDeg, 120 * kDeg}, "A1=45"},
      {"end angle from the cursor", ccw, {end.x / 2, end.y / 2}, 5, {}, {0, -5}, {0, 0, 10, 30 * kDeg, 270 * kDeg},
       "A2=270"},
      {"included angle, cursor nearer the end at -45", ccw, chord, 6, {{"a", "90"}}, {9, 4},
       {0, 0, 10, 30 * kDeg, 120 * kDeg}, "A=90"},
      {"included angle, cursor nearer the end at +45", ccw, chord, 6, {{"a", "90"}}, {-6, 9},
       {0, 0, 10, 120 * kDeg, 30 * kDeg}, "A=90"},
      {"included angle on a clockwise arc", cw, chord, 6, {{"a", "90"}}, {9, 4}, {0, 0, -10, 30 * kDeg, 120 * kDeg},
       "A=-90"},
      {"included angle from the cursor's chord", ccw, chord, 6, {}, {5 * bc + 4 * bs, 5 * bs - 4 * bc},
       {0, 0, 10, 15 * kDeg, 135 * kDeg}, "A=120"},
      {"chord at L from the centre", ccw, {chord.x / 2, chord.y / 2}, 7, {{"l", "5"}}, {5 * bc + 4 * bs, 5 * bs - 4 * bc},
       {0, 0, 10, 15 * kDeg, 135 * kDeg}, "L=5"},
      {"chord through the cursor's foot", ccw, {chord.x / 2, chord.y / 2}, 7, {}, {-5 * bc - 9 * bs, -5 * bs + 9 * bc},
       {0, 0, 10, 195 * kDeg, 315 * kDeg}, "L=5"},
      {"start to a height J", ccw, {(0 + start.x) / 2, start.y}, 8, {{"j", "-5"}}, {9, -4},
       {0, 0, 10, -30 * kDeg, 120 * kDeg}, "J=-5"},
      {"start to an abscissa I", ccw, {start.x, start.y / 2}, 9, {{"i", "0"}}, {1, -9},
       {0, 0, 10, 270 * kDeg, 120 * kDeg}, "I=0"},
      {"end to the cursor's height", ccw, {end.x / 2, end.y}, 10, {}, {-9, 5},
       {0, 0, 10, 30 * kDeg, 150 * kDeg}, "J=5"},
      {"end to an abscissa I", ccw, {end.x, end.y / 2}, 11, {{"i", "8"}}, {9, 9},
       {0, 0, 10, 30 * kDeg, std::atan2(6, 8)}, "I=8"},
      {"circle by its right point", ccw, {10, 0}, 12, {{"x", "20"}}, {0, 0}, {10, 0, 10, 30 * kDeg, 120 * kDeg}, ""},
      {"circle by its top point", ccw, {0, 10}, 13, {}, {3, 4}, {0, -6, 10, 30 * kDeg, 120 * kDeg}, ""},
      {"circle by its left point", ccw, {-10, 0}, 14, {}, {3, 4}, {13, 0, 10, 30 * kDeg, 120 * kDeg}, ""},
      {"circle by its bottom point", ccw, {0, -10}, 15, {{"y", "-20"}}, {3, 4}, {0, -10, 10, 30 * kDeg, 120 * kDeg},
       ""},
  };
  for (const auto& c : cases) {
    // Moving a circle point moves the centre: the top grip (0, 10) taken to the cursor's Y 4 puts
    // the centre at (0, −6); the left grip taken to X 3 puts it at (13, 0).
    GripEdit f(2, c.arc, c.grip, c.kind, 10);
    f.TypeAll(c.values);
    f.At(c.cursor.x, c.cursor.y);
    EXPECT_EQ(f.Box().ResultType, 2) << c.what;
    ExpectArc(f.Box().ResultGeometry, c.result, c.what);
    EXPECT_EQ(f.sketch.MeasureText1, c.text) << c.what;
    // Only the radius and the circle's move keep the dotted pen.
    EXPECT_EQ(f.Drew(kThickPen), c.kind != 3 && c.kind < 12) << c.what;
  }
}

TEST(SketchGripEditArc, NoCrossingOrAPointOffTheCircleLeavesTheArc) {
  // Each case names a point the circle of radius 10 cannot hold: X 11 or I 20 beyond it, a chord L
  // 12 farther than the radius, or (6, 8.001), which lies about 10.0008 from the centre.
  const Geometry arc{0, 0, 10, 30 * kDeg, 120 * kDeg};
  const PointT start{10 * std::cos(30 * kDeg), 5};
  const struct {
    const char* what;
    PointT grip;
    int kind;
    Values values;
  } cases[] = {
      {"start typed off the circle", start, 1, {{"x1", "6"}, {"y1", "8.001"}}},
      {"start by an X beyond the circle", start, 1, {{"x1", "11"}}},
      {"chord beyond the circle", {2, 3}, 7, {{"l", "12"}}},
      {"end to an abscissa beyond the circle", {-5, 4.33}, 11, {{"i", "20"}}},
  };
  for (const auto& c : cases) {
    GripEdit f(2, arc, c.grip, c.kind, 10);
    f.TypeAll(c.values);
    // Any cursor will do, since the typed value alone decides and is refused.
    f.At(3, 3);
    EXPECT_EQ(f.Box().ResultType, 2) << c.what;
    // Exact equality: a refused value must leave every stored number of the arc as it was.
    EXPECT_EQ(f.Box().ResultGeometry, arc) << c.what;
  }
}

TEST(SketchGripEditCommit, AClickWritesTheElementBackAndEndsTheEdit) {
  GripEdit f(2, {0, 0, 10, 30 * kDeg, 120 * kDeg}, {0, 0}, 3, 10);
  // Cleared first, so the check below shows that the commit itself marks the sketch modified.
  f.sketch.Modified = false;
  f.Type("r", "4");
  f.sketch.StringGridKeyUp();
  // The click point does not matter here; the typed R = 4 sets the radius.
  f.ClickAt(2, 2);
  EXPECT_EQ(f.sketch.CommandCode, 0);
  EXPECT_TRUE(f.sketch.Modified);
  ExpectArc(f.sketch.Elements.at(1)->Geometry, {0, 0, 4, 30 * kDeg, 120 * kDeg}, "committed");
  // The edit replaces the element in its slot instead of adding one.
  EXPECT_EQ(f.sketch.ElementCount, 1);
  // A line's end dragged and clicked.
  GripEdit g(1, {0, 0, 10, 10, 0}, {10, 10}, 2);
  // (30, −20) is off the line's direction and off its end's own X, so the end goes straight to the
  // cursor.
  g.ClickAt(30, -20);
  EXPECT_EQ(Show(g.sketch.Elements), "0 1 0 0 30 -20 0");
  // An index of 0 means no element is under edit after the commit.
  EXPECT_EQ(g.sketch.EditElementIndex, 0);
}

TEST(SketchGripEditCommit, ADeletionDuringTheEditForgetsIt) {
  GripEdit f(1, {0, 0, 10, 10, 0}, {10, 10}, 2);
  // The second element takes index 2, behind the one under edit.
  f.Add(0, 1, {-100, -40, -60, -40, 0});
  // Deleting the element under edit moves the next into its index: the
  // preview must not edit that one.
  f.MoveTo(4, 4);
  f.sketch.ActionClearExecute();
  ASSERT_EQ(Show(f.sketch.Elements), "0 1 -100 -40 -60 -40 0");
  f.At(30, 30);
  EXPECT_EQ(f.sketch.EditElementIndex, 0);
  // A result type of 0 means the preview built nothing.
  EXPECT_EQ(f.Box().ResultType, 0);
  f.ClickAt(30, 30);
  // The click after the deletion commits nothing, so the remaining element keeps its geometry.
  EXPECT_EQ(Show(f.sketch.Elements), "0 1 -100 -40 -60 -40 0");
}

}  // namespace sketch_grip_edit_test
