// Construction input: clicks as the operator makes them, picking with its
// reject rules, the commit of the box, moves, the rotation, Duplicate, the
// grip edit's start and Escape.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "sketch_forms.h"
#include "ui/testing/test_platform.h"

namespace sketch_input_test {

using namespace sketchtest;
using PointT = TFormaSketch::PointT;
using PickElemT = TFormaSketch::PickElemT;
constexpr double kPi = std::numbers::pi;

// The sketch on an 800 × 600 bitmap at scale 1, world (0, 0) at pixel
// (400, 300): world (x, y) lies at pixel (400 + x, 300 − y).
struct Input : SketchForms {
  ui::testing::RecordingView view{sketch};
  Input() {
    sketch.BackBuffer = {800, 600};
    sketch.Scale = 1;
    sketch.OffsetX = 400;
    sketch.OffsetY = 300;
    sketch.FormMouseEnter();
    sketch.FormMouseMove(0, 1, 1);
  }
  void Command(int item) {
    sketch.ComboBoxIndex.ItemIndex = item;
    sketch.ComboBoxIndexChange();
  }
  void Type(const std::string& name, const std::string& text) {
    for (auto& column : sketch.StringGrid.Cells)
      if (column[0] == name) {
        column[1] = text;
        sketch.StringGridKeyUp();
        return;
      }
    ADD_FAILURE() << "no column " << name;
  }
  std::string Value(const std::string& name) const {
    for (const auto& column : sketch.StringGrid.Cells)
      if (column[0] == name) return column[1];
    return "?";
  }
  // The grid's value row, "|" between cells.
  std::string Values() const {
    std::string out;
    for (const auto& column : sketch.StringGrid.Cells) out += column[1] + "|";
    return out;
  }
  // Moves the mouse to world (x, y) and clicks there.
  void ClickAt(double x, double y) {
    const int px = static_cast<int>(std::lround(400 + x)), py = static_cast<int>(std::lround(300 - y));
    sketch.FormMouseMove(0, px, py);
    sketch.FormMouseDown(TFormaSketch::mbLeft, ui::ssLeft, px, py);
    sketch.FormMouseUp(TFormaSketch::mbLeft, 0, px, py);
  }
  std::string Store() const { return Show(sketch.Elements); }
};

TEST(SketchClicks, LineByTwoClicksKeepsTheCommand) {
  Input f;
  f.Command(1);
  f.ClickAt(10, 10);
  EXPECT_EQ(f.Value("X1"), "10");
  EXPECT_EQ(f.Value("Y1"), "10");
  EXPECT_EQ(f.Store(), "");
  f.ClickAt(50, -20);
  EXPECT_EQ(f.Store(), "0 1 10 10 50 -20 0");
  EXPECT_EQ(f.Values(), "||||||");
  EXPECT_EQ(f.sketch.CommandCode, 102);
  EXPECT_TRUE(f.sketch.Modified);
  // A second click on the first point commits nothing.
  f.ClickAt(10, 10);
  f.ClickAt(10, 10);
  EXPECT_EQ(f.sketch.ElementCount, 1);
  EXPECT_EQ(f.Value("X1"), "10");
}

TEST(SketchClicks, TypedValuesAndAPointAtOnce) {
  Input f;
  f.Command(0);
  f.Type("X", "7");
  f.ClickAt(30, 40);
  EXPECT_EQ(f.Store(), "0 1 7 40 7 40 0");
  // A drag is no click.
  f.sketch.FormMouseMove(0, 460, 200);
  f.sketch.FormMouseDown(TFormaSketch::mbLeft, ui::ssLeft, 460, 200);
  f.sketch.FormMouseMove(ui::ssLeft, 470, 200);
  f.sketch.FormMouseUp(TFormaSketch::mbLeft, 0, 470, 200);
  EXPECT_EQ(f.sketch.ElementCount, 1);
}

TEST(SketchClicks, ArcWithCentreByItsClicks) {
  Input f;
  f.Command(4);
  f.ClickAt(20, 20);
  EXPECT_EQ(f.Values(), "20|20|||||");
  f.ClickAt(40, 20);
  EXPECT_EQ(f.Value("R"), "20");
  f.ClickAt(20, 40);
  EXPECT_EQ(f.Value("A1"), "90");
  f.ClickAt(-30, 20);
  EXPECT_EQ(f.Store(), "0 2 20 20 20 1.570796327 3.141592654");
}

TEST(SketchClicks, ArcWithoutCentreByItsClicks) {
  Input f;
  f.Command(5);
  f.ClickAt(10, 10);
  f.ClickAt(50, 10);
  EXPECT_EQ(f.Values(), "10|10|50|10|||");
  // Through the cursor above the chord: clockwise.
  f.ClickAt(30, 40);
  EXPECT_EQ(f.Value("R"), "-21.666666667");
  f.ClickAt(30, 80);
  ASSERT_EQ(f.sketch.ElementCount, 1);
  const auto& g = f.sketch.Elements.at(1)->Geometry;
  EXPECT_NEAR(g[0], 30, 1e-6);
  EXPECT_NEAR(g[1], 18.333333, 1e-6);
  EXPECT_NEAR(g[2], -21.666666667, 1e-9);
  EXPECT_NEAR(g[3], std::atan2(10 - 18.333333333, -20) + 2 * kPi, 1e-6);
  EXPECT_NEAR(g[4], std::atan2(10 - 18.333333333, 20) + 2 * kPi, 1e-6);
  // A radius too small for the chord commits nothing.
  f.Type("X1", "0");
  f.Type("Y1", "0");
  f.Type("X2", "10");
  f.Type("Y2", "0");
  f.Type("R", "4");
  f.ClickAt(5, 50);
  EXPECT_EQ(f.sketch.ElementCount, 1);
  EXPECT_EQ(f.Value("R"), "4");
}

TEST(SketchClicks, EscapeWithAFilledSlot) {
  Input f;
  f.Add(0, 1, {0, 0, 100, 0, 0});
  f.Command(1);
  f.Type("X1", "3");
  f.sketch.Picks[1] = {f.sketch.Elements.at(1), 1, {0, 0, 100, 0, 0}, 0, 0, {}};
  f.sketch.StepBack();
  EXPECT_EQ(f.sketch.Picks[1].ElementType, 0);
  EXPECT_EQ(f.Value("X1"), "3");
  EXPECT_EQ(f.sketch.CommandCode, 102);
  // Without a pick Escape clears the values, then ends the command.
  f.sketch.StepBack();
  EXPECT_EQ(f.Value("X1"), "");
  f.sketch.StepBack();
  EXPECT_EQ(f.sketch.CommandCode, 0);

  f.Command(15);
  f.Type("X", "3");
  f.sketch.Picks[1] = {f.sketch.Elements.at(1), 1, {0, 0, 100, 0, 0}, 0, 0, {}};
  f.sketch.StepBack();
  EXPECT_EQ(f.sketch.Picks[1].ElementType, 0);
  EXPECT_EQ(f.Value("X"), "");
  EXPECT_EQ(f.sketch.CommandCode, 301);
}

TEST(SketchPicks, UnpickRejectAndAFourthPick) {
  Input f;
  f.Add(0, 1, {-100, 50, 100, 50, 0});
  f.Add(0, 1, {-100, 50, 100, 50, 0});  // the same geometry again
  f.Add(0, 2, {0, -50, 30, 0, 0});
  f.Add(0, 1, {-100, -150, 100, -150, 0});
  f.Add(0, 1, {150, 150, 150, 150, 0});  // a point
  f.Command(13);                         // 207: lines only
  f.ClickAt(0, -20);                     // the arc
  EXPECT_EQ(f.sketch.Picks[1].ElementType, 0);
  f.ClickAt(150, 150);  // the point
  EXPECT_EQ(f.sketch.Picks[1].ElementType, 0);
  f.ClickAt(20, 50);
  EXPECT_EQ(f.sketch.Picks[1].ElementType, 1);
  // Two lines that share no corner: both slots emptied.
  f.ClickAt(20, -150);
  EXPECT_EQ(f.sketch.Picks[1].ElementType, 0);
  EXPECT_EQ(f.sketch.Picks[2].ElementType, 0);

  // 205 takes points and arcs; equal geometry un-picks; a fourth pick
  // empties all three.
  f.Command(11);
  f.ClickAt(20, 50);
  EXPECT_EQ(f.sketch.Picks[1].ElementType, 1);
  f.ClickAt(-20, 50);
  EXPECT_EQ(f.sketch.Picks[1].ElementType, 0);
  f.ClickAt(20, 50);
  f.ClickAt(0, -20);
  EXPECT_EQ(f.sketch.Picks[2].ElementType, 2);
  f.ClickAt(-30, -150);
  EXPECT_EQ(f.sketch.Picks[3].ElementType, 1);
  f.sketch.Picks[3].Element = nullptr;  // no commit: the slot stays filled
  f.sketch.ActionElementExecute();
  for (int k = 1; k <= 3; ++k) EXPECT_EQ(f.sketch.Picks[k].ElementType, 0) << k;
}

TEST(SketchPicks, CornerOrientation) {
  const struct {
    const char* what;
    std::array<double, 5> first, second;
    bool kept;
    std::array<double, 5> first2, second2;
  } cases[] = {
      {"end to start", {0, 0, 10, 0, 0}, {10, 0, 10, 10, 0}, true, {0, 0, 10, 0, 0}, {10, 0, 10, 10, 0}},
      {"start to start", {10, 0, 0, 0, 0}, {10, 0, 10, 10, 0}, true, {0, 0, 10, 0, 0}, {10, 0, 10, 10, 0}},
      {"end to end", {0, 0, 10, 0, 0}, {10, 10, 10, 0, 0}, true, {0, 0, 10, 0, 0}, {10, 0, 10, 10, 0}},
      {"start to end", {10, 0, 0, 0, 0}, {10, 10, 10, 0, 0}, true, {0, 0, 10, 0, 0}, {10, 0, 10, 10, 0}},
      {"0.0005 apart", {0, 0, 10, 0, 0}, {10.0005, 0, 10, 10, 0}, true, {0, 0, 10, 0, 0}, {10.0005, 0, 10, 10, 0}},
      {"0.002 apart", {0, 0, 10, 0, 0}, {10.002, 0, 10, 10, 0}, false, {}, {}},
  };
  for (const auto& c : cases) {
    Input f;
    f.sketch.Picks[1] = {nullptr, 1, c.first, 0, 0, {}};
    f.sketch.Picks[2] = {nullptr, 1, c.second, 0, 0, {}};
    f.sketch.OrientCornerPicks();
    EXPECT_EQ(f.sketch.Picks[1].ElementType, c.kept ? 1 : 0) << c.what;
    if (!c.kept) continue;
    EXPECT_EQ(f.sketch.Picks[1].Geometry, c.first2) << c.what;
    EXPECT_EQ(f.sketch.Picks[2].Geometry, c.second2) << c.what;
  }
  // An arc turns with its radius negated.
  Input f;
  f.sketch.Picks[1] = {nullptr, 2, {0, 0, 10, 0, kPi / 2}, 0, 0, {}};
  f.sketch.Picks[2] = {nullptr, 1, {10, 0, 20, 0, 0}, 0, 0, {}};
  f.sketch.OrientCornerPicks();
  EXPECT_EQ(f.sketch.Picks[1].Geometry, (std::array<double, 5>{0, 0, -10, kPi / 2, 0}));
}

TEST(SketchCommit, ReplacementKeepsContourFlagAndMarksAndRefusesBadValues) {
  Input f;
  ElementT& e = f.Add(4, 1, {0, 0, 1, 1, 0}, 0);
  e.ParentMark = 2;
  f.sketch.Box.ResultType = 2;
  f.sketch.Box.ResultGeometry = {1, 2, 3, 0, 1};
  f.sketch.Modified = false;
  EXPECT_TRUE(f.sketch.CommitConstruction(&e));
  EXPECT_EQ(f.Store(), "4 2 1 2 3 0 1 off");
  EXPECT_EQ(e.ParentMark, 2);
  EXPECT_TRUE(f.sketch.Modified);

  for (double bad : {std::numeric_limits<double>::infinity(), std::nan(""), 1e15, -2e15}) {
    f.sketch.Box.ResultGeometry = {bad, 0, 1, 0, 0};
    EXPECT_FALSE(f.sketch.CommitConstruction(nullptr)) << bad;
    EXPECT_FALSE(f.sketch.CommitConstruction(&e)) << bad;
  }
  EXPECT_EQ(f.Store(), "4 2 1 2 3 0 1 off");
  // A click whose box holds such a value commits nothing and keeps the
  // values.
  f.Command(0);
  f.Type("X", "7");
  f.Type("Y", "5");
  f.sketch.Box.ResultType = 1;
  f.sketch.Box.ResultGeometry = {7, 5, std::numeric_limits<double>::infinity(), 5, 0};
  EXPECT_FALSE(f.sketch.ApplyConstructionClick());
  EXPECT_EQ(f.sketch.ElementCount, 1);
  EXPECT_EQ(f.Values(), "7|5|||||");
}

TEST(SketchCommit, AFullStoreAddsNothingYetTheClickCounts) {
  Input f;
  while (f.sketch.AddSketchElement()) {
  }
  ASSERT_EQ(f.sketch.ElementCount, TFormaSketch::MaxElements);
  f.Command(0);
  f.Type("X", "7");
  f.Type("Y", "5");
  f.sketch.Box.ResultType = 1;
  f.sketch.Box.ResultGeometry = {7, 5, 7, 5, 0};
  EXPECT_TRUE(f.sketch.ApplyConstructionClick());
  EXPECT_EQ(f.sketch.ElementCount, TFormaSketch::MaxElements);
  EXPECT_EQ(f.sketch.Elements.at(TFormaSketch::MaxElements)->ElementType, 0);
  EXPECT_EQ(f.Values(), "||||||");
}

TEST(SketchTransform, MovesRotationAndDuplicates) {
  Input f;
  f.Add(3, 1, {0, 0, 10, 0, 0});
  f.Add(3, 2, {10, 5, 5, 3 * kPi / 2, kPi / 2});
  f.Add(0, 1, {100, 100, 110, 100, 0});
  f.Add(1, 1, {200, 200, 210, 200, 0});
  f.sketch.CommandCode = 301;
  f.sketch.Picks[1] = {f.sketch.Elements.at(1), 1, f.sketch.Elements.at(1)->Geometry, 3, 0, {}};
  f.sketch.MoveVector = {5, -1};
  EXPECT_TRUE(f.sketch.ApplyConstructionClick());
  EXPECT_EQ(f.Store(),
            "3 1 5 -1 15 -1 0 | 3 2 15 4 5 4.71238898 1.570796327 | 0 1 100 100 110 100 0 | "
            "1 1 200 200 210 200 0");
  EXPECT_EQ(f.sketch.Picks[1].ElementType, 0);

  // Duplicate: the contour copied under the first free number.
  f.sketch.Picks[1] = {f.sketch.Elements.at(2), 2, f.sketch.Elements.at(2)->Geometry, 3, 0, {}};
  f.sketch.MoveVector = {0, 10};
  f.sketch.PCopyClick();
  EXPECT_EQ(f.sketch.ElementCount, 6);
  EXPECT_EQ(Show(f.sketch.Elements).substr(Show(f.sketch.Elements).find("| 2 1")),
            "| 2 1 5 9 15 9 0 | 2 2 15 14 5 4.71238898 1.570796327");
  EXPECT_EQ(f.sketch.PCopy.Tag, 0);

  // Rotation of a free line about the origin.
  Input r;
  r.Add(0, 1, {10, 0, 20, 0, 0});
  r.sketch.CommandCode = 304;
  r.sketch.BasePoint = {0, 0};
  r.sketch.ReferenceAngle = 0;
  r.sketch.TargetAngle = kPi / 2;
  r.sketch.Picks[1] = {r.sketch.Elements.at(1), 1, {10, 0, 20, 0, 0}, 0, 0, {}};
  EXPECT_TRUE(r.sketch.ApplyConstructionClick());
  const auto& g = r.sketch.Elements.at(1)->Geometry;
  EXPECT_NEAR(g[0], 0, 1e-12);
  EXPECT_NEAR(g[1], 10, 1e-12);
  EXPECT_NEAR(g[2], 0, 1e-12);
  EXPECT_NEAR(g[3], 20, 1e-12);
}

TEST(SketchTransform, PlainMoveOfAContourWithEveryNumberInUse) {
  Input f;
  for (int n = 1; n <= TFormaSketch::MaxContour; ++n) f.Add(n, 1, {0, double(n), 1, double(n), 0});
  f.sketch.CommandCode = 301;
  f.sketch.Picks[1] = {f.sketch.Elements.at(7), 1, f.sketch.Elements.at(7)->Geometry, 7, 0, {}};
  f.sketch.MoveVector = {2, 0};
  EXPECT_TRUE(f.sketch.ApplyConstructionClick());
  EXPECT_EQ(f.sketch.Elements.at(7)->Geometry[0], 2);
  // A copy needs a number of its own: nothing is done, the pick stays.
  f.sketch.Picks[1] = {f.sketch.Elements.at(7), 1, f.sketch.Elements.at(7)->Geometry, 7, 0, {}};
  f.sketch.PCopyClick();
  EXPECT_EQ(f.sketch.ElementCount, TFormaSketch::MaxContour);
  EXPECT_EQ(f.sketch.Picks[1].ElementType, 1);
}

// A member that would leave the storable range keeps the whole contour,
// copies included, where it is; the click does not count and says why.
TEST(SketchTransform, AContourMovesWholeOrNotAtAll) {
  const double edge = 1e15 - 1;
  struct Case {
    const char* name;
    int code;
    bool copy;
    double dx, angle;
    bool moves;
  } cases[] = {
      {"a move of the far member to 1e15 - 1", 301, false, 2, 0, true},
      {"a move of the far member to 1e15", 301, false, 3, 0, false},
      {"a copy of the far member at 1e15", 302, true, 3, 0, false},
      {"a half turn keeps every member inside", 304, false, 0, kPi, true},
      {"a quarter turn about a far base point", 304, false, 0, kPi / 2, false},
  };
  for (const Case& c : cases) {
    Input f;
    f.settings.Messages.SketchValueOutOfRange = "out of range";
    f.Add(4, 1, {-1, 0, 1, 0, 0});
    f.Add(4, 1, {1, 0, edge - 2, 0, 0});
    f.Add(4, 2, {edge - 2, 5, 5, 3 * kPi / 2, kPi / 2});
    const std::string before = f.Store();
    f.sketch.CommandCode = c.code;
    f.sketch.Picks[1] = {f.sketch.Elements.at(1), 1, f.sketch.Elements.at(1)->Geometry, 4, 0, {}};
    f.sketch.MoveVector = {c.dx, 0};
    f.sketch.BasePoint = c.angle == kPi / 2 ? PointT{edge - 10, edge - 10} : PointT{0, 0};
    f.sketch.ReferenceAngle = 0;
    f.sketch.TargetAngle = c.angle;
    f.sketch.BasePointSet = true;
    const bool done = c.copy ? (f.sketch.PCopyClick(), f.sketch.Picks[1].ElementType == 0)
                             : f.sketch.ApplyConstructionClick();
    EXPECT_EQ(done, c.moves) << c.name;
    if (c.moves) {
      EXPECT_NE(f.Store(), before) << c.name;
      EXPECT_EQ(f.sketch.RefusalText, "") << c.name;
      continue;
    }
    EXPECT_EQ(f.Store(), before) << c.name;
    EXPECT_EQ(f.sketch.Picks[1].ElementType, 1) << c.name;
    EXPECT_EQ(f.sketch.RefusalText, "out of range") << c.name;
    f.sketch.ShowCursorAndCaption();
    EXPECT_NE(f.sketch.Caption.find("out of range"), std::string::npos) << c.name;
  }
}

// Only the left button constructs: a right or middle release, also while a
// left drag goes on, stores nothing, picks nothing and leaves the row alone.
TEST(SketchClicks, OnlyTheLeftButtonConstructs) {
  for (const int button : {TFormaSketch::mbRight, TFormaSketch::mbMiddle}) {
    Input f;
    f.Add(0, 1, {0, 0, 100, 0, 0});
    f.Command(0);
    f.ClickAt(30, 40);
    ASSERT_EQ(f.sketch.ElementCount, 2);
    EXPECT_FALSE(f.sketch.FormMouseUp(button, 0, 430, 260)) << button;
    EXPECT_EQ(f.sketch.ElementCount, 2) << button;
    // A second click on a picking command: the pick stays as it was.
    f.Command(15);
    f.ClickAt(50, 0);
    ASSERT_EQ(f.sketch.Picks[1].ElementType, 1);
    f.sketch.FormMouseUp(button, 0, 450, 300);
    EXPECT_EQ(f.sketch.Picks[1].ElementType, 1) << button;
    // During a left drag.
    f.sketch.FormMouseDown(TFormaSketch::mbLeft, ui::ssLeft, 450, 300);
    f.sketch.FormMouseMove(ui::ssLeft, 470, 300);
    EXPECT_FALSE(f.sketch.FormMouseUp(button, ui::ssLeft, 470, 300)) << button;
    EXPECT_EQ(f.sketch.Picks[1].ElementType, 1) << button;
    EXPECT_EQ(f.sketch.ElementCount, 2) << button;
  }
}

// A refused arc keeps the whole typed row, not only the radius.
TEST(SketchClicks, ARefusedArcWithoutCentreKeepsTheRow) {
  for (const char* r : {"4.98", "-4.98", "0.001", "5"}) {
    Input f;
    f.Command(5);
    f.Type("X1", "0");
    f.Type("Y1", "0");
    f.Type("X2", "10");
    f.Type("Y2", "0");
    f.Type("R", r);
    f.ClickAt(5, 50);
    if (std::string(r) == "5") {
      // The smallest radius the chord allows makes the half circle.
      EXPECT_EQ(f.sketch.ElementCount, 1);
      continue;
    }
    EXPECT_EQ(f.sketch.ElementCount, 0) << r;
    EXPECT_EQ(f.Values(), std::string("0|0|10|0|") + r + "||") << r;
  }
}

// The toolbar and the pop-up follow the command and the store at once, not
// only after the next paint.
TEST(SketchControls, EnablingFollowsTheCommandWithoutAPaint) {
  Input f;
  EXPECT_FALSE(f.sketch.SpeedButtonAbort.Enabled);
  f.Command(1);
  EXPECT_TRUE(f.sketch.SpeedButtonAbort.Enabled);
  f.Command(0);
  f.ClickAt(30, 40);
  ASSERT_EQ(f.sketch.ElementCount, 1);
  EXPECT_TRUE(f.sketch.ActionEdit.Enabled);
  EXPECT_TRUE(f.sketch.ActionClear.Enabled);
  f.sketch.StepBack();
  f.sketch.StepBack();
  EXPECT_FALSE(f.sketch.SpeedButtonAbort.Enabled);
}

TEST(SketchGripEdit, StartsOnFreeElementsOnly) {
  Input f;
  f.Add(0, 1, {20, 20, 20, 20, 0});
  f.Add(2, 1, {-100, -100, -50, -100, 0});
  f.Command(1);
  f.sketch.FormMouseMove(0, 420, 280);
  f.sketch.ActionEditExecute();
  EXPECT_EQ(f.sketch.CommandCode, TFormaSketch::GripEditCode);
  EXPECT_EQ(f.sketch.EditGrip, -1);
  EXPECT_EQ(f.sketch.EditElementIndex, 1);
  EXPECT_EQ(f.sketch.StringGrid.Cells[0][0] + f.sketch.StringGrid.Cells[1][0], "xy");

  // A click commits the box into the edited element and ends the edit.
  f.sketch.Box.ResultType = 1;
  f.sketch.Box.ResultGeometry = {21, 22, 21, 22, 0};
  EXPECT_TRUE(f.sketch.ApplyConstructionClick());
  EXPECT_EQ(f.sketch.CommandCode, 0);
  EXPECT_EQ(f.sketch.Elements.at(1)->Geometry[0], 21);

  Input g;
  g.Add(2, 1, {-100, -100, -50, -100, 0});
  g.sketch.FormMouseMove(0, 300, 400);
  g.sketch.ActionEditExecute();
  EXPECT_EQ(g.sketch.CommandCode, 0);
  EXPECT_EQ(g.sketch.EditElementIndex, 0);
}

TEST(SketchPicks, ADeletionBetweenPicksDropsThem) {
  Input f;
  f.Add(0, 1, {-100, 50, 100, 50, 0});
  f.Add(0, 1, {-100, -50, 100, -50, 0});
  f.Command(10);  // 204
  f.ClickAt(20, 50);
  ASSERT_EQ(f.sketch.Picks[1].ElementType, 1);
  f.sketch.FormMouseMove(0, 420, 250);
  f.sketch.ActionClearExecute();
  ASSERT_EQ(f.sketch.ElementCount, 1);
  f.ClickAt(20, -50);
  // The first pick named a freed record: both dropped, the click picks anew.
  EXPECT_EQ(f.sketch.Picks[1].Geometry, (std::array<double, 5>{-100, -50, 100, -50, 0}));
  EXPECT_EQ(f.sketch.Picks[2].ElementType, 0);
}

}  // namespace sketch_input_test
